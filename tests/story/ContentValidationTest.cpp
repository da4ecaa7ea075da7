/*
 * Checks the list of messages that node validation fills: how items are added, merged, counted and
 * written to the log, and which messages the flow nodes put in it. The first two tests fill a
 * ContentValidation by hand; the last sets up faulty and sound nodes and compares what Validate()
 * returns for each.
 */
#include "StoryTestNodes.h"

#include "support/LogCapture.h"

#include "story/graph/ContentValidation.h"
#include "story/graph/JumpNode.h"
#include "story/graph/LogNode.h"
#include "story/graph/OutletNode.h"
#include "story/graph/SubgraphNode.h"

#include <gtest/gtest.h>

using namespace StoryTests;
using Strings = std::vector<std::string>;
using Tarn::Plotweaver::Graph::ContentValidation;
using Tarn::Plotweaver::Graph::MessageTypes;
using Tarn::Plotweaver::Nodes::JumpNode;
using Tarn::Plotweaver::Nodes::LogNode;
using Tarn::Plotweaver::Nodes::OutletNode;
using Tarn::Plotweaver::Nodes::SubgraphNode;

namespace
{

TEST(ContentValidationTest, KeepsItemsInOrderWithTheHighestSeverity)
{
    Story story;
    ProbeNode& node = story.Add("Node", 3);
    ContentValidation first;
    // Debug is the lowest severity and also the value of an empty list, so maxSeverity alone does
    // not tell an empty list from one that holds only debug items.
    EXPECT_EQ(first.maxSeverity, MessageTypes::Debug);
    EXPECT_TRUE(first.GetValidationCounts().empty());
    first.Warning(&node, "{0} is odd at {1}", &node, 2.5f);
    first.Info(nullptr, "no arguments");

    ContentValidation second;
    second.Error(&node, "bad");
    second.Debug(nullptr, "detail");
    // Appends the other list behind the first, so its error lands at index 2, and raises the
    // maximum from Warning to Error. The Debug item after that error does not lower it.
    first.Add(second);

    ASSERT_EQ(first.validations.size(), 4u);
    EXPECT_EQ(first.validations[0].message, "Node (ID:3) is odd at 2.5");
    EXPECT_EQ(first.validations[0].context.Get(), &node);
    EXPECT_EQ(first.validations[2].severity, MessageTypes::Error);
    EXPECT_EQ(first.maxSeverity, MessageTypes::Error);
    EXPECT_EQ(
        first.GetValidationCounts(),
        (std::map<MessageTypes, int>{
            {MessageTypes::Debug, 1}, {MessageTypes::Info, 1}, {MessageTypes::Warning, 1}, {MessageTypes::Error, 1}}));
    first.Clear();
    EXPECT_TRUE(first.validations.empty());
    EXPECT_EQ(first.maxSeverity, MessageTypes::Debug);
}

TEST(ContentValidationTest, WritesEachItemToTheLogAtItsLevelThenACount)
{
    Testing::LogCapture log;
    Story story;
    ProbeNode& node = story.Add("Node", 1);
    ContentValidation validation;
    // An empty list writes nothing, not even the count line.
    validation.OutputToDebugLog();
    EXPECT_TRUE(log.Lines().empty());

    validation.Debug(&node, "d");
    validation.Error(&node, "e");
    validation.Warning(nullptr, "w");
    validation.Info(nullptr, "i");
    validation.OutputToDebugLog();

    // Four items and the count line. Debug and info items both come out as infos, as does the
    // count, which is written last.
    ASSERT_EQ(log.Lines().size(), 5u);
    EXPECT_EQ(log.Infos(), (Strings{"d", "i", "Validation Count: 4 Max: Error"}));
    EXPECT_EQ(log.Errors(), Strings{"e"});
    EXPECT_EQ(log.Warnings(), Strings{"w"});
    EXPECT_EQ(log.Lines()[1].Context, &node);
}

TEST(ContentValidationTest, FlowNodesReportTheirAuthoringErrors)
{
    Story story;
    Story nested("Nested");
    struct Case
    {
        const char* name;
        VignetteNode* node;
        Strings messages;
        MessageTypes worst;
    };
    auto& log = story.Add<LogNode>("Say", 1);
    auto& jump = story.Add<JumpNode>("Hop", 2);
    auto& outlet = story.Add<OutletNode>("Exit", 3);
    auto& subgraph = story.Add<SubgraphNode>("Sub", 4);
    auto& fine = story.Add<LogNode>("Fine", 5);
    fine.Message = "hello";
    auto& nestedLog = nested.Add<LogNode>("Inner", 1);
    nested.Graph().Entry = &nestedLog;
    auto& named = story.Add<OutletNode>("Named", 6);
    named.OutletName = "Left";
    // The same node twice still counts as two children. The null child given to the jump keeps its
    // count at one, so the jump gets the message about null entries and not the one about the
    // count.
    Story::Link(log, {&fine, &fine});
    Story::Link(jump, {nullptr});
    Story::Link(outlet, {&fine});
    auto& wrapper = story.Add<SubgraphNode>("Wrapper", 7);
    // Validating the wrapper reports the nested graph's messages as its own. An empty message
    // alone is a Warning, so in the first case it is the extra child that makes the worst severity
    // an Error.
    wrapper.Graph = &nested.Graph();
    const Case cases[] = {
        {"log node",
         &log,
         {"Node Say (ID:1) has an invalid child count.", "LogNode Say (ID:1) has an empty message."},
         MessageTypes::Error},
        {"jump node", &jump, {"Node Hop (ID:2) has null entries in the child list."}, MessageTypes::Error},
        {"outlet node",
         &outlet,
         {"Node Exit (ID:3) has an invalid child count.", "(ID:3) Outlet has no name"},
         MessageTypes::Error},
        {"subgraph node without graph", &subgraph, {"(ID:4) No sub graph attached."}, MessageTypes::Error},
        {"subgraph node with graph", &wrapper, {"LogNode Inner (ID:1) has an empty message."}, MessageTypes::Warning},
        {"named outlet", &named, {}, MessageTypes::Debug},
        {"log node with message", &fine, {}, MessageTypes::Debug},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ContentValidation validation = c.node->Validate();
        Strings messages;
        for (const auto& item : validation.validations)
            messages.push_back(item.message);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(validation.maxSeverity, c.worst);
    }
}

} // namespace
