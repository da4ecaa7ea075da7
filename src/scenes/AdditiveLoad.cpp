#include "scenes/AdditiveLoad.h"

#include "app/CorvaleApp.h"
#include "app/TarnRoutine.h"
#include "assets/Index.h"
#include "core/NotifyManager.h"
#include "platform/assets/SceneFile.h"
#include "platform/world/Reflect.h"
#include "platform/world/Scene.h"
#include "platform/world/World.h"

namespace Tarn::Corvale::Scenes
{

namespace
{
// The engine holds a read scene at this progress until its activation is allowed.
constexpr float LoadedProgress = 0.9f;

// The file name without folder and extension. The extension is looked for in the file name only, so
// a dot in a folder name leaves the name whole.
std::string FileNameWithoutExtension(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    return std::string(name);
}
} // namespace

TARN_DEFINE_TYPE(AdditiveLoad)
{
    type.Field("_scene", &AdditiveLoad::_scene)
        .Field("async", &AdditiveLoad::async)
        .Field("activateOnLoad", &AdditiveLoad::activateOnLoad)
        .Field("asyncPriority", &AdditiveLoad::asyncPriority)
        .Field("AsyncLoadCompleted", &AdditiveLoad::AsyncLoadCompleted)
        .Method("StartAsyncLoad", &AdditiveLoad::StartAsyncLoad)
        .Method("FlagForActivation", &AdditiveLoad::FlagForActivation)
        .Method("LateStart", &AdditiveLoad::LateStart);
}

const Core::Notify& AdditiveLoad::Log()
{
    return Core::LoggerOf<AdditiveLoad>();
}

std::string AdditiveLoad::SceneNameFromGuid(std::string_view sceneGuid)
{
    const CorvaleApp* app = CorvaleApp::App();
    const AssetManagement::Index* index = app != nullptr ? app->Index() : nullptr;
    if (index == nullptr)
    {
        Log().Error("Cannot find Scene with path {0}", "<no asset index>");
        return {};
    }
    const AssetManagement::IndexEntry* entry = nullptr;
    std::string name;
    if (index->TryGuidToIndexEntry(sceneGuid, entry))
        name = FileNameWithoutExtension(entry->AssetPath);
    // An entry without a path names no scene either.
    if (name.empty())
        Log().Error("Cannot find Scene with path {0}", index->GuidToResourcePathDebug(sceneGuid));
    return name;
}

const std::string& AdditiveLoad::ResolveSceneName()
{
    if (!nameResolved_)
    {
        nameResolved_ = true;
        sceneName_ = SceneNameFromGuid(_scene);
    }
    return sceneName_;
}

void AdditiveLoad::StartAsyncLoad()
{
    if (ResolveSceneName().empty())
        return;
    TarnRoutine::ReplaceRoutine(*this, loadRoutine_, AsyncLoadRoutine());
}

bool AdditiveLoad::ActivateSceneIfLoaded() noexcept
{
    if (!asyncOp_ || asyncOp_->Failed() || asyncOp_->Progress() < LoadedProgress)
        return false;
    canActivate_ = true;
    return true;
}

int AdditiveLoad::CompareTo(const AdditiveLoad& other) const noexcept
{
    return other.asyncPriority < asyncPriority ? -1 : (other.asyncPriority > asyncPriority ? 1 : 0);
}

void AdditiveLoad::OnFirstFrame()
{
    Invoke("LateStart", startDelay_);
}

void AdditiveLoad::LateStart()
{
    const std::string& name = ResolveSceneName();
    if (name.empty())
        return;
    if (const Engine::Scene* scene = Engine::SceneLoading::FindSceneByName(name); scene != nullptr && scene->IsLoaded())
    {
        isLoaded_ = true;
        return;
    }
    // A background loader is the manager's to load. Its load may already have reached 0.9 by now,
    // so IsLoaded is left as it stands.
    if (async)
        return;
    if (Engine::SceneFile::LoadAdditive(Engine::World::Current(), name) != nullptr)
        isLoaded_ = true;
}

Engine::Routine AdditiveLoad::AsyncLoadRoutine()
{
    co_await Engine::NextFrame();
    asyncOp_ = Engine::SceneLoading::LoadAdditiveAsync(sceneName_);
    asyncOp_->SetAllowSceneActivation(activateOnLoad);
    asyncOp_->SetPriority(asyncPriority);

    co_await Engine::While([this] { return asyncOp_->Progress() < LoadedProgress; });
    // A failed load ends at progress 1 too; the engine has logged why.
    if (asyncOp_->Failed())
        co_return;
    isLoaded_ = true;
    AsyncLoadCompleted.Invoke(this);

    // Activated already (activateOnLoad), or allowed by someone holding the operation.
    if (asyncOp_->IsDone())
        co_return;
    if (!canActivate_)
        co_await Engine::Until([this] { return canActivate_ || asyncOp_->IsDone(); });
    if (asyncOp_->IsDone())
        co_return;
    co_await Engine::NextFrame();
    asyncOp_->SetAllowSceneActivation(true);
}

} // namespace Tarn::Corvale::Scenes
