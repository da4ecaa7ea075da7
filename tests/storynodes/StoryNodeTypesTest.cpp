/*
 * Checks that sequence, vignette and tween nodes come out of a saved story with the settings
 * stored in it, and that their summaries read correctly both when filled in and when empty. The
 * first test loads an asset from a test project, gathers the connected nodes and finds each one by
 * its ID before casting it to the expected type. The second builds its nodes directly and so shows
 * the text that default settings give.
 */
#include "StoryNodeFixture.h"

#include "platform/assets/Project.h"
#include "story/graph/NodeMenuAttribute.h"
#include "story/nodes/PlayMultiSequenceNode.h"
#include "story/nodes/PlaySequenceNode.h"
#include "story/nodes/PlayVignetteNode.h"
#include "story/nodes/SetTweenProgressNode.h"
#include "story/nodes/StopSequenceNode.h"
#include "story/nodes/WaitForSequencePlayerNode.h"
#include "story/nodes/WaitForTweenNode.h"

#include <filesystem>

using namespace StoryNodeTests;
using namespace Tarn::Corvale::Vignette::Data;
using Tarn::Plotweaver::VignetteData::NodeHelpAttribute;
using Tarn::Plotweaver::VignetteData::NodeMenuAttribute;

namespace
{

class StoryNodeTypesTest : public StoryNodeFixture
{
};

TEST_F(StoryNodeTypesTest, NodesLoadFromAStoryFileAndSummariseTheirSettings)
{
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "nodes-basic");
    ASSERT_NE(project, nullptr);
    auto* story = dynamic_cast<VignetteGraph*>(project->Assets().LoadAtPath("Assets/Resources/Story/Nodes.asset"));
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_TRUE(log.Errors().empty());
    // Runs before the lookup below, which searches allNodes.
    story->CollectConnectedNodes();
    // Returns null for an unknown ID, and dynamic_cast passes null through, so the one ASSERT_NE
    // after each cast covers both a missing node and a node of another type.
    auto node = [&](int id) -> VignetteNode*
    {
        for (const auto& entry : story->allNodes)
            if (entry.Get()->NodeID == id)
                return entry.Get();
        return nullptr;
    };

    auto* play = dynamic_cast<PlaySequenceNode*>(node(1));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetComponentBind(), Binder::ComponentBind::AddIfMissing);
    EXPECT_TRUE(play->AwaitCompletion()); // not stored: the default
    EXPECT_EQ(play->ToViewString(), "Entity : Stage -> Lit\nSeq. : Intro\nWait : True\nLoop: True");

    auto* multi = dynamic_cast<PlayMultiSequenceNode*>(node(2));
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(multi->Sequences().size(), 2u);
    EXPECT_FLOAT_EQ(multi->Sequences()[0].PreGap, 0.5f);
    EXPECT_FLOAT_EQ(multi->Sequences()[0].PostGap, 1.0f);
    EXPECT_FLOAT_EQ(multi->Sequences()[1].PreGap, 0.0f);
    EXPECT_EQ(multi->GetComponentBind(), Binder::ComponentBind::Add);
    // The second entry has no sequence, yet it keeps its index and shows up as <null> instead of
    // being skipped.
    EXPECT_EQ(multi->ToViewString(), "Entity : Stage\nSeqs: 0 Intro\n1 <null>\nLoop: False");

    auto* stop = dynamic_cast<StopSequenceNode*>(node(3));
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->ToViewString(), "Entity : <null>\nSeq. : <null>");

    auto* waitPlayer = dynamic_cast<WaitForSequencePlayerNode*>(node(4));
    ASSERT_NE(waitPlayer, nullptr);
    EXPECT_EQ(waitPlayer->GetBinder().ToString(), "Entity : Stage");

    auto* side = dynamic_cast<PlayVignetteNode*>(node(5));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->ToViewString(), "Entity : Stage\nVig. : Side\nWait : False");

    auto* waitTweens = dynamic_cast<WaitForTweenNode*>(node(6));
    ASSERT_NE(waitTweens, nullptr);
    EXPECT_EQ(waitTweens->GetBinder().ToString(), "Entity : Stage");

    auto* setTweens = dynamic_cast<SetTweenProgressNode*>(node(7));
    ASSERT_NE(setTweens, nullptr);
    EXPECT_TRUE(setTweens->GetUnsetTrigger()); // not stored: the default
    // The last two words appear because the flag is on; with the flag off the text stops at the
    // space after the number, as the next test shows.
    EXPECT_EQ(setTweens->ToViewString(), "Entity : Stage\nTo : 0.25 Unset Trigger");
}

TEST_F(StoryNodeTypesTest, SummariesOfEmptySettings)
{
    PlayMultiSequenceNode multi;
    SetTweenProgressNode set;
    // The flag is on by default, so it has to be cleared to get the summary without its suffix.
    set.SetUnsetTrigger(false);
    PlayVignetteNode vignette;
    EXPECT_EQ(multi.ToViewString(), "Entity : <null>\nSeqs: <none>\nLoop: False");
    EXPECT_EQ(set.ToViewString(), "Entity : <null>\nTo : 0 ");
    // Wait is True on a fresh node, so the False of the loaded node 5 above can't be a default
    // left in place.
    EXPECT_EQ(vignette.ToViewString(), "Entity : <null>\nVig. : <null>\nWait : True");
}

} // namespace
