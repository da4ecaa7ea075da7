#pragma once
// Background scene loading: a scene's file is read and parsed on a worker thread while frames go on,
// and its objects are created later on the frame thread, in the SceneLoad phase.
//
//   auto load = SceneLoading::LoadAdditiveAsync("Forest");    // project path, GUID text or name
//   load->SetAllowSceneActivation(false);                     // hold it back once read
//   ... frames: load->Progress() goes 0 -> 0.9 and holds ...
//   load->SetAllowSceneActivation(true);                      // activated in a later SceneLoad phase
//
// An operation goes: queued (progress 0) -> reading (0) -> read (0.9) -> done (1). Nothing moves
// inside the start call: the first move is in the next SceneLoad phase, so settings and listeners
// given right after the start apply. In each SceneLoad phase the service
//   1. takes the document of a finished read (a scene that cannot be read, or was not found, logs an
//      error naming the file and the place, and completes as failed);
//   2. hands the queued operation with the highest priority (then the earliest started) to the
//      worker, when it is idle: one file is read at a time;
//   3. activates at most one read operation whose activation is allowed (highest priority, then the
//      earliest started): its objects are created inside one World::LifecycleBatch (fields, then
//      after-load steps, then created and enabled steps), World::SceneLoaded(scene, replacing) is
//      raised, the operation is done and its Completed event is raised.
// A read operation held back from activation does not hold up the reads or activations of others,
// and a failed one holds up nothing. The worker only reads a file and parses it; it touches no engine
// state, and hands its result over through a future that the frame thread polls.

#include "platform/assets/SceneFile.h"
#include "platform/core/EventHook.h"
#include "platform/world/World.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Scene;

/// One background scene load. Frame thread only; the handle may outlive the world (it then only
/// reports what it last knew).
class SceneLoadOperation
{
public:
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    /// 0 until the file is read, 0.9 while the read scene waits for activation, 1 once done
    /// (activated or failed).
    float Progress() const noexcept;
    bool IsDone() const noexcept { return stage_ == Stage::Done; }
    /// Done without a scene: the scene was not found or its file could not be read.
    bool Failed() const noexcept { return failed_; }

    /// Whether the scene may be activated once read (true unless set otherwise).
    bool AllowSceneActivation() const noexcept { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) noexcept { allowActivation_ = allow; }
    /// Higher goes first, both for reading and for activation; read when the operation is chosen.
    int Priority() const noexcept { return priority_; }
    void SetPriority(int priority) noexcept { priority_ = priority; }

    /// What was asked for, and the project path and name it resolved to (empty when not found).
    const std::string& Requested() const noexcept { return requested_; }
    const std::string& ScenePath() const noexcept { return source_.Path; }
    const std::string& SceneName() const noexcept { return source_.Name; }
    /// Whether the load replaces the loaded scenes when it activates.
    bool Replacing() const noexcept { return replacing_; }
    /// The activated scene while it is loaded; null before activation, after a failure, once the
    /// scene is unloaded or the world is gone.
    Scene* GetScene() const;

    /// Waits until the worker has read this operation's file, for tests and tools that must not
    /// depend on timing. True when the read has finished (now or before); false at once when the
    /// operation has not been handed to the worker yet or has no file to read.
    bool WaitForRead() const;

    /// Raised once, in the SceneLoad phase, when the operation is done (activated or failed).
    Event<SceneLoadOperation&> Completed;

private:
    friend class SceneLoading;
    enum class Stage
    {
        Queued,
        Reading,
        Read,
        Done,
    };
    // Documents are held behind pointers, so that users of the header need not see the JSON library.
    struct ReadResult
    {
        std::unique_ptr<Json> document;
        std::string error;
    };

    SceneLoadOperation(std::string requested, bool replacing, std::uint64_t sequence);
    // The worker's whole task; touches no engine state.
    static ReadResult ReadOnWorker(const SceneSource& source);

    std::string requested_;
    SceneSource source_;
    bool replacing_;
    std::uint64_t sequence_;
    Stage stage_ = Stage::Queued;
    bool failed_ = false;
    bool allowActivation_ = true;
    int priority_ = 0;
    // Set when the operation is known to fail before any read (the scene was not found).
    bool notFound_ = false;
    bool readFinished_ = false;
    std::future<ReadResult> reading_;
    std::unique_ptr<Json> document_;
    // Scene lookups go through the world while the service lives; `alive` is its life token.
    World* world_ = nullptr;
    std::weak_ptr<const bool> alive_;
    int sceneHandle_ = 0;
};

/// The world's background scene loads: a WorldService working in the SceneLoad phase.
class SceneLoading final : public WorldService
{
public:
    explicit SceneLoading(World& world);
    /// Waits for a read still in progress; operations left unfinished stay as they are.
    ~SceneLoading() override;

    /// Starts a background load of the scene at a project path, with a GUID text or of that name
    /// (as SceneFile::Find), beside the loaded scenes. A scene that is not found logs its error now
    /// and completes as failed in the next SceneLoad phase.
    std::shared_ptr<SceneLoadOperation> LoadAdditive(std::string_view pathGuidOrName);
    /// Like LoadAdditive; the activation then replaces every loaded scene except the persistent one.
    std::shared_ptr<SceneLoadOperation> LoadSingle(std::string_view pathGuidOrName);

    /// Waits until the worker has finished the file it is reading, if any, so that tests and tools
    /// step frames without depending on timing. The result is still taken in the next SceneLoad phase.
    void WaitForWorker() const;

    /// With reads in lockstep, each scene-load phase first waits for the read in progress, so a read
    /// started in one frame is taken in the next whatever the machine's speed: the headless program
    /// runs this way, on its fixed-step clock, so that its runs repeat. Off by default.
    void SetReadsInLockstep(bool lockstep) noexcept { readsInLockstep_ = lockstep; }

    /// Operations not yet done, in start order.
    std::size_t PendingCount() const noexcept { return operations_.size(); }

    /// The loaded scene of that name in `world` (the first, in load order); null when none.
    static Scene* FindSceneByName(World& world, std::string_view name);

    /// The same on the current world.
    static std::shared_ptr<SceneLoadOperation> LoadAdditiveAsync(std::string_view pathGuidOrName);
    static std::shared_ptr<SceneLoadOperation> LoadSingleAsync(std::string_view pathGuidOrName);
    static Scene* FindSceneByName(std::string_view name);

private:
    std::shared_ptr<SceneLoadOperation> Start(std::string_view pathGuidOrName, bool replacing);
    void RunPhase();
    void TakeFinishedRead();
    void DispatchNextRead();
    void ActivateNext();
    // Frees an activated scene's document off the frame thread.
    void Dispose(Json document);
    // Marks the operation done and drops it from the list, runs `loaded` (the scene's loaded event)
    // and raises its Completed event; each guarded, so a throwing listener is logged and goes no further.
    void Complete(SceneLoadOperation& operation, bool failed, const std::function<void()>& loaded = {});
    // The best queued or read operation by priority, then start order; null when none matches.
    SceneLoadOperation* Best(SceneLoadOperation::Stage stage, bool needsActivation) const;

    World& world_;
    World::HandlerId handler_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::vector<std::shared_ptr<SceneLoadOperation>> operations_;
    SceneLoadOperation* reading_ = nullptr;
    std::vector<std::future<void>> disposals_;
    std::uint64_t nextSequence_ = 0;
    // Operations started from this sequence on wait for the next phase.
    std::uint64_t phaseLimit_ = 0;
    bool readsInLockstep_ = false;
};

} // namespace Engine
