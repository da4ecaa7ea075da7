/*
 * Plays an ActivateSceneNode against the scene load manager in three situations: scene loaded and
 * held back, scene still loading, and scene unknown. In each one the story must move on at once,
 * whatever becomes of the request. Start has to come first, and Frame then lets the background
 * loads advance, so the number of frames before Play decides which situation a test is in.
 */
#include "StateNodeFixture.h"

#include "story/nodes/ActivateSceneNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::ActivateSceneNode;

namespace
{

class ActivateSceneNodeTest : public StateNodeFixture
{
protected:
    ActivateSceneNode& ActivateNode(const char* guid)
    {
        auto& node = MakeNode<ActivateSceneNode>("Activate");
        node.SetScene(guid);
        return node;
    }
    void FramesUntilLoaded(const char* name)
    {
        // The limit of 200 frames turns a load that never finishes into a failed assertion instead
        // of an endless loop.
        for (int frame = 0; frame < 200 && !sceneLoads->IsSceneLoaded(name); ++frame)
            Frame();
        ASSERT_TRUE(sceneLoads->IsSceneLoaded(name));
    }
};

TEST_F(ActivateSceneNodeTest, ActivatesASceneHeldAfterItsBackgroundLoad)
{
    Start();
    FramesUntilLoaded("Forest");
    // Extra frames after loading, to show that a finished load alone does not make the scene.
    Frame(5);
    ASSERT_FALSE(SceneMade("Forest")) << "held back until the story asks";

    Play(ActivateNode(ForestGuid));
    EXPECT_TRUE(Arrived());
    Frame(3);
    EXPECT_TRUE(SceneMade("Forest"));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}

TEST_F(ActivateSceneNodeTest, ASceneStillLoadingIsNotActivatedAndTheStoryMovesOn)
{
    Start();
    Frame(); // the manager has registered its scenes and loads Forest first
    Play(ActivateNode(CaveGuid));
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(log.Warnings(), Strings{"[Tarn.Corvale.Scenes.AsyncSceneLoadManager]: The Scene 'Cave' was flagged for "
                                      "activation but has not finished loading."});
    // The request came too early. Even once Cave has loaded and ten more frames have passed, it
    // must not take effect.
    FramesUntilLoaded("Cave");
    Frame(10);
    EXPECT_FALSE(SceneMade("Cave")) << "the dropped request stays dropped";
}

TEST_F(ActivateSceneNodeTest, AnUnknownSceneIsRefusedAndTheStoryMovesOn)
{
    Start();
    Play(ActivateNode(UnknownGuid));
    // Two errors in this order: the lookup of the GUID fails first, then the manager refuses the
    // name that came out of it.
    EXPECT_EQ(log.Errors(),
              (Strings{UnknownSceneError, "[Tarn.Corvale.Scenes.AsyncSceneLoadManager]: The Scene '' was flagged for "
                                          "activation but is not managed by the AsyncSceneLoadManager."}));
    EXPECT_TRUE(Arrived());
}

TEST_F(ActivateSceneNodeTest, SummaryNamesTheScene)
{
    Start();
    EXPECT_EQ(ActivateNode(CaveGuid).ToViewString(), "Activate 'Cave'");
}

} // namespace
