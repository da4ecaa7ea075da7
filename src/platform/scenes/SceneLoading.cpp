#include "platform/scenes/SceneLoading.h"

#include "platform/core/Log.h"
#include "platform/world/Scene.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <system_error>

namespace Engine
{

// ---------------------------------------------------------------------------------------------
// The operation

SceneLoadOperation::ReadResult SceneLoadOperation::ReadOnWorker(const SceneSource& source)
{
    ReadResult result;
    if (std::optional<Json> document = SceneFile::ReadDocument(source, result.error))
        result.document = std::make_unique<Json>(std::move(*document));
    return result;
}

SceneLoadOperation::SceneLoadOperation(std::string requested, bool replacing, std::uint64_t sequence)
    : requested_(std::move(requested)), replacing_(replacing), sequence_(sequence)
{
}

float SceneLoadOperation::Progress() const noexcept
{
    switch (stage_)
    {
    case Stage::Read:
        return 0.9f;
    case Stage::Done:
        return 1.0f;
    default:
        return 0.0f;
    }
}

Scene* SceneLoadOperation::GetScene() const
{
    if (sceneHandle_ == 0 || alive_.expired())
        return nullptr;
    for (const auto& scene : world_->Scenes())
        if (scene->Handle() == sceneHandle_ && scene->IsLoaded())
            return scene.get();
    return nullptr;
}

bool SceneLoadOperation::WaitForRead() const
{
    if (stage_ == Stage::Reading)
    {
        reading_.wait();
        return true;
    }
    return readFinished_;
}

// ---------------------------------------------------------------------------------------------
// The service

SceneLoading::SceneLoading(World& world)
    : world_(world), handler_(world.AddPhaseHandler(FramePhase::SceneLoad, [this] { RunPhase(); }))
{
}

SceneLoading::~SceneLoading()
{
    world_.RemovePhaseHandler(handler_);
    // The worker touches nothing of ours, but the world's end should not leave a thread behind it.
    WaitForWorker();
}

void SceneLoading::WaitForWorker() const
{
    if (reading_ != nullptr)
        reading_->reading_.wait();
}

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadAdditive(std::string_view pathGuidOrName)
{
    return Start(pathGuidOrName, false);
}

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadSingle(std::string_view pathGuidOrName)
{
    return Start(pathGuidOrName, true);
}

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadAdditiveAsync(std::string_view pathGuidOrName)
{
    return World::Current().Service<SceneLoading>().LoadAdditive(pathGuidOrName);
}

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadSingleAsync(std::string_view pathGuidOrName)
{
    return World::Current().Service<SceneLoading>().LoadSingle(pathGuidOrName);
}

Scene* SceneLoading::FindSceneByName(World& world, std::string_view name)
{
    for (const auto& scene : world.Scenes())
        if (scene->IsLoaded() && scene->Name() == name)
            return scene.get();
    return nullptr;
}

Scene* SceneLoading::FindSceneByName(std::string_view name)
{
    return FindSceneByName(World::Current(), name);
}

std::shared_ptr<SceneLoadOperation> SceneLoading::Start(std::string_view pathGuidOrName, bool replacing)
{
    // The constructor is private to the operation's friends, so make_shared cannot reach it.
    std::shared_ptr<SceneLoadOperation> operation(
        new SceneLoadOperation(std::string(pathGuidOrName), replacing, nextSequence_++));
    operation->world_ = &world_;
    operation->alive_ = alive_;
    if (auto source = SceneFile::Find(pathGuidOrName))
        operation->source_ = std::move(*source);
    else
        operation->notFound_ = true;
    operations_.push_back(operation);
    return operation;
}

void SceneLoading::RunPhase()
{
    // Loads started during this phase (by the listeners it raises) wait for the next one.
    phaseLimit_ = nextSequence_;
    std::vector<std::shared_ptr<SceneLoadOperation>> notFound;
    for (const auto& operation : operations_)
        if (operation->notFound_ && operation->sequence_ < phaseLimit_)
            notFound.push_back(operation);
    for (const auto& operation : notFound)
        Complete(*operation, true);
    std::erase_if(disposals_, [](const std::future<void>& disposal)
                  { return disposal.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    if (readsInLockstep_)
        WaitForWorker();
    TakeFinishedRead();
    DispatchNextRead();
    ActivateNext();
}

void SceneLoading::TakeFinishedRead()
{
    if (reading_ == nullptr)
        return;
    SceneLoadOperation& operation = *reading_;
    // A deferred read (no thread could be started) reports `deferred` and runs inside get().
    if (operation.reading_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        return;
    reading_ = nullptr;
    SceneLoadOperation::ReadResult result;
    try
    {
        result = operation.reading_.get();
    }
    catch (const std::exception& error)
    {
        result.error = operation.source_.Path + ": the file cannot be read (" + error.what() + ")";
    }
    operation.readFinished_ = true;
    if (!result.document)
    {
        Log::Error(result.error);
        Complete(operation, true);
        return;
    }
    operation.document_ = std::move(result.document);
    operation.stage_ = SceneLoadOperation::Stage::Read;
}

void SceneLoading::DispatchNextRead()
{
    if (reading_ != nullptr)
        return;
    SceneLoadOperation* next = Best(SceneLoadOperation::Stage::Queued, false);
    if (next == nullptr)
        return;
    next->stage_ = SceneLoadOperation::Stage::Reading;
    try
    {
        next->reading_ = std::async(std::launch::async, SceneLoadOperation::ReadOnWorker, next->source_);
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the read then runs on the frame thread when it is collected.
        next->reading_ = std::async(std::launch::deferred, SceneLoadOperation::ReadOnWorker, next->source_);
    }
    reading_ = next;
}

void SceneLoading::ActivateNext()
{
    SceneLoadOperation* next = Best(SceneLoadOperation::Stage::Read, true);
    if (next == nullptr)
        return;
    SceneLoadOperation& operation = *next;
    Json document = std::move(*operation.document_);
    operation.document_.reset();
    Scene* scene = nullptr;
    world_.RunGuarded(nullptr,
                      [&] { scene = &SceneFile::Create(world_, operation.source_, document, operation.replacing_); });
    if (scene == nullptr)
    {
        Complete(operation, true);
        return;
    }
    Dispose(std::move(document));
    operation.sceneHandle_ = scene->Handle();
    const bool replacing = operation.replacing_;
    // The scene is loaded whatever its listeners do: a throwing one is logged, the others still run.
    Complete(operation, false, [this, scene, replacing] { world_.SceneLoaded.Invoke(*scene, replacing); });
}

void SceneLoading::Dispose(Json document)
{
    // Freeing a large document costs as much as a good part of the activation: a thread does it. The
    // body moves the document out, so it is freed there and not with the future's state.
    try
    {
        disposals_.push_back(std::async(std::launch::async, [held = std::move(document)]() mutable
                                        { const Json freed = std::move(held); }));
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the document goes here.
    }
}

void SceneLoading::Complete(SceneLoadOperation& operation, bool failed, const std::function<void()>& loaded)
{
    std::shared_ptr<SceneLoadOperation> keep;
    for (auto it = operations_.begin(); it != operations_.end(); ++it)
        if (it->get() == &operation)
        {
            keep = std::move(*it);
            operations_.erase(it);
            break;
        }
    operation.stage_ = SceneLoadOperation::Stage::Done;
    operation.failed_ = failed;
    if (loaded)
        world_.RunGuarded(nullptr, loaded);
    world_.RunGuarded(nullptr, [&operation] { operation.Completed.Invoke(operation); });
}

SceneLoadOperation* SceneLoading::Best(SceneLoadOperation::Stage stage, bool needsActivation) const
{
    SceneLoadOperation* best = nullptr;
    for (const auto& operation : operations_)
    {
        if (operation->stage_ != stage || operation->notFound_ || operation->sequence_ >= phaseLimit_)
            continue;
        if (needsActivation && !operation->allowActivation_)
            continue;
        // Operations are kept in start order, so the first of the highest priority wins ties.
        if (best == nullptr || operation->priority_ > best->priority_)
            best = operation.get();
    }
    return best;
}

} // namespace Engine
