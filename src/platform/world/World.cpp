/*
 * Runs the frame and the life of components and objects. Step advances the clock and goes through
 * the phases in a fixed order, each phase doing its built-in work before its handlers. Adding,
 * enabling or activating leads to ActivateComponent, which runs the created step once and puts
 * live components on ordered step lists that the phases walk; disabling or destroying takes them
 * off again. Steps may change all of this while it is being walked, so loops use keys, indices or
 * handles, and destroyed objects are buried until the end of the frame.
 */
#include "platform/world/World.h"

#include "platform/core/Log.h"
#include "platform/world/Component.h"
#include "platform/world/DelayedCalls.h"
#include "platform/world/Routine.h"
#include "platform/world/Scene.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <typeinfo>

namespace Engine
{

namespace
{
// Worlds nest: the constructor remembers the world that was current and the destructor puts it
// back, so they must end in the reverse of the order they were made.
World* currentWorld = nullptr;

// Collects the components of `root`'s subtree in hierarchy order, own object first; descends only
// into children that are themselves active.
void CollectActiveSubtree(SceneObject& root, std::vector<Component*>& out)
{
    // The root's own active flag is not tested: on deactivation it is already off, yet its
    // components still have to be collected.
    for (const auto& component : root.Components())
        out.push_back(component.get());
    for (int i = 0; i < root.GetTransform().ChildCount(); ++i)
    {
        SceneObject& child = root.GetTransform().GetChild(i).GetSceneObject();
        if (child.ActiveSelf())
            CollectActiveSubtree(child, out);
    }
}

// Takes inactive objects too, unlike CollectActiveSubtree, since a scene change or a destroy
// concerns the whole subtree. Parents come before their children.
void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out)
{
    out.push_back(&root);
    for (int i = 0; i < root.GetTransform().ChildCount(); ++i)
        CollectSubtree(root.GetTransform().GetChild(i).GetSceneObject(), out);
}
} // namespace

World::World()
    : routines_(std::make_unique<RoutineScheduler>()), invokes_(std::make_unique<DelayedCalls>()),
      previous_(currentWorld)
{
    currentWorld = this;
    activeScene_ = &CreateScene("Untitled");
}

World::~World()
{
    // Every object gets its disabled and destroyed steps, as on quitting.
    inFrame_ = true;
    // While inFrame_ is up, a destroyed step that tries to start a frame gets an exception, which
    // is logged like any other from a step.
    for (auto& scene : scenes_)
        for (SceneObject* root : scene->GetRootObjects())
            DestroyNow(*root);
    inFrame_ = false;
    // Objects are freed before the scheduler, the delayed calls and the services, so those outlast
    // them.
    buriedComponents_.clear();
    buriedObjects_.clear();
    scenes_.clear();
    routines_.reset();
    invokes_.reset();
    // Last services first: a later one may have been made by, and rely on, an earlier one.
    while (!services_.empty())
        services_.pop_back();
    currentWorld = previous_;
}

World& World::Current()
{
    if (currentWorld == nullptr)
        throw InvalidOperationException("No world is running.");
    return *currentWorld;
}

World* World::CurrentOrNull() noexcept
{
    return currentWorld;
}

World::OrderKey World::KeyOf(const Component& component)
{
    // The key is worked out afresh for both adding and removing, so neither value may change while
    // the component is listed; otherwise its entry would not be found.
    return {component.GetType().ExecutionOrder(), component.CreationSequence()};
}

void World::SetTimeScale(double scale)
{
    // Written as a negation so that NaN, which fails every comparison, is refused as well. A scale
    // of 0 is allowed and holds game time still.
    if (!(scale >= 0))
        throw ArgumentOutOfRangeException("scale", std::to_string(scale), "The time scale must be 0 or more.");
    clock_.timeScale = scale;
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::Step(double realSeconds)
{
    if (inFrame_)
        throw InvalidOperationException("A frame cannot start inside another frame.");
    // Checked before inFrame_ is raised, so a refused call leaves the world able to run the next
    // frame. NaN is refused too.
    if (!(realSeconds >= 0))
        throw ArgumentOutOfRangeException("realSeconds", std::to_string(realSeconds), "Frame time must be 0 or more.");
    inFrame_ = true;

    phase_ = FramePhase::Time;
    clock_.frameCount++;
    clock_.unscaledDeltaTime = realSeconds;
    clock_.unscaledTime += realSeconds;
    clock_.audioTime += realSeconds;
    // With 0.02 real seconds and a time scale of 0.5, game time moves by 0.01 while unscaled and
    // audio time move by 0.02.
    clock_.deltaTime = realSeconds * clock_.timeScale;
    clock_.gameTime += clock_.deltaTime;
    headset_.BeginFrame();
    RunHandlers(FramePhase::Time);

    phase_ = FramePhase::SceneLoad;
    RunHandlers(FramePhase::SceneLoad);

    phase_ = FramePhase::FirstFrame;
    // Comes before Update, so a component gets its first-frame step ahead of its first update in
    // the same frame.
    RunFirstFrameSteps();
    RunHandlers(FramePhase::FirstFrame);

    phase_ = FramePhase::Input;
    RunHandlers(FramePhase::Input);

    phase_ = FramePhase::Update;
    RunUpdateSteps();
    RunHandlers(FramePhase::Update);

    phase_ = FramePhase::Routines;
    // Routines go on before due delayed calls fire, and both see the results of this frame's
    // updates.
    routines_->ResumeFrame();
    invokes_->FireDue();
    RunHandlers(FramePhase::Routines);

    phase_ = FramePhase::LateUpdate;
    RunLateUpdateSteps();
    RunHandlers(FramePhase::LateUpdate);

    phase_ = FramePhase::Render;
    RunHandlers(FramePhase::Render);

    phase_ = FramePhase::Gui;
    RunHandlers(FramePhase::Gui);

    phase_ = FramePhase::EndOfFrame;
    // Queued destroys are carried out before the handlers of this phase, so a destroy queued by
    // one of those handlers waits for the next frame.
    RunEndOfFrame();
    RunHandlers(FramePhase::EndOfFrame);

    inFrame_ = false;
}

std::string ExceptionTypeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The raw name serves when demangling fails. The demangled buffer is allocated with malloc,
    // hence the free below, which accepts null.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

void World::LogEscapedException(const Object* context, const std::exception_ptr& error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        // typeid on the reference gives the thrown class rather than std::exception.
        Log::Error(ExceptionTypeName(typeid(e)) + ": " + e.what(), context);
    }
    catch (...)
    {
        Log::Error("Unknown exception escaped a frame step.", context);
    }
}

namespace
{
// Every step runs through here: an exception that escapes it is logged with the step's object as
// context, and the frame goes on.
template <class Call> void GuardStep(const Object* context, Call&& call) noexcept
{
    try
    {
        call();
    }
    catch (...)
    {
        // GuardStep is noexcept, so an exception thrown by the logging itself would end the
        // program.
        World::LogEscapedException(context, std::current_exception());
    }
}
} // namespace

void World::RunGuarded(const Object* context, const std::function<void()>& call)
{
    GuardStep(context, call);
}

void World::StepList::Add(const OrderKey& key, Component* component)
{
    // Removed map nodes are kept and refilled, so components that are switched on and off
    // repeatedly cause no allocation once enough spares exist.
    if (spare_.empty())
    {
        entries_.emplace(key, component);
        return;
    }
    Entries::node_type node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = key;
    node.mapped() = component;
    // A key already listed keeps its entry, as emplace would; the node goes back to the spares.
    auto result = entries_.insert(std::move(node));
    if (!result.inserted)
        spare_.push_back(std::move(result.node));
}

void World::StepList::Remove(const OrderKey& key)
{
    // A key that is not listed gives an empty node and nothing happens, so callers need not know
    // which lists hold a component.
    if (auto node = entries_.extract(key))
        spare_.push_back(std::move(node));
}

void World::RunFirstFrameSteps()
{
    // Only components that were pending when the phase began: those made live by a first-frame
    // step wait for the next frame.
    firstFrameSnapshot_.clear();
    for (const auto& entry : pendingFirstFrame_.InOrder())
        firstFrameSnapshot_.push_back(entry.second);
    for (Component* component : firstFrameSnapshot_)
    {
        // The pointer is still good even if an earlier step destroyed the component, because its
        // memory is held until the end of the frame.
        const OrderKey key = KeyOf(*component);
        // An earlier first-frame step may have disabled or destroyed this one, which took it off
        // the pending list.
        if (!pendingFirstFrame_.InOrder().contains(key) || !component->live_)
            continue;
        pendingFirstFrame_.Remove(key);
        // Set before the call, so a step that throws still counts as done, and one that disables
        // and enables its own component does not get queued again.
        component->started_ = true;
        GuardStep(component, [component] { component->OnFirstFrame(); });
    }
}

void World::RunUpdateSteps()
{
    RunSteps(updateOrder_, &Component::OnUpdate);
}

void World::RunLateUpdateSteps()
{
    RunSteps(lateUpdateOrder_, &Component::OnLateUpdate);
}

void World::RunSteps(const StepList& list, void (Component::*step)())
{
    // Walks by key rather than by iterator: steps may enable, disable, add or destroy components.
    // A component enabled during the walk at a later slot still gets its step this frame.
    OrderKey last{std::numeric_limits<int>::min(), 0};
    const StepList::Entries& entries = list.InOrder();
    // Looks up the first key after the last one run. With orders 0, 5 and 10, a step at 5 that
    // enables a started component of order 7 sees it run this frame, while one of order 3 waits
    // for the next.
    for (auto next = entries.begin(); next != entries.end(); next = entries.upper_bound(last))
    {
        // Copied before the call, because the step may remove this entry.
        last = next->first;
        Component& component = *next->second;
        // A component made live after the first-frame phase is listed already but has not started;
        // it is passed over until its first-frame step has run.
        if (component.started_)
            GuardStep(&component, [&component, step] { (component.*step)(); });
    }
}

void World::RunHandlers(FramePhase phase)
{
    // Index loop: a handler may add or remove handlers.
    for (std::size_t i = 0; i < handlers_.size(); ++i)
    {
        if (handlers_[i].phase != phase)
            continue;
        // Called through a copy, because a handler that removes itself or adds another may destroy
        // or move the stored function while it runs.
        auto call = handlers_[i].call;
        RunGuarded(nullptr, call);
    }
}

void World::RunEndOfFrame()
{
    for (std::size_t i = 0; i < delayedDestroys_.size();)
    {
        // Due times are in game time, so a time scale of 0 holds delayed destroys back. After an
        // erase the index stays, as the next entry has moved into its place.
        if (HasReached(delayedDestroys_[i].dueGameTime))
        {
            destroyQueue_.push_back(delayedDestroys_[i].object);
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
        {
            ++i;
        }
    }
    // Destroyed steps may destroy more; those take effect in this frame too.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
    {
        // Copied out, because the destroy may append to the queue and move its elements.
        Ref<Object> target = destroyQueue_[i];
        // The target may be gone already, for example a child queued after its parent.
        if (Object* object = target.GetIfPresent())
            DestroyNow(*object);
    }
    destroyQueue_.clear();
    buriedComponents_.clear();
    buriedObjects_.clear();
}

World::HandlerId World::AddPhaseHandler(FramePhase phase, std::function<void()> handler)
{
    // Handlers of one phase run in the order they were added, since new ones go to the end of the
    // list.
    HandlerId id = nextHandlerId_++;
    handlers_.push_back({id, phase, std::move(handler)});
    return id;
}

void World::RemovePhaseHandler(HandlerId id)
{
    std::erase_if(handlers_, [id](const Handler& handler) { return handler.id == id; });
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene& World::CreateScene(std::string name, std::string path)
{
    // Scenes are held by pointer, so references to them stay valid when the vector grows.
    scenes_.push_back(std::make_unique<Scene>(std::move(name), std::move(path)));
    return *scenes_.back();
}

Scene& World::ActiveScene()
{
    return *activeScene_;
}

void World::SetActiveScene(Scene& scene)
{
    activeScene_ = &scene;
}

Scene& World::PersistentScene()
{
    // Made on first use, and made again if it was unloaded, since UnloadScene clears the pointer.
    if (persistentScene_ == nullptr)
        persistentScene_ = &CreateScene("DontDestroyOnLoad");
    return *persistentScene_;
}

void World::UnloadScene(Scene& scene)
{
    // Not loaded from here on, so destroyed steps cannot add objects that would go with the scene.
    scene.loaded_ = false;
    for (SceneObject* root : scene.GetRootObjects())
        DestroyNow(*root);
    if (&scene == persistentScene_)
        persistentScene_ = nullptr;
    auto owned = std::find_if(scenes_.begin(), scenes_.end(), [&scene](const auto& s) { return s.get() == &scene; });
    if (owned == scenes_.end())
        return;
    // Asked before the erase, which frees the scene.
    const bool wasActive = activeScene_ == &scene;
    scenes_.erase(owned);
    // Some scene must be active, so the first one left takes over, or a new empty one when none is
    // left.
    if (wasActive)
        activeScene_ = scenes_.empty() ? &CreateScene("Untitled") : scenes_.front().get();
}

void World::MoveToPersistentScene(SceneObject& root)
{
    root.ThrowIfDestroyed();
    if (root.parent_ != nullptr)
        throw ArgumentException("Only root objects can be kept across scene loads.", "root");
    Scene& target = PersistentScene();
    Scene& source = *root.scene_;
    if (&source == &target)
        return;
    auto found = std::find_if(source.roots_.begin(), source.roots_.end(),
                              [&root](const auto& candidate) { return candidate.get() == &root; });
    if (found == source.roots_.end())
        throw InvalidOperationException("The object is not a root of its scene.");
    // Source and target differ at this point, so the push cannot invalidate the iterator into the
    // source's roots.
    target.roots_.push_back(std::move(*found));
    source.roots_.erase(found);
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    for (SceneObject* object : subtree)
        object->scene_ = &target;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

World::LifecycleBatch::LifecycleBatch(World& world) : world_(world)
{
    world_.lifecycleBatchDepth_++;
}

World::LifecycleBatch::~LifecycleBatch()
{
    // Batches may nest; the outermost one alone activates what was gathered.
    if (--world_.lifecycleBatchDepth_ > 0)
        return;
    std::vector<Component*> batch;
    // Taken out first, so a batch opened by one of the steps below starts with an empty list.
    batch.swap(world_.batchedComponents_);
    // Components whose object was destroyed or deactivated during the batch are dropped. Those
    // merely inactive get their created step when the object is first activated.
    std::erase_if(batch,
                  [](Component* component) {
                      return component->IsDestroyed() || component->owner_ == nullptr ||
                             !component->owner_->ActiveInHierarchy();
                  });
    world_.ActivateComponents(batch);
}

void World::ComponentAdded(Component& component)
{
    if (lifecycleBatchDepth_ > 0)
    {
        // Held back until the outermost batch closes, so the steps run when all of the batch's
        // components exist and in execution order across it.
        batchedComponents_.push_back(&component);
        return;
    }
    if (component.owner_->ActiveInHierarchy())
        ActivateComponent(component);
}

// Each nesting level has its own list, so a step that activates or deactivates further objects
// does not overwrite the list the outer loop is walking. Lists stay in the pool and keep their
// capacity. Instances must end in reverse order, as the depth is a plain counter.
World::ScratchList::ScratchList(World& world) : world_(world)
{
    if (world_.scratchDepth_ == world_.scratch_.size())
        world_.scratch_.emplace_back();
    list_ = &world_.scratch_[world_.scratchDepth_++];
    list_->clear();
}

World::ScratchList::~ScratchList()
{
    --world_.scratchDepth_;
}

void World::ActivateComponents(std::vector<Component*>& components)
{
    // Orders 10, -5, 10 become -5, 10, 10, with the two tens left in the order they came, which is
    // hierarchy order for an activated subtree.
    const auto byOrder = [](const Component* a, const Component* b)
    { return a->GetType().ExecutionOrder() < b->GetType().ExecutionOrder(); };
    // Sorting stably needs a buffer; most lists are in order already.
    if (!std::is_sorted(components.begin(), components.end(), byOrder))
        std::stable_sort(components.begin(), components.end(), byOrder);
    // Handles, because a step may destroy components later in the list.
    ScratchList handles(*this);
    handles->assign(components.begin(), components.end());
    // Activity is asked again for each component, because a step earlier in the list may have
    // deactivated its object.
    for (std::size_t i = 0; i < handles->size(); ++i)
        if (Component* component = (*handles)[i].GetIfPresent())
            if (component->owner_->ActiveInHierarchy())
                ActivateComponent(*component);
}

void World::ActivateComponent(Component& component)
{
    if (!component.created_)
    {
        // Set before the call, so activation that starts again from inside the step does not
        // create it twice. A disabled component gets this step too, just not the enabled one.
        component.created_ = true;
        GuardStep(&component, [&component] { component.OnCreate(); });
    }
    // The created step may have disabled the component, deactivated or destroyed its object.
    if (component.enabled_ && !component.live_ && !component.IsDestroyed() && !component.IsDestroyPending() &&
        component.owner_->ActiveInHierarchy())
        MakeLive(component);
}

void World::MakeLive(Component& component)
{
    // Flag and lists come before OnEnable, so a component that disables itself there is found live
    // and is taken off properly.
    component.live_ = true;
    const TypeInfo& type = component.GetType();
    if (type.RunsFrameSteps())
    {
        const OrderKey key = KeyOf(component);
        // A component that started earlier and is enabled again does not get a second first-frame
        // step.
        if (!component.started_)
            pendingFirstFrame_.Add(key, &component);
        if (type.HasUpdateStep())
            updateOrder_.Add(key, &component);
        if (type.HasLateUpdateStep())
            lateUpdateOrder_.Add(key, &component);
    }
    GuardStep(&component, [&component] { component.OnEnable(); });
}

void World::RemoveFromStepLists(const Component& component)
{
    if (!component.GetType().RunsFrameSteps())
        return;
    const OrderKey key = KeyOf(component);
    pendingFirstFrame_.Remove(key);
    updateOrder_.Remove(key);
    lateUpdateOrder_.Remove(key);
}

void World::EndLive(Component& component)
{
    // Flag and lists are cleared before OnDisable, so a component enabled again inside that step
    // is listed anew and stays listed.
    component.live_ = false;
    RemoveFromStepLists(component);
    GuardStep(&component, [&component] { component.OnDisable(); });
}

void World::DeactivateComponent(Component& component, bool stopRoutines)
{
    if (component.live_)
        EndLive(component);
    // Applies to components that are not live as well, as they may still own routines.
    // EnableChanged goes to EndLive directly, so disabling a component alone leaves its routines
    // running.
    if (stopRoutines)
        routines_->StopAllOwnedBy(component);
}

void World::EnableChanged(Component& component)
{
    // While the object is inactive the change is just a flag; activation reads it later.
    if (!component.owner_->ActiveInHierarchy())
        return;
    if (component.enabled_)
        ActivateComponent(component);
    else if (component.live_)
        EndLive(component);
}

void World::HierarchyActivationChanged(SceneObject& object, bool active)
{
    if (active)
    {
        // Reused without allocating; ActivateComponents copies it into handles before any step runs
        // (and may change activation again).
        std::vector<Component*>& components = activationScratch_;
        components.clear();
        CollectActiveSubtree(object, components);
        // A component may end up in the batch twice, once when added and once here. The second
        // activation finds it created and live and does nothing.
        if (lifecycleBatchDepth_ > 0)
            batchedComponents_.insert(batchedComponents_.end(), components.begin(), components.end());
        else
            ActivateComponents(components);
        return;
    }
    // A disabled step may activate the object again or move it out from under an inactive parent;
    // components that are active again by then keep running.
    std::vector<Component*>& components = activationScratch_;
    components.clear();
    CollectActiveSubtree(object, components);
    ScratchList handles(*this);
    // Copied into handles because a disabled step may change activation elsewhere and refill the
    // shared scratch list.
    handles->assign(components.begin(), components.end());
    for (std::size_t i = 0; i < handles->size(); ++i)
        if (Component* component = (*handles)[i].GetIfPresent())
            if (!component->owner_->ActiveInHierarchy())
                DeactivateComponent(*component, true);
}

// ---------------------------------------------------------------------------------------------
// Destroy

void World::Destroy(Object& object, double delaySeconds)
{
    if (object.IsDestroyed())
        return;
    if (delaySeconds > 0)
    {
        // The object is not marked pending and lives on as normal until then. At game time 10 a
        // delay of 2 is due at 12, which takes 4 real seconds at a time scale of 0.5.
        delayedDestroys_.push_back({Ref<Object>(object), clock_.gameTime + delaySeconds});
        return;
    }
    if (object.destroyPending_)
        return;
    // The flag keeps a second call from queueing the object again, and keeps a component from
    // being made live while it waits.
    object.destroyPending_ = true;
    destroyQueue_.push_back(Ref<Object>(object));
}

void World::DestroyImmediate(Object& object)
{
    // The steps run before this returns, but scene objects and components keep their memory until
    // the end of the frame.
    DestroyNow(object);
}

void World::DestroyNow(Object& object)
{
    // A destroy that is already running (a destroyed step destroying its own object) is not repeated.
    if (object.IsDestroyed() || object.destroying_)
        return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object))
        DestroySceneObjectNow(*sceneObject);
    else if (auto* component = dynamic_cast<Component*>(&object))
        DestroyComponentNow(*component);
    else
    {
        // Other objects have no lifecycle steps and are not buried; they are marked and told.
        object.life_->destroyed = true;
        object.OnObjectDestroyed();
    }
}

void World::RunDestroyedStep(Component& component)
{
    // A component whose object was never active had no created step, so it gets no destroyed step
    // either.
    if (!component.created_)
        return;
    GuardStep(&component, [&component] { component.OnDestroy(); });
}

// Takes a component off every frame list for good; steps that ran during its destroy may have put it
// back (by enabling it again), and its memory goes at the end of the frame.
void World::Unlist(Component& component)
{
    component.live_ = false;
    RemoveFromStepLists(component);
    routines_->StopAllOwnedBy(component);
    invokes_->CancelAll(component);
    component.life_->destroyed = true;
}

void World::DestroySceneObjectNow(SceneObject& object)
{
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    // Marked first: nothing below may be destroyed again, become live again or gain components while
    // the steps run.
    for (SceneObject* member : subtree)
    {
        member->destroying_ = member->destroyPending_ = true;
        for (const auto& component : member->components_)
            component->destroying_ = component->destroyPending_ = true;
    }
    // Disabled steps first for the whole subtree, then destroyed steps, parent before children.
    // Index loops: a step may add children elsewhere or touch its own object.
    for (SceneObject* member : subtree)
        for (std::size_t i = 0; i < member->components_.size(); ++i)
        {
            // Live components get their disabled step here, while the other objects of the subtree
            // are still intact.
            DeactivateComponent(*member->components_[i], true);
            invokes_->CancelAll(*member->components_[i]);
        }
    for (SceneObject* member : subtree)
        for (std::size_t i = 0; i < member->components_.size(); ++i)
            RunDestroyedStep(*member->components_[i]);
    // Marked destroyed after the last step has run, so destroyed steps can still reach other
    // members of the subtree.
    for (SceneObject* member : subtree)
    {
        for (const auto& component : member->components_)
            Unlist(*component);
        member->life_->destroyed = true;
    }

    // Looked up after the steps, since one of them may have moved the object to another parent.
    auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [&object](const auto& candidate) { return candidate.get() == &object; });
    if (found != siblings.end())
    {
        std::unique_ptr<SceneObject> owned = std::move(*found);
        siblings.erase(found);
        // Cut loose from the parent, which may be freed before the buried object. Descendants stay
        // attached and are freed with it.
        owned->parent_ = nullptr;
        Bury(std::move(owned));
    }
}

void World::DestroyComponentNow(Component& component)
{
    // An object cannot be without its transform, so destroying the transform destroys the whole
    // object.
    if (dynamic_cast<Transform*>(&component) != nullptr)
    {
        DestroySceneObjectNow(*component.owner_);
        return;
    }
    component.destroying_ = component.destroyPending_ = true;
    // Same order as for a whole object: disabled step, cancelled calls, destroyed step, then off
    // the lists for good.
    DeactivateComponent(component, true);
    invokes_->CancelAll(component);
    RunDestroyedStep(component);
    Unlist(component);
    auto& components = component.owner_->components_;
    auto found = std::find_if(components.begin(), components.end(),
                              [&component](const auto& candidate) { return candidate.get() == &component; });
    if (found != components.end())
    {
        std::unique_ptr<Component> owned = std::move(*found);
        components.erase(found);
        Bury(std::move(owned));
    }
}

// Memory is released at the end of the frame, so a step that destroys at once never runs on
// freed memory.
void World::Bury(std::unique_ptr<SceneObject> object)
{
    buriedObjects_.push_back(std::move(object));
}

void World::Bury(std::unique_ptr<Component> component)
{
    buriedComponents_.push_back(std::move(component));
}

// ---------------------------------------------------------------------------------------------

void FixedStepDriver::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        world_.Step(frameSeconds_);
}

int FixedStepDriver::RunUntil(const std::function<bool()>& done, int maxFrames)
{
    int frames = 0;
    // The condition is asked before each frame, so one that already holds runs none and gives 0.
    // It is not asked after the last allowed frame, so a result equal to maxFrames does not tell
    // whether it came true.
    while (frames < maxFrames && !done())
    {
        world_.Step(frameSeconds_);
        ++frames;
    }
    return frames;
}

void Destroy(Object& object)
{
    // Throws when no world is running, unlike DestroyImmediate.
    World::Current().Destroy(object);
}

void Destroy(Object& object, double delaySeconds)
{
    World::Current().Destroy(object, delaySeconds);
}

void DestroyImmediate(Object& object)
{
    if (World* world = World::CurrentOrNull())
        world->DestroyImmediate(object);
    else
    {
        // Without a world there are no steps to run and nowhere to bury, so the object is just
        // marked and told.
        object.life_->destroyed = true;
        object.OnObjectDestroyed();
    }
}

} // namespace Engine
