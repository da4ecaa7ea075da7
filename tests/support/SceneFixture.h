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

    LogCapture log;
    CallLog calls;
    Engine::World world;
};

} // namespace Testing
