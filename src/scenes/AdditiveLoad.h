#pragma once
// AdditiveLoad: names one scene by its asset GUID and adds it to the loaded scenes, either at once
// (0.2 s of game time after its first frame) or in the background through the AsyncSceneLoadManager
// on the same scene object, which starts its load routine in priority order.
//
// The scene name is resolved from the GUID through the application's asset index once, by whichever
// asks first: the manager when it registers the loader, or the loader's own start step. An unknown
// GUID logs "Cannot find Scene with path {0}" once and leaves the name empty; such a loader loads
// nothing.
//
// The load routine (StartAsyncLoad) waits one frame, starts the engine's background load (activation
// allowed at once only with activateOnLoad), waits for 0.9, sets IsLoaded and invokes
// AsyncLoadCompleted, then, in the frame after it sees the activation flag, lets the engine activate
// the scene (in the next SceneLoad phase). A load that fails (the engine logs why) leaves IsLoaded
// false and invokes nothing.

#include "core/Notify.h"
#include "platform/core/EventHook.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/world/Component.h"
#include "platform/world/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tarn::Corvale::Scenes
{

class AdditiveLoad : public Engine::Component
{
    TARN_OBJECT(AdditiveLoad, Engine::Component, "Tarn.Corvale.Scenes.AdditiveLoad")

public:
    /// Listeners take the loader whose background load reached 0.9.
    using AdditiveLoadEvent = Engine::EventHook<AdditiveLoad*>;

    static constexpr const char* AsyncTooltip = "If true, the scene will be loaded asynchronously through a manager.";
    static constexpr const char* ActivateOnLoadTooltip =
        "If true, the scene will be activated as soon as the asynchronous load completes.";

    /// The logger of scene loaders ("Tarn.Corvale.Scenes.AdditiveLoad").
    static const Core::Notify& Log();

    /// The scene name for a scene GUID: the file name, without folder and extension, of the index
    /// entry's asset path. Empty, with the error "Cannot find Scene with path {0}" ({0}: the index's
    /// text for the GUID), when the application's index has no such entry (or there is no index).
    static std::string SceneNameFromGuid(std::string_view sceneGuid);

    const std::string& SceneGUID() const noexcept { return _scene; }
    /// Empty until resolved (see ResolveSceneName), and for an unknown GUID.
    const std::string& SceneName() const noexcept { return sceneName_; }
    bool IsAsync() const noexcept { return async; }
    bool ActivatesOnLoad() const noexcept { return activateOnLoad; }
    std::int32_t AsyncPriority() const noexcept { return asyncPriority; }
    /// The engine's operation of the background load; null before the load starts.
    Engine::SceneLoadOperation* AsyncOp() const noexcept { return asyncOp_.get(); }
    /// The scene was found loaded by the start step, loaded at once, or its background load reached
    /// 0.9. Once true it stays true.
    bool IsLoaded() const noexcept { return isLoaded_; }
    /// The background load ended without a scene (not found or unreadable).
    bool LoadFailed() const noexcept { return asyncOp_ && asyncOp_->Failed(); }

    /// Resolves the scene name from `_scene` the first time it is called (logging the error for an
    /// unknown GUID then, and only then) and returns it.
    const std::string& ResolveSceneName();

    /// Starts the load routine, replacing one still running. Does nothing when the scene name cannot
    /// be resolved.
    void StartAsyncLoad();
    /// Lets the scene activate once it has loaded (at once, if it already has).
    void FlagForActivation() noexcept { canActivate_ = true; }
    /// When the background load has reached 0.9 (and not failed): sets the activation flag and
    /// returns true; otherwise false and nothing changes.
    bool ActivateSceneIfLoaded() noexcept;
    /// Orders higher priorities first: `other`'s priority compared with this one's.
    int CompareTo(const AdditiveLoad& other) const noexcept;

    /// Invoked, in the routine phase, once the background load has reached 0.9.
    AdditiveLoadEvent AsyncLoadCompleted;

protected:
    void OnFirstFrame() override;

private:
    // The start step, 0.2 s of game time after the first frame.
    void LateStart();
    Engine::Routine AsyncLoadRoutine();

    std::string _scene;
    bool async = false;
    bool activateOnLoad = false;
    std::int32_t asyncPriority = 0;

    std::string sceneName_;
    bool nameResolved_ = false;
    std::shared_ptr<Engine::SceneLoadOperation> asyncOp_;
    bool canActivate_ = false;
    float startDelay_ = 0.2f;
    bool isLoaded_ = false;
    Engine::RoutineHandle loadRoutine_;
};

} // namespace Tarn::Corvale::Scenes
