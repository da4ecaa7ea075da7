#pragma once
// A world with a small project of object templates for the pool tests:
//   Plain   a root carrying a Counter (a PoolObject that counts its hooks)
//   Timed   a root carrying an AutoRecycle that asks to go back after 2 seconds
//   Manual  a root carrying a ManualRecycle (an AutoRecycle without a time limit)

#include "support/SceneFixture.h"

#include "pooling/AutoRecycle.h"
#include "pooling/Pool.h"
#include "pooling/PoolManager.h"
#include "pooling/PoolObject.h"

#include "platform/assets/Project.h"
#include "platform/world/ObjectTemplate.h"

#include <filesystem>
#include <memory>

namespace PoolTests
{

class Counter : public Tarn::Pooling::PoolObject
{
    TARN_OBJECT(Counter, Tarn::Pooling::PoolObject, "Testing.Pooling.Counter")

public:
    int inits = 0;
    int spawns = 0;
    int recycles = 0;

protected:
    void OnInit() override { ++inits; }
    void OnSpawn() override { ++spawns; }
    void OnRecycle() override { ++recycles; }
};

class ManualRecycle : public Tarn::Pooling::AutoRecycle
{
    TARN_OBJECT(ManualRecycle, Tarn::Pooling::AutoRecycle, "Testing.Pooling.ManualRecycle")

public:
    void RequestRecycle() { InternalRecycle(); }
};

class PoolFixture : public Testing::SceneFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    Engine::ObjectTemplate& Template(const char* name);
    static Tarn::Pooling::PoolInitData Limited(Tarn::Pooling::GrowthMode mode, int maxSize, int initialSize = 0)
    {
        return {true, initialSize, true, mode, maxSize};
    }
    Tarn::Pooling::Pool& MakePool(const char* templateName, const Tarn::Pooling::PoolInitData& data)
    {
        return Tarn::Pooling::Pool::Create(
            Tarn::Pooling::PoolSettings(templateName, nullptr, &Template(templateName), &data));
    }
    bool Warned(const std::string& text) const;

    std::filesystem::path root;
    std::unique_ptr<Engine::Project> project;
};

} // namespace PoolTests
