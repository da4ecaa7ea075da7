/*
 * Drives the event system through scenes built in code and compares what it did with an exact,
 * ordered list of strings. Small probe components and a scripted input module write to one shared
 * call log through PointerCalls, so a test sees the order of events across objects, modules and
 * frame phases. The fixture's SetUp has to point that global at its log before anything records.
 * Tests then build objects, either call the event functions directly or run frames with Step, and
 * drain the log with Take between stages. The later fixture adds real colliders and cameras, so
 * that rays rather than scripted hits decide what the pointer is over.
 */
#include "support/Recorder.h"
#include "support/SceneFixture.h"

#include "platform/events/EventSystem.h"
#include "platform/events/InputModule.h"
#include "platform/events/Raycasters.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/world/Reflect.h"

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <utility>

using namespace Engine;
using Strings = std::vector<std::string>;

namespace
{

// Record and the TestModule overrides dereference this without a null check, so it has to be set
// before a probe or module is made to record. It does not own the log.
Testing::CallLog* PointerCalls = nullptr;

// Records "<label>.<event>" (the label is the object's name unless set), then runs `action`.
class PointerProbe : public Component
{
public:
    std::string label;
    std::function<void()> action;

protected:
    // The entry is written before the action runs, so an action that throws or disables something
    // still leaves its own event in the log. An exception from the action is not caught here and
    // reaches whoever dispatched the event.
    void Record(const char* event)
    {
        PointerCalls->Add((label.empty() ? Name() : label) + "." + event);
        if (action)
            action();
    }
};

class Hover : public PointerProbe, public IPointerEnterHandler, public IPointerExitHandler
{
    // The base named for reflection is Component and not PointerProbe, because PointerProbe
    // declares no reflected type of its own.
    TARN_OBJECT(Hover, Component, "Testing.Events.Hover")

public:
    void OnPointerEnter(PointerEventData*) override { Record("Enter"); }
    void OnPointerExit(PointerEventData*) override { Record("Exit"); }
};
TARN_DEFINE_TYPE(Hover)
{
    // The handler interfaces are listed for reflection separately from the C++ base list. A probe
    // that gains another interface needs it in both places.
    type.Implements<IPointerEnterHandler>().Implements<IPointerExitHandler>();
}

class Clicks : public PointerProbe, public IPointerClickHandler
{
    TARN_OBJECT(Clicks, Component, "Testing.Events.Clicks")

public:
    void OnPointerClick(PointerEventData*) override { Record("Click"); }
};
TARN_DEFINE_TYPE(Clicks)
{
    type.Implements<IPointerClickHandler>();
}

class Presses : public PointerProbe, public IPointerDownHandler
{
    TARN_OBJECT(Presses, Component, "Testing.Events.Presses")

public:
    void OnPointerDown(PointerEventData*) override { Record("Down"); }
};
TARN_DEFINE_TYPE(Presses)
{
    type.Implements<IPointerDownHandler>();
}

class Selection : public PointerProbe, public ISelectHandler, public IDeselectHandler
{
    TARN_OBJECT(Selection, Component, "Testing.Events.Selection")

public:
    void OnSelect(BaseEventData*) override { Record("Select"); }
    void OnDeselect(BaseEventData*) override { Record("Deselect"); }
};
TARN_DEFINE_TYPE(Selection)
{
    type.Implements<ISelectHandler>().Implements<IDeselectHandler>();
}

// An input module that records its steps and runs `onProcess` in Process().
class TestModule : public PointerInputModule
{
    TARN_OBJECT(TestModule, PointerInputModule, "Testing.Events.TestModule")

public:
    std::string label = "Module";
    bool supported = true;
    bool wantsActivation = true;
    std::function<void(TestModule&)> onProcess;

    bool IsModuleSupported() const override { return supported; }
    // Keeps the inherited conditions and adds the switch, so a test can hold a module back but
    // cannot force one that the base class refuses.
    bool ShouldActivateModule() const override { return PointerInputModule::ShouldActivateModule() && wantsActivation; }
    void ActivateModule() override { PointerCalls->Add(label + ".Activate"); }
    // Logs before calling the base, whose clean-up sends exits and a deselect. That is why the log
    // reads "Events.Deactivate", "Y.Exit", "Y.Deselect" in the selection test.
    void DeactivateModule() override
    {
        PointerCalls->Add(label + ".Deactivate");
        PointerInputModule::DeactivateModule();
    }
    void Process() override
    {
        // Logged ahead of the callback, so a frame whose callback throws still shows its Process
        // entry.
        PointerCalls->Add(label + ".Process");
        if (onProcess)
            onProcess(*this);
    }

    using PointerInputModule::ClearSelection;
    using PointerInputModule::DeselectIfSelectionChanged;
    using PointerInputModule::HandlePointerExitAndEnter;
    using PointerInputModule::ProcessMove;
};
TARN_DEFINE_TYPE(TestModule) {}

// A raycaster that reports the hits it is given.
class ScriptedRaycaster : public BaseRaycaster
{
    TARN_OBJECT(ScriptedRaycaster, BaseRaycaster, "Testing.Events.ScriptedRaycaster")

public:
    std::vector<std::pair<SceneObject*, float>> hits;

    // Appends to the list without clearing it, because several raycasters fill the same one in
    // turn. Hits go in as scripted, unsorted, which leaves the ordering to the caller.
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override
    {
        for (auto [object, distance] : hits)
        {
            RaycastResult& result = results.emplace_back();
            result.sceneObject = object;
            // Lets a test tell which raycaster a hit came from after the lists are merged and
            // sorted.
            result.module = this;
            result.distance = distance;
            result.screenPosition = data.position;
        }
    }
    Camera* EventCamera() const override { return nullptr; }
};
TARN_DEFINE_TYPE(ScriptedRaycaster) {}

class EventSystemTest : public Testing::SceneFixture
{
protected:
    // The call log outlives the world, so the steps run when the world goes still find it.
    void SetUp() override
    {
        RegisterEventTypes();
        PointerCalls = &calls;
        Testing::Recorder::Calls = &calls;
    }
    // Recorders of later suites must not write to this test's log once it is gone.
    void TearDown() override { Testing::Recorder::Calls = nullptr; }

    // Overwrites the component's label even when none is given. For a probe the empty label means
    // the object's name is used, but TestModule has no such fallback, so its callers pass a label.
    template <class T> T& Add(SceneObject& object, std::string label = {})
    {
        T& component = object.AddComponent<T>();
        component.label = std::move(label);
        return component;
    }

    // An event system with one test module.
    TestModule& MakeEventSystem(std::string name = "Events")
    {
        SceneObject& object = Create(std::move(name));
        object.AddComponent<EventSystem>();
        TestModule& module = object.AddComponent<TestModule>();
        // Taken from the object so that log lines of two systems can be told apart, as in
        // "One.Process" and "Two.Process".
        module.label = object.Name();
        return module;
    }

    // A reference whose object has been destroyed becomes "(gone)" instead of being dereferenced,
    // so a stale entry shows up as a mismatch and not as a crash.
    static Strings Names(const std::vector<Ref<SceneObject>>& objects)
    {
        Strings names;
        for (const auto& object : objects)
            names.push_back(object ? object->Name() : "(gone)");
        return names;
    }
};

// Three modules compete on one object. Which one runs depends on support, on being enabled, on
// asking for activation and, last, on the order in which they were added.
TEST_F(EventSystemTest, TheFirstLiveSupportedModuleThatAsksIsActivatedAndProcessesInTheInputPhase)
{
    SceneObject& object = Create("Events");
    object.AddComponent<EventSystem>();
    Add<TestModule>(object, "Unsupported").supported = false;
    TestModule& shy = Add<TestModule>(object, "Shy");
    shy.wantsActivation = false;
    TestModule& eager = Add<TestModule>(object, "Eager");
    Create("Updater").AddComponent<Testing::Recorder>();
    // Drops whatever building the scene has logged, so the first comparison covers just the first
    // frame.
    calls.Clear();

    // The Input phase runs after the first-frame steps and before the updates.
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Updater.OnFirstFrame", "Eager.Activate", "Eager.Process", "Updater.OnUpdate",
                                     "Updater.OnLateUpdate"}));
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Eager.Process", "Updater.OnUpdate", "Updater.OnLateUpdate"}));

    // When no module asks, the first live supported one runs.
    eager.wantsActivation = false;
    // Now neither Shy nor Eager asks. The fallback passes over "Unsupported", although it was
    // added first, and takes Shy. The old module is deactivated before the new one is activated,
    // and the new one processes in the same frame.
    Step();
    EXPECT_EQ(calls.Take(),
              (Strings{"Eager.Deactivate", "Shy.Activate", "Shy.Process", "Updater.OnUpdate", "Updater.OnLateUpdate"}));

    // Disabling the active module deactivates it at once; the next one takes over in the next frame.
    shy.SetEnabled(false);
    // No Step lies between the disabling and this check, which proves that the deactivation
    // happens inside SetEnabled.
    EXPECT_EQ(calls.Take(), (Strings{"Shy.Deactivate"}));
    EXPECT_FALSE(shy.IsActiveModule());
    Step();
    // Eager still does not ask for activation. It wins through the fallback, being the one
    // supported module left enabled.
    EXPECT_EQ(calls.Take(), (Strings{"Eager.Activate", "Eager.Process", "Updater.OnUpdate", "Updater.OnLateUpdate"}));
    EXPECT_TRUE(eager.IsActiveModule());
}

TEST_F(EventSystemTest, TheCurrentEventSystemIsTheFirstLiveOneAndDisablingItDeactivatesItsModule)
{
    EXPECT_EQ(EventSystem::Current(), nullptr);
    TestModule& one = MakeEventSystem("One");
    TestModule& two = MakeEventSystem("Two");
    EXPECT_EQ(EventSystem::Current(), one.GetEventSystem());
    Step();
    // Nothing from Two appears: a system that is not the current one neither activates nor
    // processes its module.
    EXPECT_EQ(calls.Take(), (Strings{"One.Activate", "One.Process"}));

    one.GetEventSystem()->SetEnabled(false);
    EXPECT_EQ(calls.Take(), (Strings{"One.Deactivate"}));
    EXPECT_EQ(EventSystem::Current(), two.GetEventSystem());
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Two.Activate", "Two.Process"}));

    // A destroyed module is deactivated by its disabled step, before its memory goes.
    Destroy(two.GetSceneObject());
    Step();
    // Destroy takes effect late in the frame, so the module still processes once before it is
    // deactivated. With One disabled and Two gone, no current system remains.
    EXPECT_EQ(calls.Take(), (Strings{"Two.Process", "Two.Deactivate"}));
    EXPECT_EQ(EventSystem::Current(), nullptr);
    Step();
    EXPECT_TRUE(calls.Take().empty());
}

TEST_F(EventSystemTest, AModuleThatThrowsIsLoggedWithItsContextAndProcessesAgainNextFrame)
{
    TestModule& module = MakeEventSystem();
    module.onProcess = [](TestModule&) { throw InvalidOperationException("broken"); };
    Step(2);
    // There is a single Activate for two Process entries: the exception costs the module neither
    // its activation nor its next frame.
    EXPECT_EQ(calls.Take(), (Strings{"Events.Activate", "Events.Process", "Events.Process"}));
    ASSERT_EQ(log.Errors(),
              (Strings{"Engine::InvalidOperationException: broken", "Engine::InvalidOperationException: broken"}));
    EXPECT_EQ(log.Lines()[0].Context, &module);
}

TEST_F(EventSystemTest, RaycastAllAsksEveryLiveRaycasterAndSortsNearestFirstKeepingTheirOrderOnTies)
{
    SceneObject& a = Create("A");
    SceneObject& b = Create("B");
    SceneObject& c = Create("C");
    SceneObject& d = Create("D");
    SceneObject& e = Create("E");
    auto& first = Create("First").AddComponent<ScriptedRaycaster>();
    first.hits = {{&a, 5}, {&b, 2}};
    auto& second = Create("Second").AddComponent<ScriptedRaycaster>();
    second.hits = {{&c, 2}, {&d, 1}};
    auto& off = Create("Off").AddComponent<ScriptedRaycaster>();
    off.hits = {{&e, 0}};
    off.SetEnabled(false);
    SceneObject& systemObject = Create("Events");
    EventSystem& system = systemObject.AddComponent<EventSystem>();

    PointerEventData pointer;
    pointer.position = Vector2(3, 4);
    // Starts with three blank entries on purpose. The four names expected below come out only if
    // RaycastAll discards the old content first.
    std::vector<RaycastResult> results(3);
    system.RaycastAll(pointer, results);

    Strings order;
    for (const RaycastResult& result : results)
        order.push_back(result.sceneObject->Name() + "@" + result.module->Name());
    // D at 1 leads and A at 5 ends the list. B and C tie at 2, and B stays ahead because its
    // raycaster was created first, which takes a stable sort. E at 0 would lead if its raycaster
    // were not disabled.
    EXPECT_EQ(order, (Strings{"D@Second", "B@First", "C@Second", "A@First"}));
    EXPECT_EQ(results[0].screenPosition, Vector2(3, 4));

    // The first result whose object is still there.
    DestroyImmediate(d);
    // The entry for D is still first in the list, but its reference no longer resolves, so the
    // search moves on to B. An empty list gives an invalid result instead of failing.
    EXPECT_EQ(BaseInputModule::FindFirstRaycast(results).sceneObject.Get(), &b);
    EXPECT_FALSE(BaseInputModule::FindFirstRaycast({}).IsValid());
}

TEST_F(EventSystemTest, EnterAndExitFollowTheNearestCommonAncestor)
{
    SceneObject& root = Create("Root");
    SceneObject& a = Create("A", &root.GetTransform());
    SceneObject& a1 = Create("A1", &a.GetTransform());
    SceneObject& b = Create("B", &root.GetTransform());
    SceneObject& other = Create("Other");
    // Has no Hover, so it shows that an object can be tracked as hovered without any event being
    // sent to it.
    SceneObject& plain = Create("Plain", &root.GetTransform()); // handles nothing
    for (SceneObject* object : {&root, &a, &a1, &b, &other})
        object->AddComponent<Hover>();
    TestModule& module = MakeEventSystem();
    PointerEventData pointer;

    // One pointer move: the new target, the events it should cause, and the hovered list it should
    // leave, both in exact order.
    struct Move
    {
        SceneObject* to;
        Strings events;
        Strings hovered;
    };
    // The steps share one pointer, so each starts from the state the previous one left. Going from
    // A1 to B, the common ancestor is Root: A1 and A exit, B enters and Root hears nothing. The
    // hovered list keeps the order of entry, so after A1 is left and entered again it stands
    // behind A and Root. Other shares no ancestor with Plain, so Root exits too, and a null target
    // empties the list.
    const std::vector<Move> moves = {
        {&a1, {"A1.Enter", "A.Enter", "Root.Enter"}, {"A1", "A", "Root"}},
        {&a1, {}, {"A1", "A", "Root"}},
        {&a, {"A1.Exit"}, {"A", "Root"}},
        {&a1, {"A1.Enter"}, {"A", "Root", "A1"}},
        {&b, {"A1.Exit", "A.Exit", "B.Enter"}, {"Root", "B"}},
        {&plain, {"B.Exit"}, {"Root", "Plain"}},
        {&other, {"Root.Exit", "Other.Enter"}, {"Other"}},
        {nullptr, {"Other.Exit"}, {}},
    };
    for (const Move& move : moves)
    {
        SCOPED_TRACE(move.to != nullptr ? move.to->Name() : "nothing");
        module.HandlePointerExitAndEnter(pointer, move.to);
        EXPECT_EQ(calls.Take(), move.events);
        EXPECT_EQ(Names(pointer.hovered), move.hovered);
        EXPECT_EQ(pointer.enterTarget.Get(), move.to);
    }
}

TEST_F(EventSystemTest, AClearedOrLostEnterTargetIsEnteredFreshlyAndEveryEnterGetsItsExit)
{
    struct Case
    {
        const char* name;
        bool destroyTarget;
        const char* moveTo;
        Strings events;
    };
    // Without a valid enter target there is no common ancestor to stop at, so all that is still
    // hovered exits, Root included, and the new chain is entered from scratch. In the last case A1
    // is gone and cannot hear its exit, yet A and Root still get theirs.
    const std::vector<Case> cases = {
        {"cleared, same target", false, "A1", {"A1.Exit", "A.Exit", "Root.Exit", "A1.Enter", "A.Enter", "Root.Enter"}},
        {"cleared, other target", false, "B", {"A1.Exit", "A.Exit", "Root.Exit", "B.Enter", "Root.Enter"}},
        {"destroyed target", true, "B", {"A.Exit", "Root.Exit", "B.Enter", "Root.Enter"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SceneObject& root = Create("Root");
        SceneObject& a = Create("A", &root.GetTransform());
        SceneObject& a1 = Create("A1", &a.GetTransform());
        SceneObject& b = Create("B", &root.GetTransform());
        for (SceneObject* object : {&root, &a, &a1, &b})
            object->AddComponent<Hover>();
        TestModule& module = MakeEventSystem();
        PointerEventData pointer;
        module.HandlePointerExitAndEnter(pointer, &a1);
        calls.Clear();

        if (test.destroyTarget)
            DestroyImmediate(a1);
        else
            pointer.enterTarget.Reset(); // what a switch does when it is disabled under the pointer
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        module.HandlePointerExitAndEnter(pointer, test.moveTo == std::string("A1") ? &a1 : &b);
        EXPECT_EQ(calls.Take(), test.events);
        // The next case builds objects with the same names, so this one's tree and event system
        // are removed first.
        DestroyImmediate(root);
        DestroyImmediate(module.GetSceneObject());
    }
}

TEST_F(EventSystemTest, OnlyLiveComponentsReceiveAndAFailingHandlerDoesNotStopTheOthers)
{
    SceneObject& target = Create("Target");
    Hover& thrower = Add<Hover>(target, "Thrower");
    thrower.action = [] { throw std::runtime_error("handler failed"); };
    Hover& disabler = Add<Hover>(target, "Disabler");
    Hover& victim = Add<Hover>(target, "Victim");
    disabler.action = [&victim] { victim.SetEnabled(false); };
    Add<Hover>(target, "Off").SetEnabled(false);
    Add<Clicks>(target, "Clicks");

    // Delivery follows the order in which the components were added. Thrower logs and throws,
    // Disabler logs and disables Victim, and Victim is then skipped, so whether a component is
    // live is checked just before its own call and not once at the start. The result is true even
    // though a handler failed.
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerEnterHandler>(&target, nullptr));
    EXPECT_EQ(calls.Take(), (Strings{"Thrower.Enter", "Disabler.Enter"}));
    ASSERT_EQ(log.Errors(), (Strings{"std::runtime_error: handler failed"}));
    // The error is tied to the component that threw, not to the object that received the event.
    EXPECT_EQ(log.Lines()[0].Context, &thrower);

    SceneObject& inactive = Create("Inactive");
    inactive.AddComponent<Clicks>();
    inactive.SetActive(false);
    // False means that nothing handled the event. An inactive object and a null target both give
    // that answer, without logging an error.
    EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(&inactive, nullptr));
    EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(nullptr, nullptr));
    EXPECT_TRUE(calls.Take().empty());
}

TEST_F(EventSystemTest, HierarchyDeliveryGoesToTheFirstAncestorThatHandlesTheEvent)
{
    SceneObject& root = Create("Root");
    SceneObject& middle = Create("Middle", &root.GetTransform());
    SceneObject& leaf = Create("Leaf", &middle.GetTransform());
    root.AddComponent<Clicks>();
    middle.AddComponent<Presses>();
    Clicks& offClicks = middle.AddComponent<Clicks>();
    offClicks.SetEnabled(false);

    // The search starts at Leaf, which handles nothing, and passes over Middle because its Clicks
    // is disabled. The return value is the object that took the event.
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(&leaf, nullptr), &root);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerDownHandler>(&leaf), &middle);
    // The search goes upwards only, so the handler on Middle, a child of Root, is not found from
    // Root.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerDownHandler>(&root), nullptr);
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(nullptr, nullptr), nullptr);
    // Middle.Down is absent because GetEventHandler merely looks the handler up and does not call
    // it.
    EXPECT_EQ(calls.Take(), (Strings{"Root.Click"}));
}

TEST_F(EventSystemTest, SelectionTellsOldAndNewAndDeactivationClearsItWithExitsForEveryPointer)
{
    SceneObject& x = Create("X");
    SceneObject& y = Create("Y");
    SceneObject& yChild = Create("YChild", &y.GetTransform());
    x.AddComponent<Selection>();
    Selection& ySelection = y.AddComponent<Selection>();
    y.AddComponent<Hover>();
    TestModule& module = MakeEventSystem();
    EventSystem& system = *module.GetEventSystem();

    system.SetSelected(&x);
    system.SetSelected(&x);
    system.SetSelected(&y);
    // Selecting X a second time sends nothing. On the change to Y, the old object is told before
    // the new one.
    EXPECT_EQ(calls.Take(), (Strings{"X.Select", "X.Deselect", "Y.Select"}));
    EXPECT_EQ(system.CurrentSelected(), &y);

    // Selecting from inside a selection is refused.
    ySelection.action = [&system, &x] { system.SetSelected(&x); };
    // Clearing the selection sends Deselect to Y, whose action then tries to select X while this
    // call is still running. The inner call is logged and ignored, and the outer one still
    // completes, leaving nothing selected.
    system.SetSelected(nullptr);
    EXPECT_EQ(log.Errors(), (Strings{"Attempting to select X while already selecting an object."}));
    EXPECT_EQ(system.CurrentSelected(), nullptr);
    // Otherwise selecting Y again would run the action and log another refusal.
    ySelection.action = nullptr;
    system.SetSelected(&y);
    calls.Clear();

    // Over a child of the selection the selection stays; over something else it is cleared.
    module.DeselectIfSelectionChanged(&yChild, nullptr);
    EXPECT_EQ(system.CurrentSelected(), &y);

    Step(); // activates the module
    // Creates the record for pointer 7. The module gives up that record when it is disabled below,
    // so the reference must not be used after that.
    PointerEventData& pointer = *module.GetPointerData(7, true).data;
    module.HandlePointerExitAndEnter(pointer, &y);
    calls.Clear();
    module.SetEnabled(false);
    // The exit for pointer 7 comes before the deselect. Both follow the module's own entry because
    // its override logs first and then calls the base.
    EXPECT_EQ(calls.Take(), (Strings{"Events.Deactivate", "Y.Exit", "Y.Deselect"}));
    EXPECT_EQ(module.GetPointerData(7, false).data, nullptr);
    EXPECT_EQ(system.CurrentSelected(), nullptr);

    system.SetSelected(&y);
    // X lies outside Y's hierarchy, so the selection is dropped. The module is disabled by now,
    // but a direct call still works.
    module.DeselectIfSelectionChanged(&x, nullptr);
    EXPECT_EQ(system.CurrentSelected(), nullptr);
}

TEST_F(EventSystemTest, PointerRecordsAreKeptByIdUntilRemoved)
{
    TestModule& module = MakeEventSystem();
    // With false as the second argument a lookup does not create a record; it returns null for an
    // unknown id.
    EXPECT_EQ(module.GetPointerData(3, false).data, nullptr);
    const PointerLookup made = module.GetPointerData(3, true);
    ASSERT_NE(made.data, nullptr);
    EXPECT_TRUE(made.created);
    EXPECT_EQ(made.data->pointerId, 3);
    // Adds a record under another id, so the next check also shows that the address of record 3
    // stays the same when the collection grows.
    module.GetPointerData(PointerInputModule::MouseLeftId, true);
    const PointerLookup again = module.GetPointerData(3, true);
    EXPECT_EQ(again.data, made.data);
    EXPECT_FALSE(again.created);
    module.RemovePointerData(3);
    EXPECT_EQ(module.GetPointerData(3, false).data, nullptr);
}

TEST_F(EventSystemTest, HandlerInterfacesAreKnownToTheTypeRegistry)
{
    const TypeRegistry& registry = TypeRegistry::Instance();
    // Types are registered under "HostkitEngine.", which differs from the C++ namespace Engine, so
    // lookups by name need the registered prefix.
    ASSERT_NE(registry.Find("HostkitEngine.IPointerClickHandler"), nullptr);
    EXPECT_TRUE(IPointerClickHandler::StaticType().IsSubclassOf(IEventSystemHandler::StaticType()));
    // Button is known as an event handler through the interfaces it implements, since
    // IPointerClickHandler itself derives from IEventSystemHandler.
    EXPECT_TRUE(IEventSystemHandler::StaticType().IsAssignableFrom(Button::StaticType()));
    EXPECT_TRUE(IPointerClickHandler::StaticType().IsAssignableFrom(Button::StaticType()));
    EXPECT_FALSE(IPointerEnterHandler::StaticType().IsAssignableFrom(Button::StaticType()));
    // Compares addresses: the registry has to hand out the very type object that StaticType
    // returns, not an equal copy.
    EXPECT_EQ(registry.Find("HostkitEngine.EventSystem"), &EventSystem::StaticType());
    EXPECT_EQ(registry.Find("HostkitEngine.PhysicsRaycaster"), &PhysicsRaycaster::StaticType());
}

class PhysicsRaycasterTest : public EventSystemTest
{
protected:
    // The base step runs first because it sets the call log and registers the event types. Stereo
    // is switched off so that pointer positions are measured in pixels of the flat screen.
    void SetUp() override
    {
        EventSystemTest::SetUp();
        RegisterPhysicsTypes();
        world.GetHeadset().SetStereoEnabled(false);
    }

    // The collider keeps its default size, one unit along each axis, so a box centred at z = 5 has
    // its near face at 4.5.
    BoxCollider& Box(std::string name, Vector3 position)
    {
        SceneObject& object = Create(std::move(name));
        object.GetTransform().SetPosition(position);
        return object.AddComponent<BoxCollider>();
    }

    static Strings Hits(const std::vector<RaycastResult>& results)
    {
        Strings hits;
        char distance[32];
        for (const RaycastResult& result : results)
        {
            std::snprintf(distance, sizeof distance, "@%.2f", result.distance);
            hits.push_back(result.sceneObject->Name() + distance);
        }
        return hits;
    }
};

TEST_F(PhysicsRaycasterTest, CastsTheCameraRayThroughThePointerNearestFirstUpToTheFarPlane)
{
    SceneObject& cameraObject = Create("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    PhysicsRaycaster& raycaster = cameraObject.AddComponent<PhysicsRaycaster>();
    // The boxes are added farthest first, so creation order cannot pass for sorting. Aside spans x
    // from 2.5 to 3.5 and misses the central ray, Off is disabled, and the near face of Beyond at
    // 1004.5 lies past the default far plane. Right, at x = 8, is hit only once the camera turns.
    Box("Far", Vector3(0, 0, 10));
    Box("Near", Vector3(0, 0, 5));
    Box("Aside", Vector3(3, 0, 5));
    Box("Off", Vector3(0, 0, 7)).SetEnabled(false);
    Box("Beyond", Vector3(0, 0, 1005));
    Box("Right", Vector3(8, 0, 0));
    EventSystem& system = Create("Events").AddComponent<EventSystem>();

    PointerEventData pointer;
    pointer.position = Vector2(960, 540); // the middle of the 1920 x 1080 screen
    std::vector<RaycastResult> results;
    system.RaycastAll(pointer, results);
    EXPECT_EQ(Hits(results), (Strings{"Near@4.50", "Far@9.50"}));
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0].module.Get(), &raycaster);
    EXPECT_LT(Vector3::Distance(results[0].worldPosition, Vector3(0, 0, 4.5f)), 1e-4f);
    // The normal points back along the ray, towards the camera, because the near face was hit.
    EXPECT_LT(Vector3::Distance(results[0].worldNormal, Vector3(0, 0, -1)), 1e-4f);

    // The far plane bounds the cast; turning the camera turns the ray.
    camera.SetFarClip(2000);
    cameraObject.GetTransform().SetEulerAngles(Vector3(0, 90, 0));
    system.RaycastAll(pointer, results);
    // A yaw of 90 degrees turns the ray from +z to +x, where the face of Right lies at 8 - 0.5 =
    // 7.5. The earlier hits are gone although the same list is passed again.
    EXPECT_EQ(Hits(results), (Strings{"Right@7.50"}));

    // With stereo on, the eye texture's middle is the view's middle; a raycaster without a camera of
    // its own uses the main camera.
    cameraObject.GetTransform().SetEulerAngles(Vector3(0, 0, 0));
    world.GetHeadset().SetStereoEnabled(true);
    raycaster.SetEnabled(false);
    Create("Elsewhere").AddComponent<PhysicsRaycaster>();
    pointer.position = Vector2(720, 800);
    system.RaycastAll(pointer, results);
    // The far plane is still at 2000 from the step above, so Beyond now counts. Each hit appears
    // once because the camera's own raycaster was disabled before the second one was added.
    EXPECT_EQ(Hits(results), (Strings{"Near@4.50", "Far@9.50", "Beyond@1004.50"}));
}

TEST_F(PhysicsRaycasterTest, AModuleThatCastsAndMovesEntersWhatItLooksAtAndLeavesIt)
{
    SceneObject& cameraObject = Create("Camera");
    cameraObject.AddComponent<Camera>();
    cameraObject.AddComponent<PhysicsRaycaster>();
    BoxCollider& box = Box("Box", Vector3(0, 0, 5));
    box.GetSceneObject().AddComponent<Hover>();
    TestModule& module = MakeEventSystem();
    std::vector<RaycastResult> results;
    // The list is captured by reference and filled during Step, so it has to live as long as
    // frames are run.
    module.onProcess = [&results](TestModule& self)
    {
        // The first frame creates the record and the second finds the same one. It carries the
        // entered object across frames, without which there would be nothing to exit.
        PointerEventData& pointer = *self.GetPointerData(1, true).data;
        pointer.position = Vector2(960, 540);
        self.GetEventSystem()->RaycastAll(pointer, results);
        // Has to be set before ProcessMove, which takes the new target from it. When the ray hits
        // nothing the result is invalid, and the move then leaves the old target.
        pointer.currentRaycast = BaseInputModule::FindFirstRaycast(results);
        self.ProcessMove(pointer);
    };

    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Events.Activate", "Events.Process", "Box.Enter"}));
    // The box now spans y from 4.5 to 5.5, clear of the ray along z, so the next frame's cast
    // finds nothing and the box gets its exit.
    box.GetTransform().SetPosition(Vector3(0, 5, 5));
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Events.Process", "Box.Exit"}));
}

} // namespace
