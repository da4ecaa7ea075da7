/*
 * Drives a node that waits until the scene load manager has loaded a scene, from entry with Play,
 * through frames run with Frame, to the arrival at the next node. Each test calls Start first and
 * then enters the node. Loaded and activated are separate states here: IsSceneLoaded tells the
 * first, while SceneMade tells whether the scene's content has come into being. The refusal cases
 * move on during Play itself, whereas a real wait ends in a later frame step.
 */
#include "StateNodeFixture.h"

#include "story/nodes/WaitForSceneLoadNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::WaitForSceneLoadNode;

namespace
{

class WaitForSceneLoadNodeTest : public StateNodeFixture
{
protected:
    WaitForSceneLoadNode& WaitNode(const char* guid, bool activate)
    {
        auto& node = MakeNode<WaitForSceneLoadNode>("WaitLoad");
        node.SetScene(guid);
        node.SetActivateIfLoaded(activate);
        return node;
    }
};

// The parameter is the node's activate flag, so the same wait runs once with it and once without.
class WaitForSceneLoadActivation : public WaitForSceneLoadNodeTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(WaitForSceneLoadActivation, MovesOnInTheFrameTheSceneHasLoadedAndActivatesItOnlyWhenAsked)
{
    const bool activate = GetParam();
    Start();
    // Entered before the manager's first frame, as a story that starts with the scene does.
    Play(WaitNode(CaveGuid, activate));
    EXPECT_FALSE(Arrived());

    int loadedAt = -1;
    int arrivedAt = -1;
    // The limit of 200 frames turns a load that never finishes into a failed assertion instead of
    // an endless loop.
    for (int frame = 0; frame < 200 && arrivedAt < 0; ++frame)
    {
        Frame();
        if (loadedAt < 0 && sceneLoads->IsSceneLoaded("Cave"))
            loadedAt = frame;
        if (Arrived())
            arrivedAt = frame;
    }
    ASSERT_GE(loadedAt, 0);
    // Held at 0.9 counts as loaded: the node does not wait for the activation. Loads progress after
    // the frame steps, so the node sees it at the next one.
    EXPECT_EQ(arrivedAt, loadedAt + 1);
    // Ten more frames leave time for an activation that was asked for, and show that the scene
    // stays held when it was not.
    Frame(10);
    EXPECT_EQ(SceneMade("Cave"), activate);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(ActivateIfLoaded, WaitForSceneLoadActivation, ::testing::Bool());

TEST_F(WaitForSceneLoadNodeTest, ASceneAlreadyLoadedMovesOnAtTheFirstFrameStepAndActivatesAFrameLater)
{
    Start();
    // Brings Forest to the loaded but not activated state before any node asks for it.
    for (int frame = 0; frame < 200 && !sceneLoads->IsSceneLoaded("Forest"); ++frame)
        Frame();
    ASSERT_TRUE(sceneLoads->IsSceneLoaded("Forest"));
    ASSERT_FALSE(SceneMade("Forest"));

    Play(WaitNode(ForestGuid, true));
    EXPECT_FALSE(Arrived()) << "not inside Enter";
    Frame();
    EXPECT_TRUE(Arrived());
    EXPECT_FALSE(SceneMade("Forest")) << "the loader sees the flag in this frame and allows activation in the next";
    Frame(2);
    EXPECT_TRUE(SceneMade("Forest"));
}

// One way to enter the node without a scene to wait for, with the exact errors expected, in order.
struct NothingToWaitFor
{
    const char* name;
    const char* guid;
    bool withManager;
    Strings errors;
};

class WaitForSceneLoadRefusal : public WaitForSceneLoadNodeTest, public ::testing::WithParamInterface<NothingToWaitFor>
{
};

TEST_P(WaitForSceneLoadRefusal, ReportsAndMovesOnAtOnce)
{
    Start({.sceneLoads = GetParam().withManager});
    // Drops whatever Start logged, so the comparison covers only what entering the node reports.
    log.Clear();
    Play(WaitNode(GetParam().guid, true));
    EXPECT_EQ(log.Errors(), GetParam().errors);
    EXPECT_TRUE(Arrived());
}

// A GUID missing from the index and an empty one each log two errors, first the scene lookup's and
// then the node's. Without a manager the GUID still resolves to the name 'Cave', so only the node
// reports.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitForSceneLoadRefusal,
    ::testing::Values(
        NothingToWaitFor{
            "UnknownGuid",
            "5d0000000000000000000000000000ff",
            true,
            {"[Tarn.Corvale.Scenes.AdditiveLoad]: Cannot find Scene with path "
             "<guid:5d0000000000000000000000000000ff not found in index>",
             NodeError("The Scene GUID '5d0000000000000000000000000000ff' names no Scene; not waiting for it.")}},
        NothingToWaitFor{"EmptyGuid",
                         "",
                         true,
                         {"[Tarn.Corvale.Scenes.AdditiveLoad]: Cannot find Scene with path <null or empty guid>",
                          NodeError("The Scene GUID '' names no Scene; not waiting for it.")}},
        NothingToWaitFor{
            "NoManager",
            "5d000000000000000000000000000002",
            false,
            {NodeError("No AsyncSceneLoadManager on the application; not waiting for the Scene 'Cave'.")}}),
    [](const ::testing::TestParamInfo<NothingToWaitFor>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WaitForSceneLoadNodeTest, ASceneTheManagerDoesNotManageIsReportedOnceTheManagerHasStarted)
{
    Start();
    // Indexed, so it has a name, but no loader of the manager names it.
    Play(WaitNode(DuskGuid, true));
    EXPECT_TRUE(log.Errors().empty()) << "the manager has not registered its scenes yet";
    // The manager registers its scenes in its first frame, and only then can it tell that Dusk is
    // not among them.
    Frame();
    EXPECT_EQ(log.Errors(), Strings{"[Tarn.Corvale.Scenes.AsyncSceneLoadManager]: The Scene 'Dusk' to be flagged for "
                                    "activation is not managed by the AsyncSceneLoadManager."});
    Frame(30);
    EXPECT_FALSE(Arrived()) << "a named scene is waited for";
}

TEST_F(WaitForSceneLoadNodeTest, AManagerDestroyedWhileWaitingIsReportedAndTheStoryMovesOn)
{
    Start();
    Play(WaitNode(CaveGuid, false));
    Frame();
    // Takes the whole object that holds the manager; it goes at the end of the first frame, and
    // the node notices in the second.
    Engine::Destroy(sceneLoads->GetSceneObject());
    Frame(2);
    EXPECT_EQ(log.Errors(),
              Strings{NodeError("The AsyncSceneLoadManager is gone; no longer waiting for the Scene 'Cave'.")});
    EXPECT_TRUE(Arrived());
}

TEST_F(WaitForSceneLoadNodeTest, ANodeLeftByOtherMeansStopsWaiting)
{
    Start();
    auto& node = WaitNode(CaveGuid, false);
    Play(node);
    node.SetNextNode(nullptr);
    node.Exit();
    // Runs until the scene has loaded and then one frame more, because a waiting node moves on in
    // the frame step after the load.
    for (int frame = 0; frame < 200 && !sceneLoads->IsSceneLoaded("Cave"); ++frame)
        Frame();
    Frame();
    EXPECT_FALSE(Arrived());
}

TEST_F(WaitForSceneLoadNodeTest, SummaryNamesTheSceneAndWhetherItActivatesItself)
{
    Start();
    // The GUID goes in, but the summary shows the scene's name.
    EXPECT_EQ(WaitNode(ForestGuid, true).ToViewString(), "'Forest' will auto activate");
    EXPECT_EQ(WaitNode(CaveGuid, false).ToViewString(), "'Cave' requires activation");
}

} // namespace
