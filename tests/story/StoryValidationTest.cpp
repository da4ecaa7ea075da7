/*
 * Runs the project-wide story validation on a test project and compares the whole report: counts,
 * worst severity and the list of findings. It covers the case where a nested graph is reached both
 * through its own file and through the node that plays it.
 */
#include "story/graph/StoryValidation.h"
#include "story/graph/StoryGraphTypes.h"

#include "support/LogCapture.h"

#include "platform/assets/Project.h"

#include <gtest/gtest.h>

namespace
{

using Tarn::Plotweaver::Graph::MessageTypes;
using Tarn::Plotweaver::Graph::StoryFinding;

TEST(StoryValidationTest, EveryGraphsNodesAreCheckedAndEachFindingIsListedOnceWithItsGraphAndNode)
{
    Testing::LogCapture log;
    Tarn::Plotweaver::RegisterStoryGraphTypes();
    auto project = Engine::Project::Open(CORVALE_TEST_DATA "/story-validate");
    ASSERT_NE(project, nullptr);

    const auto report = Tarn::Plotweaver::Graph::ValidateStories(project->Assets());
    EXPECT_EQ(report.Graphs, 2);
    // The findings name three nodes. The fourth is the one that plays Inner, which has no finding
    // of its own.
    EXPECT_EQ(report.Nodes, 4);
    EXPECT_EQ(report.Worst, MessageTypes::Error);

    // Flattened to text so that one comparison checks order as well as content. Findings are
    // grouped by graph and then by node, not sorted by severity: Main's warning comes before its
    // errors.
    std::vector<std::string> seen;
    for (const StoryFinding& finding : report.Findings)
        seen.push_back(Engine::EnumName(finding.Severity) + " | " + finding.Graph + " | " + finding.Node + " | " +
                       finding.Message);
    // Inner's blank message is reached through the subgraph node and through its own file: once.
    EXPECT_EQ(
        seen,
        (std::vector<std::string>{
            "Error | Assets/Story/Inner.asset | Blank (ID:1) | Node Blank (ID:1) has null entries in the child list.",
            "Warning | Assets/Story/Inner.asset | Blank (ID:1) | LogNode Blank (ID:1) has an empty message.",
            "Warning | Assets/Story/Main.asset | Quiet (ID:1) | LogNode Quiet (ID:1) has an empty message.",
            "Error | Assets/Story/Main.asset | Nowhere (ID:2) | Node Nowhere (ID:2) has an invalid child count.",
            "Error | Assets/Story/Main.asset | Nowhere (ID:2) | (ID:2) No sub graph attached.",
        }));
}

} // namespace
