/*
 * Plays CanBindNode and EvalVRDevice with a recording child on each output and checks two separate
 * things: which child is entered, and which boolean it is handed. The two usually agree, but a
 * hardwired branch picks the child without changing the value. Index 0 of the children stands for
 * false and index 1 for true, and the lookahead checks rely on that order. The recording children
 * write to the fixture's call log through a static pointer, so they may be entered only while a
 * fixture is alive. The last test leaves out Start() so that there is no application root to read
 * from.
 */
#include "StateNodeFixture.h"

#include "platform/world/Reflect.h"
#include "story/graph/ContentValidation.h"
#include "story/nodes/CanBindNode.h"
#include "story/nodes/EvalVRDevice.h"

#include <optional>
#include <unordered_set>

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::BranchBoolNode;
using Tarn::Corvale::Vignette::Data::CanBindNode;
using Tarn::Corvale::Vignette::Data::EvalVRDevice;
using VRDevice = CorvaleAppData::VRDevice;

namespace
{

// Records "<name>.Enter(<value>)" with the boolean it was handed ("none" for anything else), and
// answers for itself when looked ahead for.
class BranchTarget : public VignetteNode
{
    TARN_OBJECT(BranchTarget, VignetteNode, "Testing.StateNodes.BranchTarget")

public:
    // Set by the fixture's constructor and put back to null by its destructor. Enter dereferences
    // it without a check.
    static inline Testing::CallLog* Calls = nullptr;

    OutputRule GetOutputRule() const override { return OutputRule::Passthrough(); }
    bool TakesTime() const override { return true; }
    void Enter(const std::any& input) override
    {
        // The pointer form of any_cast gives null instead of throwing when the input is empty or
        // holds another type, and that becomes "none". A true handed to the node named False is
        // logged as "False.Enter(true)".
        const bool* value = std::any_cast<bool>(&input);
        Calls->Add(Name() + ".Enter(" + (value == nullptr ? "none" : *value ? "true" : "false") + ")");
    }
    // Says yes whatever type is asked for, so the target itself never makes a lookahead fail.
    bool SupportsLookaheadFor(const Engine::TypeInfo&) const override { return true; }
    // The any holds exactly a BranchTarget pointer. A cast to a base class pointer would not match
    // it.
    std::any LookaheadFor(const Engine::TypeInfo&) override { return this; }
};

TARN_DEFINE_TYPE(BranchTarget) {}

class BranchBoolNodeTest : public StateNodeFixture
{
protected:
    BranchBoolNodeTest()
    {
        // A new fixture is built for each test, so this runs repeatedly in one process for the
        // same type.
        Engine::TypeRegistry::Instance().Register<BranchTarget>();
        BranchTarget::Calls = &calls;
    }
    ~BranchBoolNodeTest() override { BranchTarget::Calls = nullptr; }

    // Gives `branch` the outputs "False" and "True".
    template <class Branch> Branch& WithOutputs(Branch& branch)
    {
        // The order is the contract: a false result takes index 0 and a true result index 1.
        // Swapping them would break the index checks further down.
        branch.Children = {&MakeNode<BranchTarget>("False"), &MakeNode<BranchTarget>("True")};
        return branch;
    }
    CanBindNode& CanBind(Binder binder)
    {
        auto& node = WithOutputs(MakeNode<CanBindNode>("CanBind"));
        node.SetBinder(std::move(binder));
        return node;
    }
};

TEST_F(BranchBoolNodeTest, CanBindTakesTheTrueOutputOnlyForAPlayedEntityAndHandsOnTheResult)
{
    Start();
    Actor("Gate");
    struct Case
    {
        const char* name;
        Binder binder;
        const char* expected;
    };
    for (const Case& c : {Case{"played", BinderOf("Gate"), "True.Enter(true)"},
                          Case{"not played", UnplayedBinder(), "False.Enter(false)"}})
    {
        SCOPED_TRACE(c.name);
        calls.Clear();
        Play(CanBind(c.binder));
        EXPECT_EQ(calls.Take(), Strings{c.expected});
    }
    EXPECT_TRUE(log.Errors().empty()) << "testing a binding never raises";
}

TEST_F(BranchBoolNodeTest, EvalVRDeviceComparesWithTheConfiguredDevice)
{
    Start();
    struct Case
    {
        VRDevice configured;
        VRDevice compared;
        const char* expected;
    };
    // Only equality counts. In the last row the application is configured as Unset and compared
    // with GearVR, which is an ordinary mismatch and raises no special case.
    for (const Case& c : {Case{VRDevice::GearVR, VRDevice::GearVR, "True.Enter(true)"},
                          Case{VRDevice::GearVR, VRDevice::Cardboard, "False.Enter(false)"},
                          Case{VRDevice::Video360, VRDevice::Video360, "True.Enter(true)"},
                          Case{VRDevice::Unset, VRDevice::GearVR, "False.Enter(false)"}})
    {
        SCOPED_TRACE(Engine::EnumName(c.configured) + " / " + Engine::EnumName(c.compared));
        // The configured device belongs to the application, not the node, so it must be set before
        // the node is played. Each row overwrites the value left by the previous one.
        CorvaleApp::App()->Data()->SetDevice(c.configured);
        auto& node = WithOutputs(MakeNode<EvalVRDevice>("Device"));
        node.SetDevice(c.compared);
        calls.Clear();
        Play(node);
        EXPECT_EQ(calls.Take(), Strings{c.expected});
        EXPECT_EQ(node.ToViewString(), Engine::EnumName(c.compared));
    }
}

TEST_F(BranchBoolNodeTest, AHardwiredBranchTakesItsOutputButHandsOnTheEvaluatedResult)
{
    Start();
    Actor("Gate");
    struct Case
    {
        int hardwired;
        Binder binder;
        const char* expected;
    };
    // Each row forces the output opposite to the result. "Gate" can be bound, so the result is
    // true, yet output 0 is entered and the log reads "False.Enter(true)".
    for (const Case& c :
         {Case{0, BinderOf("Gate"), "False.Enter(true)"}, Case{1, UnplayedBinder(), "True.Enter(false)"}})
    {
        SCOPED_TRACE(c.expected);
        CanBindNode& node = CanBind(c.binder);
        node.overrideOutput = c.hardwired;
        calls.Clear();
        Play(node);
        EXPECT_EQ(calls.Take(), Strings{c.expected});
        EXPECT_EQ(node.Lookahead<BranchTarget>(), node.Children[static_cast<std::size_t>(c.hardwired)].Get())
            << "looking ahead follows the hardwired output too";
    }
}

TEST_F(BranchBoolNodeTest, LookingAheadFollowsTheOutputTheConditionChooses)
{
    Start();
    Actor("Gate");
    CanBindNode& played = CanBind(BinderOf("Gate"));
    CanBindNode& unplayed = CanBind(UnplayedBinder());
    EXPECT_TRUE(played.SupportsLookahead<BranchTarget>());
    EXPECT_EQ(played.Lookahead<BranchTarget>(), played.Children[1].Get());
    EXPECT_EQ(unplayed.Lookahead<BranchTarget>(), unplayed.Children[0].Get());

    // A branch whose False output ends the graph reaches the target on one path only.
    played.Children[0] = &MakeNode<CanBindNode>("Dead end");
    // The replacement node has no children, so the False path stops without a target while the
    // True path still reaches one. That mix is what makes the validation fail.
    Tarn::Plotweaver::Graph::ContentValidation validation;
    std::unordered_set<const VignetteNode*> visited;
    EXPECT_FALSE(played.ValidateLookahead<BranchTarget>(validation, visited, true));
    // Has to stop the test here, because back() on an empty list is undefined.
    ASSERT_FALSE(validation.validations.empty());
    EXPECT_EQ(validation.validations.back().message, "Some children BranchTarget Lookahead terminate, but not all");
}

TEST_F(BranchBoolNodeTest, AnEstimateIsMadeOncePerPlay)
{
    Start();
    CanBindNode& node = CanBind(UnplayedBinder());
    EXPECT_FALSE(node.MadeEstimate());
    node.MakeEstimate();
    EXPECT_TRUE(node.MadeEstimate());
    Play(node);
    EXPECT_FALSE(node.MadeEstimate()) << "a new play forgets the estimate of the last";
}

TEST_F(BranchBoolNodeTest, WithoutAnApplicationRootEvalVRDeviceReportsAndTakesTheFalseOutput)
{
    auto& node = WithOutputs(MakeNode<EvalVRDevice>("Device"));
    // Unset is the telling value to compare with: if a missing application counted as an Unset
    // device, the two would be equal and the True output would be taken.
    node.SetDevice(VRDevice::Unset);
    Play(node);
    EXPECT_EQ(log.Errors(), Strings{NodeError("No CorvaleApp to read the VR device from; Device (ID:1) takes the "
                                              "False output.")});
    EXPECT_EQ(calls.Take(), Strings{"False.Enter(false)"});
}

} // namespace
