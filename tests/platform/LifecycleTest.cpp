/*
 * Pins down the order in which a world runs component steps, phase handlers and service
 * destruction. Recorder components write entries such as "A.OnUpdate" into the fixture's call
 * list, and When attaches an action to a step so that a test can change the scene from inside it.
 * Tests build objects, step the world and compare the list; Take also empties it, so each
 * comparison covers what happened since the last one. PhaseTest covers handlers, clocks and step
 * detection, and the last test uses a world of its own so that it can watch it being destroyed.
 */
#include "support/Recorder.h"
#include "support/SceneFixture.h"

#include "platform/world/Reflect.h"
#include "platform/world/Transform.h"

#include <stdexcept>

using Engine::FramePhase;
using Testing::Recorder;
using Strings = std::vector<std::string>;

namespace
{

class EarlyRecorder : public Recorder
{
    TARN_OBJECT(EarlyRecorder, Recorder, "Testing.EarlyRecorder")
};

TARN_DEFINE_TYPE(EarlyRecorder)
{
    // Lower values run first, so this type goes ahead of a plain Recorder even when created after
    // it.
    type.ExecutionOrder(-100);
}

class LifecycleTest : public Testing::SceneFixture
{
protected:
    // The pointer is static while the list belongs to the fixture, so it is set for each test and
    // cleared before the fixture goes away.
    void SetUp() override { Recorder::Calls = &calls; }
    void TearDown() override { Recorder::Calls = nullptr; }

    Recorder& AddRecorder(const std::string& name, Engine::Transform* parent = nullptr)
    {
        return Create(name, parent).AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, CreatedAndEnabledRunInsideAddComponentThenFirstFrameBeforeFirstUpdate)
{
    AddRecorder("A");
    EXPECT_EQ(calls.Take(), (Strings{"A.OnCreate", "A.OnEnable"}));
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnFirstFrame", "A.OnUpdate", "A.OnLateUpdate"}));
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "A.OnLateUpdate"}));
}

TEST_F(LifecycleTest, FirstFrameStepsOfAllPendingComponentsRunBeforeAnyUpdate)
{
    AddRecorder("A");
    AddRecorder("B");
    calls.Clear();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnFirstFrame", "B.OnFirstFrame", "A.OnUpdate", "B.OnUpdate", "A.OnLateUpdate",
                                     "B.OnLateUpdate"}));
}

// Creation in the middle of a frame runs OnCreate and OnEnable at once, but the new component gets
// no OnLateUpdate in that frame. Its OnFirstFrame opens the next one, ahead of all updates.
TEST_F(LifecycleTest, ComponentCreatedDuringAFrameStartsInTheNextFrame)
{
    Recorder& spawner = AddRecorder("Spawner");
    Step();
    spawner.When("OnUpdate",
                 [this](Recorder& self)
                 {
                     // Removing the action first keeps the second Step from creating another Late.
                     self.When("OnUpdate", nullptr);
                     AddRecorder("Late");
                 });
    calls.Clear();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Spawner.OnUpdate", "Late.OnCreate", "Late.OnEnable", "Spawner.OnLateUpdate"}));
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Late.OnFirstFrame", "Spawner.OnUpdate", "Late.OnUpdate", "Spawner.OnLateUpdate",
                                     "Late.OnLateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForFirstActivation)
{
    auto& object = Create("A");
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>();
    // Toggling the flag must leave no trace: while the object is inactive even OnCreate is held
    // back, and activation later runs it once, followed by OnEnable.
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    Step();
    EXPECT_TRUE(calls.Entries().empty()) << "an inactive object's components run no step";
    object.SetActive(true);
    EXPECT_EQ(calls.Take(), (Strings{"A.OnCreate", "A.OnEnable"}));
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(calls.Take(), (Strings{"A.OnDisable", "A.OnEnable"})) << "created runs once";
}

TEST_F(LifecycleTest, FirstFrameStepWaitsUntilTheComponentIsFirstEnabled)
{
    auto& recorder = AddRecorder("A");
    recorder.SetEnabled(false);
    // Drops OnCreate, OnEnable and OnDisable, which have already run. What is still owed is
    // OnFirstFrame, and it waits through any number of disabled frames.
    calls.Clear();
    Step(3);
    EXPECT_TRUE(calls.Entries().empty());
    recorder.SetEnabled(true);
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnEnable", "A.OnFirstFrame", "A.OnUpdate", "A.OnLateUpdate"}));
}

// Second comes after First in the update order, so its turn has not passed when it is enabled.
// Unlike a newly created component, it had its OnFirstFrame in an earlier frame and can join at
// once.
TEST_F(LifecycleTest, EnablingALaterComponentDuringUpdateStillStepsItThisFrame)
{
    auto& first = AddRecorder("First");
    auto& second = AddRecorder("Second");
    Step();
    second.SetEnabled(false);
    first.When("OnUpdate", [&second](Recorder&) { second.SetEnabled(true); });
    calls.Clear();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"First.OnUpdate", "Second.OnEnable", "Second.OnUpdate", "First.OnLateUpdate",
                                     "Second.OnLateUpdate"}));
}

TEST_F(LifecycleTest, ExecutionOrderComesBeforeCreationOrder)
{
    {
        // Holds back OnCreate and OnEnable until the scope ends, then runs them in execution
        // order. Without the batch, Normal's steps would already run inside its own AddComponent,
        // before Early exists.
        Engine::World::LifecycleBatch batch(world);
        AddRecorder("Normal");
        Create("Early").AddComponent<EarlyRecorder>();
    }
    EXPECT_EQ(calls.Take(), (Strings{"Early.OnCreate", "Early.OnEnable", "Normal.OnCreate", "Normal.OnEnable"}));
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Early.OnFirstFrame", "Normal.OnFirstFrame", "Early.OnUpdate", "Normal.OnUpdate",
                                     "Early.OnLateUpdate", "Normal.OnLateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameWithChildren)
{
    auto& parent = AddRecorder("Parent");
    auto& child = AddRecorder("Child", &parent.GetTransform());
    Engine::Ref<Recorder> parentRef(parent), childRef(child);
    Step();
    // Destroy only marks the object here. The child goes with its parent, and both finish the
    // frame before any OnDisable; then all OnDisable steps run before the first OnDestroy.
    parent.When("OnUpdate", [](Recorder& self) { Engine::Destroy(self.GetSceneObject()); });
    calls.Clear();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Parent.OnUpdate", "Child.OnUpdate", "Parent.OnLateUpdate", "Child.OnLateUpdate",
                                     "Parent.OnDisable", "Child.OnDisable", "Parent.OnDestroy", "Child.OnDestroy"}))
        << "still present for the rest of the frame, then disabled and destroyed steps, parent first";
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // A reference to a destroyed target tests false but still counts as set, which tells it apart
    // from one that was never assigned.
    EXPECT_TRUE(parentRef.IsSet());
    Step();
    EXPECT_TRUE(calls.Entries().empty());
}

TEST_F(LifecycleTest, DestroyedObjectStaysPresentUntilEndOfFrame)
{
    auto& recorder = AddRecorder("A");
    Engine::Ref<Recorder> ref(recorder);
    // Called outside a frame, so the object survives until the end of the next Step.
    Engine::Destroy(recorder.GetSceneObject());
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr) << "memory is released at the end of the frame";
    EXPECT_THROW(ref->Enabled(), Engine::NullReferenceException);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime)
{
    auto& recorder = AddRecorder("A");
    Engine::Ref<Recorder> ref(recorder);
    Engine::Destroy(recorder.GetSceneObject(), 0.1);
    Step(5); // 5/60 s < 0.1 s
    EXPECT_TRUE(ref);
    // The sixth frame brings game time to 6/60 = 0.1 s, the point at which the delay has run out.
    Step(1);
    EXPECT_FALSE(ref);
}

// Destruction and release are separate here. The reference tests false straight away, but the
// memory stays until the frame ends, so calling through the old recorder reference raises
// DestroyedObjectException instead of reading freed memory.
TEST_F(LifecycleTest, DestroyImmediateRunsStepsAtOnceAndKeepsMemoryUntilFrameEnd)
{
    auto& recorder = AddRecorder("A");
    Engine::Ref<Recorder> ref(recorder);
    calls.Clear();
    Engine::DestroyImmediate(recorder.GetSceneObject());
    EXPECT_EQ(calls.Take(), (Strings{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_NE(ref.Get(), nullptr);
    EXPECT_THROW(recorder.GetSceneObject(), Engine::DestroyedObjectException);
    Step();
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject)
{
    auto& object = Create("A");
    auto& recorder = object.AddComponent<Recorder>();
    Engine::Destroy(recorder);
    Step();
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_FALSE(object.IsDestroyed());
}

TEST_F(LifecycleTest, ExceptionInAStepIsLoggedWithContextAndTheStepRunsAgainNextFrame)
{
    auto& thrower = AddRecorder("Thrower");
    AddRecorder("After");
    // The action stays attached, so it throws in both frames: a failing step neither disables its
    // component nor removes it from the frame lists.
    thrower.When("OnUpdate", [](Recorder&) { throw std::runtime_error("boom"); });
    calls.Clear();
    Step(2);
    EXPECT_EQ(calls.Count("Thrower.OnUpdate"), 2);
    EXPECT_EQ(calls.Count("After.OnUpdate"), 2) << "the frame goes on after a failing step";
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "std::runtime_error: boom");
    // The log line carries the component that threw, so the message can be traced to its object.
    EXPECT_EQ(log.Lines()[0].Context, &thrower);
}

TEST_F(LifecycleTest, EnabledStepRunsAfterACreatedStepThatThrew)
{
    auto& object = Create("A");
    // AddComponent on an active object would run OnCreate before an action could be attached, so
    // the object stays inactive until the action is in place.
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>();
    recorder.When("OnCreate", [](Recorder&) { throw std::runtime_error("no data"); });
    object.SetActive(true);
    EXPECT_EQ(calls.Take(), (Strings{"A.OnCreate", "A.OnEnable"}));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(LifecycleTest, CreatedStepThatDisablesSkipsTheEnabledStep)
{
    auto& object = Create("A");
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>();
    recorder.When("OnCreate", [](Recorder& self) { self.SetEnabled(false); });
    object.SetActive(true);
    // OnDisable is missing as well: the component was never enabled, so there is nothing to undo.
    EXPECT_EQ(calls.Take(), (Strings{"A.OnCreate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenButKeepsTheirFlags)
{
    auto& parent = AddRecorder("Parent");
    auto& child = AddRecorder("Child", &parent.GetTransform());
    calls.Clear();
    // Activity is worked out from the whole parent chain, while each object and component keeps
    // its own flag. The child therefore reads inactive in the hierarchy although its two flags are
    // still true.
    parent.GetSceneObject().SetActive(false);
    EXPECT_EQ(calls.Take(), (Strings{"Parent.OnDisable", "Child.OnDisable"}));
    EXPECT_TRUE(child.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(child.GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(child.IsActiveAndEnabled());
    EXPECT_TRUE(child.Enabled());
    Step();
    EXPECT_TRUE(calls.Entries().empty());
}

// With equal execution order the held-back steps run in creation order, and each component gets
// OnCreate and OnEnable together before the next one begins.
TEST_F(LifecycleTest, LoaderBatchRunsCreatedStepsAfterEverythingExists)
{
    {
        Engine::World::LifecycleBatch batch(world);
        auto& parent = AddRecorder("Parent");
        AddRecorder("Child", &parent.GetTransform());
        EXPECT_TRUE(calls.Entries().empty());
    }
    EXPECT_EQ(calls.Take(), (Strings{"Parent.OnCreate", "Parent.OnEnable", "Child.OnCreate", "Child.OnEnable"}));
}

TEST_F(LifecycleTest, OnlyLiveComponentsOfSteppingTypesAreInTheFrameLists)
{
    for (int i = 0; i < 10; ++i)
        AddRecorder("R" + std::to_string(i)).SetEnabled(i < 3);
    EXPECT_EQ(world.SteppedComponentCount(), 3u) << "transforms and disabled components cost nothing per frame";
}

// The three actions attack a destroy in progress: re-enabling a component, adding one and
// destroying the object again. The first and last have no effect, and the second throws an
// exception that is logged like any other from a step.
TEST_F(LifecycleTest, StepsRunDuringADestroyCannotReviveOrExtendIt)
{
    auto& object = Create("A");
    auto& first = object.AddComponent<Recorder>();
    auto& second = object.AddComponent<Recorder>();
    Step();
    second.When("OnDisable",
                [&first](Recorder&)
                {
                    first.SetEnabled(false);
                    first.SetEnabled(true);
                });
    first.When("OnDestroy", [](Recorder& self) { self.GetSceneObject().AddComponent<Recorder>(); });
    second.When("OnDestroy", [](Recorder& self) { Engine::DestroyImmediate(self.GetSceneObject()); });
    Engine::Destroy(object);
    calls.Clear();
    // The second frame would show any step or destroy left over from the first.
    Step(2);
    // Both recorders sit on the same object and share the name "A", so two entries mean one for
    // each component.
    EXPECT_EQ(calls.Count("A.OnDestroy"), 2) << "each destroyed step once, no second destroy";
    EXPECT_FALSE(calls.Contains("A.OnEnable"));
    EXPECT_EQ(world.SteppedComponentCount(), 0u);
    EXPECT_EQ(log.Errors(), (Strings{"Engine::InvalidOperationException: Cannot add a component to a scene object "
                                     "that is being destroyed."}));
}

TEST_F(LifecycleTest, ReactivatingDuringADisabledStepKeepsTheOthersRunning)
{
    auto& object = Create("A");
    auto& first = object.AddComponent<Recorder>();
    auto& second = object.AddComponent<Recorder>();
    first.When("OnDisable",
               [](Recorder& self)
               {
                   // Detached before the object is reactivated, so the action runs once.
                   self.When("OnDisable", nullptr);
                   self.GetSceneObject().SetActive(true);
               });
    calls.Clear();
    object.SetActive(false);
    EXPECT_TRUE(object.ActiveInHierarchy());
    EXPECT_TRUE(second.IsActiveAndEnabled());
    EXPECT_TRUE(first.IsActiveAndEnabled());
    // Both entries come from first. Its OnDisable makes the object active again before second has
    // been reached, so second gets neither step.
    EXPECT_EQ(calls.Take(), (Strings{"A.OnDisable", "A.OnEnable"}));
}

TEST_F(LifecycleTest, ASceneObjectHasExactlyOneTransform)
{
    auto& object = Create("A");
    // Create has already given the object its transform, so a second one is refused and the count
    // below stays at 1.
    EXPECT_THROW(object.AddComponent(std::make_unique<Engine::Transform>()), Engine::ArgumentException);
    EXPECT_EQ(object.GetComponents<Engine::Transform>().size(), 1u);
}

TEST_F(LifecycleTest, OnlyPresentRootsMoveToThePersistentScene)
{
    auto& root = Create("Root");
    auto& child = Create("Child", &root.GetTransform());
    EXPECT_THROW(world.MoveToPersistentScene(child), Engine::ArgumentException);
    world.MoveToPersistentScene(root);
    // The child was refused on its own but moves along with its root.
    EXPECT_EQ(&child.GetScene(), &world.PersistentScene());
    Engine::DestroyImmediate(root);
    // No frame has ended since DestroyImmediate, so root is still in memory and the call can
    // recognise it as destroyed.
    EXPECT_THROW(world.MoveToPersistentScene(root), Engine::DestroyedObjectException);
}

class PhaseTest : public Testing::SceneFixture
{
};

TEST_F(PhaseTest, HandlersRunInTheFixedPhaseOrder)
{
    // Listed out of order on purpose: the result must come from the phases and not from the order
    // of registration.
    const std::vector<std::pair<FramePhase, std::string>> phases = {{FramePhase::Gui, "Gui"},
                                                                    {FramePhase::Time, "Time"},
                                                                    {FramePhase::Render, "Render"},
                                                                    {FramePhase::SceneLoad, "SceneLoad"},
                                                                    {FramePhase::EndOfFrame, "EndOfFrame"},
                                                                    {FramePhase::Input, "Input"},
                                                                    {FramePhase::FirstFrame, "FirstFrame"},
                                                                    {FramePhase::LateUpdate, "LateUpdate"},
                                                                    {FramePhase::Routines, "Routines"},
                                                                    {FramePhase::Update, "Update"}};
    for (const auto& [phase, name] : phases)
        world.AddPhaseHandler(phase, [this, label = name] { calls.Add(label); });
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Time", "SceneLoad", "FirstFrame", "Input", "Update", "Routines", "LateUpdate",
                                     "Render", "Gui", "EndOfFrame"}));
}

TEST_F(PhaseTest, ClocksFollowTimeScaleAndRealTime)
{
    world.SetTimeScale(0.5);
    // Four frames of 0.25 s make 1 s of real time and, at half scale, 0.5 s of game time. These
    // fractions are exact in binary.
    Step(4, 0.25);
    EXPECT_DOUBLE_EQ(world.Clock().gameTime, 0.5);
    EXPECT_DOUBLE_EQ(world.Clock().deltaTime, 0.125);
    EXPECT_DOUBLE_EQ(world.Clock().unscaledTime, 1.0);
    EXPECT_DOUBLE_EQ(world.Clock().audioTime, 1.0);
    EXPECT_EQ(world.Clock().frameCount, 4);
    world.SetTimeScale(0);
    // At scale 0 game time stands still while real time gains another 0.5 s.
    Step(2, 0.25);
    EXPECT_DOUBLE_EQ(world.Clock().gameTime, 0.5);
    EXPECT_DOUBLE_EQ(Engine::Time::RealtimeSinceStartupAsDouble(), 1.5);
    EXPECT_THROW(world.SetTimeScale(-1), Engine::ArgumentOutOfRangeException);
}

// The handlers sit at the start, middle and end of the frame, so equal readings show that the
// clock has moved before the Time phase runs and not again until the next frame.
TEST_F(PhaseTest, TimeIsConstantWithinAFrame)
{
    std::vector<double> seen;
    for (FramePhase phase : {FramePhase::Time, FramePhase::Update, FramePhase::EndOfFrame})
        world.AddPhaseHandler(phase, [&seen] { seen.push_back(Engine::Time::GameTimeAsDouble()); });
    Step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[1], seen[2]);
}

// Exceptions are caught for each handler separately, so another one in the same phase still runs.
TEST_F(PhaseTest, AFailingHandlerDoesNotStopTheFrame)
{
    world.AddPhaseHandler(FramePhase::Update, [] { throw std::runtime_error("bad handler"); });
    world.AddPhaseHandler(FramePhase::Update, [this] { calls.Add("second"); });
    Step();
    EXPECT_TRUE(calls.Contains("second"));
    EXPECT_EQ(log.Errors(), (Strings{"std::runtime_error: bad handler"}));
}

// Kept outside the world because entries are added while the world and its services are being
// destroyed, and read after that.
std::vector<std::string> serviceOrder;

class UsesServiceWhenDestroyed : public Engine::Component
{
    TARN_OBJECT(UsesServiceWhenDestroyed, Engine::Component, "Testing.UsesServiceWhenDestroyed")

protected:
    // Defined further down, where CounterService is complete.
    void OnDestroy() override;
};

TARN_DEFINE_TYPE(UsesServiceWhenDestroyed) {}

struct CounterService : Engine::WorldService
{
    explicit CounterService(Engine::World&) {}
    ~CounterService() override { serviceOrder.push_back("counter"); }
};

struct DependentService : Engine::WorldService
{
    // Asking for the other service while being built makes sure it is finished first. Destruction
    // in reverse order then keeps the counter reference valid for this service's whole life.
    explicit DependentService(Engine::World& world) : counter(world.Service<CounterService>()) {}
    ~DependentService() override { serviceOrder.push_back("dependent"); }
    CounterService& counter;
};

void UsesServiceWhenDestroyed::OnDestroy()
{
    // The result is not needed: what matters is that the lookup still works while the world is
    // taking its scenes down.
    Engine::World::Current().Service<CounterService>();
    serviceOrder.push_back("component");
}

class FirstFrameOnly : public Engine::Component
{
    TARN_OBJECT(FirstFrameOnly, Engine::Component, "Testing.FirstFrameOnly")

public:
    int firstFrames = 0;

protected:
    void OnFirstFrame() override { ++firstFrames; }
};

TARN_DEFINE_TYPE(FirstFrameOnly) {}

// Has no steps of its own, so it should never enter a frame list.
class StateOnly : public Engine::Component
{
    TARN_OBJECT(StateOnly, Engine::Component, "Testing.StateOnly")
};

TARN_DEFINE_TYPE(StateOnly) {}

// Overrides nothing itself: the per-frame step comes from its base.
class InheritsSteps : public Recorder
{
    TARN_OBJECT(InheritsSteps, Recorder, "Testing.InheritsSteps")
};

TARN_DEFINE_TYPE(InheritsSteps) {}

// The frame lists hold only the components whose types have the step, so state-only components
// cost nothing per frame.
TEST_F(PhaseTest, FrameStepsAreFoundFromTheOverrides)
{
    struct Case
    {
        const Engine::TypeInfo& type;
        bool firstFrame, update, lateUpdate;
    };
    const Case cases[] = {{FirstFrameOnly::StaticType(), true, false, false},
                          {StateOnly::StaticType(), false, false, false},
                          {InheritsSteps::StaticType(), true, true, true},
                          {Engine::Transform::StaticType(), false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type.FullName());
        EXPECT_EQ(c.type.HasFirstFrameStep(), c.firstFrame);
        EXPECT_EQ(c.type.HasUpdateStep(), c.update);
        EXPECT_EQ(c.type.HasLateUpdateStep(), c.lateUpdate);
    }
    auto& object = Create("Mixed");
    auto& firstFrameOnly = object.AddComponent<FirstFrameOnly>();
    object.AddComponent<StateOnly>();
    object.AddComponent<InheritsSteps>();
    Step(2);
    EXPECT_EQ(firstFrameOnly.firstFrames, 1);
    // Left in the lists is InheritsSteps. FirstFrameOnly has dropped out after its single step,
    // and the state-only component and the transform were never in.
    EXPECT_EQ(world.SteppedComponentCount(), 1u);
}

// Services are made once per world and outlive its scenes: a destroyed step may still reach one.
TEST(WorldServiceTest, MadeOncePerWorldAndDestroyedAfterTheScenesLastFirst)
{
    serviceOrder.clear();
    {
        Engine::World world;
        // This one request makes both services, counter first, because the dependent constructor
        // asks for it.
        DependentService& dependent = world.Service<DependentService>();
        EXPECT_EQ(&dependent.counter, &world.Service<CounterService>());
        // Belongs to the world declared above, so the end of the block destroys it through that
        // world's scenes.
        Engine::SceneObject::Create("Holder").AddComponent<UsesServiceWhenDestroyed>();
    }
    EXPECT_EQ(serviceOrder, (std::vector<std::string>{"component", "dependent", "counter"}));
}

} // namespace
