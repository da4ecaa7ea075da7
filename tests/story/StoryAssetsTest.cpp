/*
 * Loads a story project from disk and checks the graphs that come back, how they play and what
 * validation says about them. SetUp opens the project and keeps its Main graph, which reaches the
 * Inner graph through a subgraph node. The tests then compare node identity, logged lines, visited
 * IDs and validation messages. Log capture and scripted random values are shared by the steps of a
 * test, so they are reset between plays.
 */
#include "StoryTestNodes.h"

#include "support/LogCapture.h"

#include "platform/assets/Project.h"
#include "platform/math/Random.h"
#include "story/graph/JumpNode.h"
#include "story/graph/RandomChoiceNode.h"
#include "story/graph/SubgraphNode.h"
#include "story/graph/VignettePlayer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace StoryTests;
using Strings = std::vector<std::string>;
using Tarn::Plotweaver::Graph::MessageTypes;
using Tarn::Plotweaver::Nodes::JumpNode;
using Tarn::Plotweaver::Nodes::RandomChoiceNode;
using Tarn::Plotweaver::Nodes::SubgraphNode;

namespace
{

// tests/data/story-basic: Main = Hello (log) -> Pick (subgraph of Inner) -> [Left, Right] (logs) ->
// Join (jump, unconnected); Inner = Coin (random) -> [ToRight (Order 2), ToLeft (Order 1), ToRight].
class StoryAssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Done before any asset is loaded, since the tests rely on nodes coming back as their
        // concrete types.
        RegisterTypes();
        project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "story-basic");
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests may
        // use project and main without checking them again.
        ASSERT_NE(project, nullptr);
        main = dynamic_cast<VignetteGraph*>(project->Assets().LoadAtPath("Assets/Resources/Story/Main.asset"));
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override { Engine::Random::ClearScript(); }

    VignetteNode& Node(VignetteGraph& graph, int id)
    {
        // Searches by ID, not by position in the list. An unknown ID throws, which fails the test,
        // as there is no node to return a reference to.
        for (const auto& node : graph.allNodes)
            if (node.Get()->NodeID == id)
                return *node.Get();
        throw std::out_of_range("no node " + std::to_string(id));
    }

    // Declared before project so that it captures from before the project opens until after it is
    // destroyed.
    Testing::LogCapture log;
    std::unique_ptr<Engine::Project> project;
    VignetteGraph* main = nullptr;
};

TEST_F(StoryAssetsTest, AGraphAndItsNodesLoadFromOneFile)
{
    // Covers the loading of Main already done in SetUp.
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_EQ(main->Name(), "Main");
    EXPECT_EQ(main->SaveFormatVersion, 1);
    EXPECT_EQ(main->VignettePath, "Assets/Resources/Story/Main.asset");
    ASSERT_EQ(main->allNodes.size(), 5u);
    // Compares addresses: the entry has to be the same object as the one in the node list, not a
    // second copy.
    EXPECT_EQ(main->Entry.Get(), &Node(*main, 1));

    auto* pick = dynamic_cast<SubgraphNode*>(&Node(*main, 2));
    ASSERT_NE(pick, nullptr);
    auto* inner = dynamic_cast<VignetteGraph*>(project->Assets().LoadAtPath("Assets/Resources/Story/Inner.asset"));
    EXPECT_EQ(pick->Graph.Get(), inner) << "one instance per asset";
    // The stored output count was stale; loading refreshed it from the nested graph's outlets.
    EXPECT_EQ(pick->GetOutputRule().Value(), 2);
    ASSERT_EQ(pick->Outlets().size(), 2u);
    // ToLeft has Order 1 and ToRight has Order 2, so ToLeft comes first although Coin links to
    // ToRight first.
    EXPECT_EQ(pick->Outlets()[0].Get()->Name(), "ToLeft");

    auto* coin = dynamic_cast<RandomChoiceNode*>(inner->Entry.Get());
    ASSERT_NE(coin, nullptr);
    ASSERT_EQ(coin->Children.size(), 3u);
    EXPECT_EQ(coin->Children[0], coin->Children[2]) << "duplicate outputs stay";
    auto* join = dynamic_cast<JumpNode*>(&Node(*main, 5));
    ASSERT_NE(join, nullptr);
    ASSERT_EQ(join->Children.size(), 1u);
    EXPECT_FALSE(join->Children[0].IsSet()) << "an unconnected output stays an empty entry";
}

TEST_F(StoryAssetsTest, ALoadedStoryPlaysThroughItsSubgraph)
{
    struct Case
    {
        float draw;
        Strings lines;
        std::vector<int> visited;
    };
    // Draw 0.0 takes Coin's child 0, ToRight, which is Pick's output 1 and leads to node 4. Draw
    // 0.5 gives 1.5 and so child 1, ToLeft, which is output 0 and leads to node 3. The visited IDs
    // are those of Main alone; Inner's nodes do not appear among them.
    const Case cases[] = {{0.0f, {"hello", "went right"}, {1, 2, 4, 5}}, {0.5f, {"hello", "went left"}, {1, 2, 3, 5}}};
    Tarn::Plotweaver::Runtime::VignettePlayer player;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.draw);
        // The same player and graph are used for both cases, so lines left from the first play
        // would spoil the second comparison.
        log.Clear();
        Engine::Random::ScriptValues({c.draw});

        player.StartVignette(*main);

        EXPECT_EQ(log.Infos(), c.lines);
        EXPECT_EQ(main->VisitedNodes, c.visited);
        EXPECT_FALSE(player.IsPlaying()) << "the unconnected output of Join ends the graph";
    }
}

TEST_F(StoryAssetsTest, EveryNodeOfEveryGraphCanBeValidatedWithItsGraph)
{
    // What a project check does: every graph asset, every node, each item with its graph and node. A
    // subgraph node appends the checks of its nested graph, so Inner's item comes again through Pick.
    Strings report;
    for (const std::string& path : project->Assets().AllAssetPaths())
    {
        // Assets of other kinds give null here and are skipped.
        auto* graph = dynamic_cast<VignetteGraph*>(project->Assets().LoadAtPath(path));
        if (graph == nullptr)
            continue;
        for (const auto& node : graph->GetAllNodes())
            for (const auto& item : node.Get()->Validate().validations)
            {
                // The owner is looked up from the item's context, not from the graph being walked.
                // That is why the item reached through Pick is reported under Inner and not under
                // Main.
                const auto* owner = project->Assets().MainObjectOf(*item.context.Get());
                report.push_back(Engine::EnumName(item.severity) + " " + owner->Name() + " " +
                                 item.context.Get()->ToString() + ": " + item.message);
            }
    }
    // Order counts here. Inner is walked first and gives the first line, then Main gives the
    // second through Pick and the third from Join.
    EXPECT_EQ(report, (Strings{
                          "Warning Inner ToLeft (ID:3): (ID:3) Outlet has no name",
                          "Warning Inner ToLeft (ID:3): (ID:3) Outlet has no name",
                          "Error Main Join (ID:5): Node Join (ID:5) has null entries in the child list.",
                      }));
}

} // namespace
