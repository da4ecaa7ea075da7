#pragma once
// World: the scenes, the frame loop and the clocks. One world is current at a time (tests make a
// fresh one each); Time, Destroy and SceneObject::Create act on the current world.
//
// One call of Step(realSeconds) is one frame, in this fixed phase order:
//   1. Time        the clocks advance; input and the head pose are sampled (Time handlers)
//   2. SceneLoad   background scene loads progress and activations create their objects
//   3. FirstFrame  pending first-frame steps of components that became live before this frame
//   4. Input       the active input module processes pointer events
//   5. Update      per-frame steps, by execution order then creation order
//   6. Routines    routines resume (next-frame and timed waits, in start order); delayed calls fire
//   7. LateUpdate  late steps
//   8. Render      cameras render and run their image passes
//   9. Gui         GUI passes
//  10. EndOfFrame  deferred destroys take effect; destroyed objects' memory is released
// Time is constant within a frame. An exception escaping a step, routine step, delayed call or
// handler is caught, logged at error level with the component as context, and the frame goes on.

#include "platform/core/EventHook.h"
#include "platform/core/Object.h"
#include "platform/world/Headset.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Engine
{

class Component;
class Scene;
class SceneObject;
class RoutineScheduler;
class DelayedCalls;

enum class FramePhase
{
    Time,
    SceneLoad,
    FirstFrame,
    Input,
    Update,
    Routines,
    LateUpdate,
    Render,
    Gui,
    EndOfFrame,
};

// The clocks of one frame. Game time is scaled; real time is not; the audio clock runs on real time.
struct FrameClock
{
    double gameTime = 0;
    double deltaTime = 0;
    double timeScale = 1;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double audioTime = 0;
    std::int64_t frameCount = 0;
};

// Per-world state of a subsystem (physics, cameras, background scene loads), made by
// World::Service<T>() on first use and destroyed with the world after its scenes, so that
// components may still reach it from their destroyed steps.
class WorldService
{
public:
    WorldService() = default;
    WorldService(const WorldService&) = delete;
    WorldService& operator=(const WorldService&) = delete;
    virtual ~WorldService() = default;
};

class World
{
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; throws InvalidOperationException when there is none.
    static World& Current();
    static World* CurrentOrNull() noexcept;

    // Runs one frame that took `realSeconds` of real time (game time advances by that times the
    // time scale).
    void Step(double realSeconds);
    bool InFrame() const noexcept { return inFrame_; }
    FramePhase Phase() const noexcept { return phase_; }
    const FrameClock& Clock() const noexcept { return clock_; }
    // Whether game time has reached `dueGameTime`. Summed frame times drift by a few ulps (six
    // frames of 1/60 s add up to just under 0.1), so times within a nanosecond count as reached.
    bool HasReached(double dueGameTime) const noexcept { return clock_.gameTime + TimeTolerance >= dueGameTime; }
    bool HasReachedRealTime(double dueRealTime) const noexcept
    {
        return clock_.unscaledTime + TimeTolerance >= dueRealTime;
    }
    static constexpr double TimeTolerance = 1e-9;
    void SetTimeScale(double scale);

    Scene& CreateScene(std::string name, std::string path = {});
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene);
    // Objects moved here survive a load that replaces the loaded scenes.
    Scene& PersistentScene();
    Scene* PersistentSceneOrNull() const noexcept { return persistentScene_; }
    const std::vector<std::unique_ptr<Scene>>& Scenes() const noexcept { return scenes_; }
    // Destroys the scene's objects (their disabled and destroyed steps run) and removes it.
    void UnloadScene(Scene& scene);
    void MoveToPersistentScene(SceneObject& root);
    /// Raised once a loaded scene's objects exist and their created and enabled steps have run;
    /// `replacing` is true for a load that replaced the loaded scenes, false for an additive one.
    Event<Scene&, bool> SceneLoaded;

    // Handlers that other subsystems (scene loading, input, cameras, GUI) run in a phase, after
    // the world's own work of that phase, in the order added.
    using HandlerId = std::uint64_t;
    HandlerId AddPhaseHandler(FramePhase phase, std::function<void()> handler);
    void RemovePhaseHandler(HandlerId id);

    // Destroy takes effect at the end of the current frame (or of the next one, when called
    // outside a frame); with a delay, at the end of the first frame whose game time has reached it.
    void Destroy(Object& object, double delaySeconds = 0);
    void DestroyImmediate(Object& object);

    RoutineScheduler& Routines() noexcept { return *routines_; }
    DelayedCalls& Invokes() noexcept { return *invokes_; }

    // Runs `call` as a step of `context`: an escaping exception is logged with it as context.
    void RunGuarded(const Object* context, const std::function<void()>& call);
    // Logs an exception that escaped a step, at error level with `context`.
    static void LogEscapedException(const Object* context, const std::exception_ptr& error);

    void Quit() noexcept { quitRequested_ = true; }
    bool QuitRequested() const noexcept { return quitRequested_; }
    // A debugging aid asks the running program to pause play; the headless program stops there.
    void RequestPause() noexcept { pauseRequested_ = true; }
    bool PauseRequested() const noexcept { return pauseRequested_; }

    Headset& GetHeadset() noexcept { return headset_; }

    /// The world's instance of service `T`, made as `T(world)` on first use. A service that works
    /// in a frame phase adds its phase handler in its constructor.
    template <class T> T& Service()
    {
        static_assert(std::is_base_of_v<WorldService, T>);
        for (const auto& entry : services_)
            if (entry.type == typeid(T))
                return static_cast<T&>(*entry.service);
        auto made = std::make_unique<T>(*this);
        T& service = *made;
        services_.push_back({typeid(T), std::move(made)});
        return service;
    }

    // While a batch is open, components added to new objects wait for their created and enabled
    // steps; closing the batch runs them in execution order, then creation order. Loaders open
    // one so that steps see every field and reference already in place.
    class LifecycleBatch
    {
    public:
        explicit LifecycleBatch(World& world);
        ~LifecycleBatch();
        LifecycleBatch(const LifecycleBatch&) = delete;
        LifecycleBatch& operator=(const LifecycleBatch&) = delete;

    private:
        World& world_;
    };

    // How many components get per-frame steps, for benchmarks and tests.
    std::size_t SteppedComponentCount() const noexcept { return updateOrder_.Size(); }

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;

    struct OrderKey
    {
        int executionOrder;
        std::uint64_t sequence;
        auto operator<=>(const OrderKey&) const = default;
    };
    static OrderKey KeyOf(const Component& component);

    void RunFirstFrameSteps();
    void RunUpdateSteps();
    void RunLateUpdateSteps();
    void RunEndOfFrame();
    void RunHandlers(FramePhase phase);

    // Lifecycle transitions, called by SceneObject and Component.
    void ComponentAdded(Component& component);
    void ActivateComponents(std::vector<Component*>& components);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component, bool stopRoutines);
    void EnableChanged(Component& component);
    void HierarchyActivationChanged(SceneObject& object, bool active);
    void DestroyNow(Object& object);
    void DestroySceneObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void RunDestroyedStep(Component& component);
    void Unlist(Component& component);
    void MakeLive(Component& component);
    void RemoveFromStepLists(const Component& component);
    void EndLive(Component& component);
    void Bury(std::unique_ptr<SceneObject> object);
    void Bury(std::unique_ptr<Component> component);

    FrameClock clock_;
    FramePhase phase_ = FramePhase::Time;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool pauseRequested_ = false;
    Headset headset_;
    int lifecycleBatchDepth_ = 0;
    std::vector<Component*> batchedComponents_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;

    // Reused lists for activation changes, so that pooled objects can be parked and handed out
    // without allocating. Steps may change activation again while a list is in use, so handle lists
    // are kept one per nesting level.
    class ScratchList
    {
    public:
        explicit ScratchList(World& world);
        ~ScratchList();
        ScratchList(const ScratchList&) = delete;
        ScratchList& operator=(const ScratchList&) = delete;
        std::vector<Ref<Component>>* operator->() const noexcept { return list_; }
        std::vector<Ref<Component>>& operator*() const noexcept { return *list_; }

    private:
        World& world_;
        std::vector<Ref<Component>>* list_;
    };
    std::vector<Component*> activationScratch_;
    std::deque<std::vector<Ref<Component>>> scratch_;
    std::size_t scratchDepth_ = 0;

    // Components in step order. Removed entries keep their nodes for reuse, so that objects parked
    // and made live again (pooled ones) cost no allocation.
    class StepList
    {
    public:
        using Entries = std::map<OrderKey, Component*>;
        void Add(const OrderKey& key, Component* component);
        void Remove(const OrderKey& key);
        const Entries& InOrder() const noexcept { return entries_; }
        std::size_t Size() const noexcept { return entries_.size(); }

    private:
        Entries entries_;
        std::vector<Entries::node_type> spare_;
    };
    // One pass over a step list in creation order, each step guarded.
    void RunSteps(const StepList& list, void (Component::*step)());

    StepList updateOrder_;
    StepList lateUpdateOrder_;
    StepList pendingFirstFrame_;
    std::vector<Component*> firstFrameSnapshot_;

    struct PendingDestroy
    {
        Ref<Object> object;
        double dueGameTime;
    };
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<PendingDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<SceneObject>> buriedObjects_;
    std::vector<std::unique_ptr<Component>> buriedComponents_;

    struct Handler
    {
        HandlerId id;
        FramePhase phase;
        std::function<void()> call;
    };
    std::vector<Handler> handlers_;
    HandlerId nextHandlerId_ = 1;

    struct ServiceEntry
    {
        std::type_index type;
        std::unique_ptr<WorldService> service;
    };
    // A handful per world, so a linear search beats hashing.
    std::vector<ServiceEntry> services_;

    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<DelayedCalls> invokes_;

    World* previous_;
};

/// The demangled name of an exception's type, as escaped-exception log lines show it.
std::string ExceptionTypeName(const std::type_info& type);

// The clocks of the current world, as the story code reads them.
struct Time
{
    static float GameTime() { return static_cast<float>(World::Current().Clock().gameTime); }
    static double GameTimeAsDouble() { return World::Current().Clock().gameTime; }
    static float DeltaTime() { return static_cast<float>(World::Current().Clock().deltaTime); }
    static float TimeScale() { return static_cast<float>(World::Current().Clock().timeScale); }
    static void SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
    static float UnscaledTime() { return static_cast<float>(World::Current().Clock().unscaledTime); }
    static float UnscaledDeltaTime() { return static_cast<float>(World::Current().Clock().unscaledDeltaTime); }
    static float RealtimeSinceStartup() { return static_cast<float>(World::Current().Clock().unscaledTime); }
    static double RealtimeSinceStartupAsDouble() { return World::Current().Clock().unscaledTime; }
    static std::int64_t FrameCount() { return World::Current().Clock().frameCount; }
    // The audio clock, in seconds of real time.
    static double AudioTime() { return World::Current().Clock().audioTime; }
};

// Runs a world on a fixed frame time: the headless program and the tests use it.
class FixedStepDriver
{
public:
    explicit FixedStepDriver(World& world, double frameSeconds = 1.0 / 60.0)
        : world_(world), frameSeconds_(frameSeconds)
    {
    }
    void SetFrameSeconds(double seconds) noexcept { frameSeconds_ = seconds; }
    double FrameSeconds() const noexcept { return frameSeconds_; }
    void Step(int frames = 1);
    // Steps until `done` answers true (checked before each frame) or `maxFrames` ran; returns the
    // number of frames run.
    int RunUntil(const std::function<bool()>& done, int maxFrames);

private:
    World& world_;
    double frameSeconds_;
};

} // namespace Engine
