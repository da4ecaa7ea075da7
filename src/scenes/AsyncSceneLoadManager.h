#pragma once
// AsyncSceneLoadManager: loads the scenes of the background loaders (AdditiveLoad with async set) on
// its own scene object one after another, highest asyncPriority first (loaders of equal priority in
// component order), and answers the story's questions about them by scene name. The application
// root hands it out as its AsyncManager service.
//
// On its first frame it resolves each loader's scene name and registers the loader under it; a loader
// whose GUID is unknown has logged its error and is left out, so it holds up nothing. Its queue
// routine then starts each loader's load routine in turn and moves on once that load has reached 0.9
// (or failed, or the loader is gone): one scene loads at a time, and a scene held back from
// activation does not hold up the next. Once the queue is through, the manager costs nothing per
// frame.
//
// Requests by scene name return whether they were taken. A name the manager does not manage, the
// empty name of an unknown GUID included, is refused with an error.

#include "core/Notify.h"
#include "platform/world/Component.h"
#include "platform/world/Routine.h"
#include "scenes/AdditiveLoad.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tarn::Corvale::Scenes
{

class AsyncSceneLoadManager : public Engine::Component
{
    TARN_OBJECT(AsyncSceneLoadManager, Engine::Component, "Tarn.Corvale.Scenes.AsyncSceneLoadManager")

public:
    /// The logger of the manager ("Tarn.Corvale.Scenes.AsyncSceneLoadManager").
    static const Core::Notify& Log();
    /// The application root's AsyncManager service as a manager; null without a root, or when the root
    /// has no manager wired.
    static AsyncSceneLoadManager* FromApp() noexcept;

    /// Activates the scene as soon as it has loaded (at once if it has). False, with the error "The
    /// Scene '{0}' to be flagged for activation is not managed by the AsyncSceneLoadManager.", for a
    /// name the manager does not manage.
    bool FlagSceneForActivation(std::string_view sceneName);
    /// Activates the scene if it has loaded. False for a name the manager does not manage (error "The
    /// Scene '{0}' was flagged for activation but is not managed by the AsyncSceneLoadManager.") and for
    /// a scene that has not loaded yet (warning "The Scene '{0}' was flagged for activation but has not
    /// finished loading."); the request is then dropped.
    bool ActivateScene(std::string_view sceneName);
    /// The scene is managed and its loader's IsLoaded is true (reached 0.9, activated or not).
    bool IsSceneLoaded(std::string_view sceneName) const;
    /// The manager registered a loader under that name (only after its first frame).
    bool IsSceneManaged(std::string_view sceneName) const;

    /// The registered loaders in loading order.
    const std::vector<Engine::Ref<AdditiveLoad>>& LoadQueue() const noexcept { return loadQueue_; }

protected:
    void OnFirstFrame() override;

private:
    AdditiveLoad* Find(std::string_view sceneName) const;
    Engine::Routine ExecuteQueue();

    std::map<std::string, Engine::Ref<AdditiveLoad>, std::less<>> sceneLoads_;
    std::vector<Engine::Ref<AdditiveLoad>> loadQueue_;
    Engine::RoutineHandle queueRoutine_;
};

} // namespace Tarn::Corvale::Scenes
