/*
 * Plays story graphs on a ScriptPlayer and checks the exact order of what happens. StepNode writes
 * its calls to one shared log, and the listeners added by AddPlayer write to the same log, so a
 * single list shows nodes and player hooks interleaved. Story builds a chain of such nodes, and
 * each test picks the node that waits or ends the graph. Play runs through nodes until one waits;
 * after that each Step updates the waiting node. The last test repeats this with a player and
 * graphs loaded from a stored project.
 */
#include "support/SceneFixture.h"

#include "app/AppTypes.h"
#include "app/ScriptPlayer.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/math/Random.h"
#include "platform/world/Reflect.h"
#include "platform/world/Scene.h"
#include "story/graph/JumpNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace
{
using Strings = std::vector<std::string>;
}
using Tarn::Corvale::Vignette::ScriptPlayer;
using Tarn::Plotweaver::Nodes::JumpNode;
using Tarn::Plotweaver::VignetteData::OutputRule;
using Tarn::Plotweaver::VignetteData::VignetteGraph;
using Tarn::Plotweaver::VignetteData::VignetteNode;

namespace AppTests
{

// Records its calls as "<name>.<call>"; moves on inside Enter, or waits, or ends the graph.
class StepNode : public VignetteNode
{
    TARN_OBJECT(StepNode, VignetteNode, "Testing.App.StepNode")

public:
    // Wait leaves the node current, so it gets an Update each frame until something moves it on.
    // Skip and End act before Enter returns.
    enum class OnEnter
    {
        Wait,
        Skip,
        End,
    };
    // Shared by all nodes, which have no link to the fixture. While it is null, Record does
    // nothing.
    static inline Testing::CallLog* Calls = nullptr;

    // Skipping is the default, so a test sets just the node where the chain should stop.
    OnEnter onEnter = OnEnter::Skip;
    std::function<void(StepNode&)> onUpdate;

    OutputRule GetOutputRule() const override { return OutputRule::Passthrough(); }
    void OnGraphStarted(VignetteGraph& playing) override
    {
        // The base class still gets the call; the override adds nothing but the log entry.
        VignetteNode::OnGraphStarted(playing);
        Record("OnGraphStarted");
    }
    void OnGraphEnded() override
    {
        VignetteNode::OnGraphEnded();
        Record("OnGraphEnded");
    }
    void Enter(const std::any&) override
    {
        // Logged before moving on, so the entry stands ahead of whatever Skip or EndVignette sets
        // off.
        Record("Enter");
        if (onEnter == OnEnter::Skip)
            Skip();
        else if (onEnter == OnEnter::End)
            EndVignette();
    }
    std::any Exit() override
    {
        Record("Exit");
        return {};
    }
    void Update() override
    {
        // Logged before the callback for the same reason: a callback that ends the graph leaves
        // "B.Update" ahead of "A.OnGraphEnded".
        Record("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    // Lets a callback or a test move a waiting node on from outside.
    void Next() { Skip(); }

private:
    void Record(const std::string& call) const
    {
        if (Calls != nullptr)
            Calls->Add(Name() + "." + call);
    }
};

TARN_DEFINE_TYPE(StepNode) {}

// A graph of StepNodes named by the letters of `names`, IDs from 1, each leading to the next.
class Story
{
public:
    Story(std::string name, const std::string& names) : graph_(std::make_unique<VignetteGraph>())
    {
        graph_->SetName(std::move(name));
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            auto node = std::make_unique<StepNode>();
            node->SetName(std::string(1, names[i]));
            // IDs are the index plus one: "ABCD" gives A the ID 1 and D the ID 4.
            node->NodeID = static_cast<int>(i) + 1;
            // The new node is not in the list yet, so back() is still the one before it. The last
            // node ends up without a child, which makes moving on from it end the graph.
            if (!nodes_.empty())
                nodes_.back()->Children.emplace_back(node.get());
            nodes_.push_back(std::move(node));
        }
        if (!nodes_.empty())
            graph_->Entry = nodes_.front().get();
    }
    VignetteGraph& Graph() { return *graph_; }
    StepNode& operator[](std::size_t index) { return *nodes_[index]; }
    StepNode& Last() { return *nodes_.back(); }

private:
    // The Story owns the graph and its nodes. Declared in a test body, it is gone before the
    // fixture with its world and players.
    std::unique_ptr<VignetteGraph> graph_;
    std::vector<std::unique_ptr<StepNode>> nodes_;
};

} // namespace AppTests

namespace
{

using AppTests::StepNode;
using AppTests::Story;

class ScriptPlayerTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        Tarn::Corvale::RegisterAppTypes();
        StepNode::Calls = &calls;
    }
    void TearDown() override
    {
        // The pointer is static and would otherwise outlive the fixture's log it points to.
        StepNode::Calls = nullptr;
        // Drops scripted random values, so a test that left some unused does not feed them to the
        // next one.
        Engine::Random::ClearScript();
    }

    // A player on a new object; records its hooks as "Started(<graph>)" and "Ended(<graph>)".
    ScriptPlayer& AddPlayer(VignetteGraph* defaultGraph = nullptr)
    {
        // Creating the player does not start the default graph; that waits for the first frame.
        // The graph and both listeners set below are therefore in place in time.
        auto& player = Create("Player").AddComponent<ScriptPlayer>();
        player.SetDefaultGraph(defaultGraph);
        player.Started().AddListener([this](VignetteGraph* graph) { calls.Add("Started(" + graph->Name() + ")"); });
        player.Ended().AddListener([this](VignetteGraph* graph) { calls.Add("Ended(" + graph->Name() + ")"); });
        return player;
    }

    static constexpr const char* Prefix = "[Tarn.Corvale.Vignette.ScriptPlayer]: ";
};

TEST_F(ScriptPlayerTest, AChainThatEndsAtOncePlaysWhollyInsidePlay)
{
    Story story("Chain", "ABCD");
    story.Last().onEnter = StepNode::OnEnter::End;
    ScriptPlayer& player = AddPlayer();

    player.Play(&story.Graph());

    // Every node hears of the start before the Started hook and before A is entered. At the end,
    // the news goes to all four nodes first, then the current node D exits, and Ended comes last.
    EXPECT_EQ(calls.Take(),
              (Strings{"A.OnGraphStarted", "B.OnGraphStarted", "C.OnGraphStarted", "D.OnGraphStarted", "Started(Chain)",
                       "A.Enter", "A.Exit", "B.Enter", "B.Exit", "C.Enter", "C.Exit", "D.Enter", "A.OnGraphEnded",
                       "B.OnGraphEnded", "C.OnGraphEnded", "D.OnGraphEnded", "D.Exit", "Ended(Chain)"}));
    // The visited IDs stay readable after the end, while the current node is reset to -1.
    EXPECT_EQ(story.Graph().VisitedNodes, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(story.Graph().CurrentNode, -1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.Enabled());
}

TEST_F(ScriptPlayerTest, PlaysItsDefaultGraphFromTheFirstFrameAndStepsTheCurrentNode)
{
    Story story("Default", "AB");
    story.Last().onEnter = StepNode::OnEnter::Wait;
    int updates = 0;
    story.Last().onUpdate = [&updates](StepNode& node)
    {
        // B has no child, so moving on in its third update ends the graph.
        if (++updates == 3)
            node.Next();
    };
    ScriptPlayer& player = AddPlayer(&story.Graph());
    EXPECT_TRUE(calls.Entries().empty());

    Step();
    // Started listeners run before the entry is entered; the node is stepped in the same frame.
    EXPECT_EQ(calls.Take(), (Strings{"A.OnGraphStarted", "B.OnGraphStarted", "Started(Default)", "A.Enter", "A.Exit",
                                     "B.Enter", "B.Update"}));
    EXPECT_EQ(player.GetCurrentNode(), &story.Last());
    // The first frame already gave update 1. Of these four frames the first two give updates 2 and
    // 3, and the third update ends the graph. The last two add nothing, because the player has
    // disabled itself.
    Step(4);

    EXPECT_EQ(calls.Take(),
              (Strings{"B.Update", "B.Update", "A.OnGraphEnded", "B.OnGraphEnded", "B.Exit", "Ended(Default)"}));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.Enabled());
}

TEST_F(ScriptPlayerTest, RefusesASecondGraphWhilePlaying)
{
    Story first("First", "A");
    first[0].onEnter = StepNode::OnEnter::Wait;
    Story second("Second", "X");
    ScriptPlayer& player = AddPlayer();
    player.Play(&first.Graph());
    calls.Clear();

    player.Play(&second.Graph());

    // A refusal leaves the running graph as it was, and the refused graph's nodes do not even get
    // OnGraphStarted.
    EXPECT_EQ(log.Errors(), Strings{std::string(Prefix) + "Graph First still Playing"});
    EXPECT_EQ(log.Lines().back().Context, &player);
    EXPECT_TRUE(calls.Entries().empty());
    EXPECT_EQ(player.GetGraph(), &first.Graph());
    EXPECT_EQ(player.GetCurrentNode(), &first[0]);
}

TEST_F(ScriptPlayerTest, ReportsMissingGraphs)
{
    ScriptPlayer& player = AddPlayer();
    player.PlayDefault();
    player.Play(nullptr);
    Story gone("Gone", "A");
    // The Story still holds the graph's memory, so the pointer passed below is not null. The
    // player has to recognize a destroyed graph and report it just like a null one.
    Engine::DestroyImmediate(gone.Graph());
    player.Play(&gone.Graph());

    EXPECT_EQ(log.Errors(), (Strings{std::string(Prefix) + "No DefaultGraph specified for Play",
                                     std::string(Prefix) + "No Graph specified for Play",
                                     std::string(Prefix) + "No Graph specified for Play"}));
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.Context, &player);
    EXPECT_TRUE(calls.Entries().empty());
}

TEST_F(ScriptPlayerTest, ADisabledPlayerEnablesItselfForAGraphAndItsDeferredFirstFrameFindsItPlaying)
{
    Story byDefault("Default", "A");
    Story given("Given", "X");
    given[0].onEnter = StepNode::OnEnter::Wait;
    ScriptPlayer& player = AddPlayer(&byDefault.Graph());
    // Disabled before its first frame, the player keeps that first-frame step pending, and the
    // default graph does not start.
    player.SetEnabled(false);
    Step();
    EXPECT_TRUE(calls.Entries().empty());

    player.Play(&given.Graph());
    EXPECT_TRUE(player.Enabled());
    // The pending step runs now and tries to play the default graph. It is refused because Given
    // is playing, which accounts for the error, and X still gets its update in the same frame.
    Step();

    EXPECT_EQ(log.Errors(), Strings{std::string(Prefix) + "Graph Given still Playing"});
    EXPECT_EQ(player.GetGraph(), &given.Graph());
    EXPECT_TRUE(calls.Contains("X.Update"));
}

TEST_F(ScriptPlayerTest, AnIdleOrOrphanedPlayerDisablesItselfWithoutEndingAnything)
{
    ScriptPlayer& idle = AddPlayer();
    Step();
    EXPECT_FALSE(idle.Enabled());

    Story story("Story", "AB");
    story.Last().onEnter = StepNode::OnEnter::Wait;
    ScriptPlayer& player = AddPlayer();
    player.Play(&story.Graph());
    calls.Clear();
    // Destroys the node the player is waiting on while the graph itself lives on. With no current
    // node left, the player switches itself off instead of treating this as an end.
    Engine::DestroyImmediate(story.Last());
    Step();

    EXPECT_FALSE(player.Enabled());
    EXPECT_TRUE(calls.Entries().empty()) << "no Update, no end, no Ended hook";
}

TEST_F(ScriptPlayerTest, ALoopOfNodesThatNeverWaitEndsTheGraphWithAnError)
{
    VignetteGraph graph;
    graph.SetName("Loop");
    // JumpNodes move on without waiting and do not write to the call log, so only the player's own
    // hooks appear in it.
    JumpNode a;
    a.SetName("A");
    a.NodeID = 1;
    JumpNode b;
    b.SetName("B");
    b.NodeID = 2;
    a.Children.emplace_back(&b);
    b.Children.emplace_back(&a);
    graph.Entry = &a;
    ScriptPlayer& player = AddPlayer();

    player.Play(&graph);

    // A takes the odd places in the walk and B the even ones. Number 1000001 would be A, the node
    // named in the message.
    EXPECT_EQ(log.Errors(), Strings{std::string(Prefix) +
                                    "Graph Loop stopped before entering A (ID:1): more than 1000000 nodes moved on "
                                    "inside one another without waiting (a loop of nodes that never wait?)"});
    // Stopping on the limit still raises Ended, so listeners see a finished graph.
    EXPECT_EQ(calls.Take(), (Strings{"Started(Loop)", "Ended(Loop)"}));
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ScriptPlayerTest, EndedListenersSeeTheGraphStillPlaying)
{
    Story first("First", "A");
    first[0].onEnter = StepNode::OnEnter::End;
    Story next("Next", "X");
    next[0].onEnter = StepNode::OnEnter::Wait;
    ScriptPlayer& player = AddPlayer();
    player.Ended().AddListener(
        [&](VignetteGraph* graph)
        {
            // Ended is also raised for Next, so the listener has to react to First alone.
            if (graph == &first.Graph())
                player.Play(&next.Graph());
        });

    player.Play(&first.Graph());
    // The player still counts as playing while its Ended listeners run, so Play is refused here
    // and nothing is running afterwards.
    EXPECT_EQ(log.Errors(), Strings{std::string(Prefix) + "Graph First still Playing"});
    EXPECT_FALSE(player.IsPlaying());

    // StartVignette skips the check: the graph it starts from a listener keeps playing.
    player.Ended().AddListener(
        [&](VignetteGraph* graph)
        {
            if (graph == &first.Graph())
                player.StartVignette(next.Graph());
        });
    // Both listeners are attached for this run: Play is refused as before, and StartVignette takes
    // effect. Finishing First must then neither clear nor disable what the listener started.
    player.Play(&first.Graph());
    EXPECT_EQ(player.GetGraph(), &next.Graph());
    EXPECT_EQ(player.GetCurrentNode(), &next[0]);
    EXPECT_TRUE(player.Enabled());
    // X has no child, so moving on ends the graph at once, without a frame in between.
    next[0].Next();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ScriptPlayerTest, AStoredPlayerLoadsIdleAndPlaysTheSameWalkEachTime)
{
    // tests/data/story-basic: the scene stores Graph and CurrentNode as if saved mid-play (they are not
    // read), and an authored Ended listener that plays Inner on the disabled Epilogue player.
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "story-basic");
    ASSERT_NE(project, nullptr);
    Engine::Scene* scene = Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->RootCount(), 2);
    auto* player = scene->GetRootObjects()[0]->GetComponent<ScriptPlayer>();
    auto* epilogue = scene->GetRootObjects()[1]->GetComponent<ScriptPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(epilogue, nullptr);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetCurrentNode(), nullptr);

    // Fixed draws make the random choices in the story repeatable. The same values are set again
    // before the second play.
    Engine::Random::ScriptValues({0.0f, 0.5f});
    // One frame is enough for the whole story and for Inner on the second player, as neither
    // waits.
    Step();
    // Both results are copied, because the log is cleared and the graph's visited list is written
    // anew by the second play.
    const Strings lines = log.Infos();
    const std::vector<int> walk = player->GetDefaultGraph()->VisitedNodes;
    EXPECT_EQ(lines, (Strings{"hello", "went right"}));
    EXPECT_FALSE(player->IsPlaying());
    ASSERT_EQ(epilogue->GetGraph(), nullptr);
    auto* inner = dynamic_cast<VignetteGraph*>(project->Assets().LoadAtPath("Assets/Resources/Story/Inner.asset"));
    EXPECT_EQ(inner->VisitedNodes, (std::vector<int>{1, 3})) << "the Epilogue played Inner to its left outlet";

    log.Clear();
    Engine::Random::ScriptValues({0.0f, 0.5f});
    player->PlayDefault();
    EXPECT_EQ(log.Infos(), lines);
    EXPECT_EQ(player->GetDefaultGraph()->VisitedNodes, walk);
}

} // namespace
