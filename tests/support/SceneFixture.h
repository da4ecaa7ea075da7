#pragma once
// A test fixture that owns a fresh world with a fixed clock and captures the log.
//
//   TEST_F(MyTest, Fills) { auto& object = Create("Switch"); Step(30); ... }

#include "support/CallLog.h"
#include "support/LogCapture.h"

#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Testing
{

class SceneFixture : public ::testing::Test
{
protected:
    static constexpr double DefaultFrame = 1.0 / 60.0;

    // Runs `frames` frames of `seconds` real time each.
    void Step(int frames = 1, double seconds = DefaultFrame)
    {
        for (int i = 0; i < frames; ++i)
            world.Step(seconds);
    }
    // Steps until game time has advanced by at least `seconds`.
    void StepSeconds(double seconds, double frame = DefaultFrame);

    Engine::SceneObject& Create(std::string name = "Object", Engine::Transform* parent = nullptr)
    {
        return Engine::SceneObject::Create(std::move(name), parent);
    }

    /// A data asset kept until the fixture ends, as a project would keep it.
    template <class T> T& MakeAsset(std::string name)
    {
        auto asset = std::make_unique<T>();
        asset->SetName(std::move(name));
        T& made = *asset;
        assets_.push_back(std::move(asset));
        return made;
    }

    LogCapture log;
    CallLog calls;
    Engine::World world;

private:
    // After the world, so that assets go before the scene objects that may refer to them.
    std::vector<std::unique_ptr<Engine::Object>> assets_;
};

} // namespace Testing
