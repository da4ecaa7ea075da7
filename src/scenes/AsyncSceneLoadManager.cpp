#include "scenes/AsyncSceneLoadManager.h"

#include "app/CorvaleApp.h"
#include "app/TarnRoutine.h"
#include "core/NotifyManager.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

#include <algorithm>

namespace Tarn::Corvale::Scenes
{

TARN_DEFINE_TYPE(AsyncSceneLoadManager) {}

const Core::Notify& AsyncSceneLoadManager::Log()
{
    return Core::LoggerOf<AsyncSceneLoadManager>();
}

AsyncSceneLoadManager* AsyncSceneLoadManager::FromApp() noexcept
{
    const CorvaleApp* app = CorvaleApp::App();
    return app != nullptr ? dynamic_cast<AsyncSceneLoadManager*>(app->AsyncManager()) : nullptr;
}

void AsyncSceneLoadManager::OnFirstFrame()
{
    std::vector<AdditiveLoad*> loaders = GetComponents<AdditiveLoad>();
    std::erase_if(loaders, [](const AdditiveLoad* loader) { return !loader->IsAsync(); });
    // Stable, so that loaders of equal priority keep their component order.
    std::stable_sort(loaders.begin(), loaders.end(),
                     [](const AdditiveLoad* a, const AdditiveLoad* b) { return a->CompareTo(*b) < 0; });

    // Names are resolved here rather than in the loaders' start steps, which come 0.2 s later. A loader
    // without a name (its GUID is unknown, and it said so) is left out of the queue.
    for (AdditiveLoad* loader : loaders)
    {
        const std::string& name = loader->ResolveSceneName();
        if (name.empty())
            continue;
        // A second loader of the same scene would load it twice; the first (highest priority) keeps it.
        if (!sceneLoads_.emplace(name, loader).second)
        {
            Log().Warning(loader,
                          "The Scene '{0}' is already managed by the AsyncSceneLoadManager; this loader is left out.",
                          name);
            continue;
        }
        loadQueue_.emplace_back(loader);
    }
    TarnRoutine::ReplaceRoutine(*this, queueRoutine_, ExecuteQueue());
}

Engine::Routine AsyncSceneLoadManager::ExecuteQueue()
{
    for (std::size_t i = 0; i < loadQueue_.size(); ++i)
    {
        const Engine::Ref<AdditiveLoad> loader = loadQueue_[i];
        if (!loader)
            continue;
        loader->StartAsyncLoad();
        // A failed load, or a loader that is gone, must not hold up the loads behind it. The handle
        // stays a named local: g++ 12 may destroy a temporary awaiter's captures twice.
        while (loader && !loader->IsLoaded() && !loader->LoadFailed())
            co_await Engine::NextFrame();
    }
}

AdditiveLoad* AsyncSceneLoadManager::Find(std::string_view sceneName) const
{
    const auto found = sceneLoads_.find(sceneName);
    return found != sceneLoads_.end() ? found->second.GetIfPresent() : nullptr;
}

bool AsyncSceneLoadManager::FlagSceneForActivation(std::string_view sceneName)
{
    AdditiveLoad* loader = Find(sceneName);
    if (loader == nullptr)
    {
        Log().Error("The Scene '{0}' to be flagged for activation is not managed by the AsyncSceneLoadManager.",
                    sceneName);
        return false;
    }
    loader->FlagForActivation();
    return true;
}

bool AsyncSceneLoadManager::ActivateScene(std::string_view sceneName)
{
    AdditiveLoad* loader = Find(sceneName);
    if (loader == nullptr)
    {
        Log().Error("The Scene '{0}' was flagged for activation but is not managed by the AsyncSceneLoadManager.",
                    sceneName);
        return false;
    }
    if (!loader->ActivateSceneIfLoaded())
    {
        Log().Warning("The Scene '{0}' was flagged for activation but has not finished loading.", sceneName);
        return false;
    }
    return true;
}

bool AsyncSceneLoadManager::IsSceneLoaded(std::string_view sceneName) const
{
    const AdditiveLoad* loader = Find(sceneName);
    return loader != nullptr && loader->IsLoaded();
}

bool AsyncSceneLoadManager::IsSceneManaged(std::string_view sceneName) const
{
    return Find(sceneName) != nullptr;
}

} // namespace Tarn::Corvale::Scenes
