// Binding: Target on a binder whose cached target is present (a presence test only), next to the
// first binding after the target was lost (a tracker lookup).

#include "app/AppTypes.h"
#include "app/CorvaleApp.h"
#include "app/CorvaleAppData.h"
#include "entities/Binder.h"
#include "entities/EntityReference.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

namespace
{

using Tarn::Corvale::CorvaleApp;
using Tarn::Corvale::CorvaleAppData;
using Tarn::Corvale::Data::Entities::Binder;
using Tarn::Corvale::Data::Entities::Entity;
using Tarn::Corvale::Data::Entities::EntityReference;

// A world with a root and one scene object playing the entity.
struct Stage
{
    Stage()
    {
        Tarn::Corvale::RegisterAppTypes();
        entity.SetName("Hero");
        Engine::SceneObject& rootObject = Engine::SceneObject::Create("App");
        rootObject.SetActive(false);
        rootObject.AddComponent<CorvaleApp>().SetData(&data);
        rootObject.SetActive(true);
        Engine::SceneObject& heroObject = Engine::SceneObject::Create("Hero");
        heroObject.SetActive(false);
        heroObject.AddComponent<EntityReference>().SetEntity(&entity);
        heroObject.SetActive(true);
    }

    Engine::World world;
    CorvaleAppData data;
    Entity entity;
};

void BM_TargetCached(benchmark::State& state)
{
    Stage stage;
    Binder binder(&stage.entity);
    binder.Target();
    for (auto _ : state)
        benchmark::DoNotOptimize(&binder.Target());
}
BENCHMARK(BM_TargetCached);

void BM_TargetFreshBinding(benchmark::State& state)
{
    Stage stage;
    for (auto _ : state)
    {
        Binder binder(&stage.entity);
        benchmark::DoNotOptimize(&binder.Target());
    }
}
BENCHMARK(BM_TargetFreshBinding);

} // namespace
