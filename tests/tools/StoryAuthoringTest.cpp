// A story authored through the story editor's GUI events only (the menu, new nodes, a connection,
// a field typed into the inspector, Save) plays with the run time as `corvale play` plays it; undoing
// every edit and saving again leaves the graph's file exactly as it was.

#include "support/StoryEditorFixture.h"

#include "PlayCommand.h"

#include "platform/assets/SceneFile.h"
#include "platform/world/World.h"
#include "story/graph/LogNode.h"

namespace
{

constexpr std::string_view AuthoredGraph = R"({
  "guid": "5d000000000000000000000000000001",
  "type": "Tarn.Plotweaver.VignetteData.VignetteGraph",
  "name": "Main",
  "fields": { "Entry": null, "allNodes": [] }
}
)";

constexpr std::string_view AuthoredScene = R"({
  "guid": "5d000000000000000000000000000010",
  "objects": [
    { "name": "Story", "id": 1,
      "components": [ { "type": "Tarn.Corvale.Vignette.ScriptPlayer", "id": 2,
                        "fields": { "DefaultGraph": {"guid": "5d000000000000000000000000000001"} } } ] }
  ]
}
)";

class StoryAuthoringTest : public Testing::StoryEditorFixture
{
protected:
    /// Selects the node, clicks into the inspector's field under `label` and types `text` there.
    void TypeIntoField(int index, std::string_view label, std::string_view text)
    {
        ClickAt(NodeCentre(index));
        Frame();
        const Engine::DrawCommand* found = Drawn().FindText(label);
        ASSERT_NE(found, nullptr) << "the inspector shows no field " << label;
        ClickAt({found->rect.center().x, found->rect.yMax() + 10.0f});
        TypeText(text);
    }
};

TEST_F(StoryAuthoringTest, AStoryMadeThroughEditorEventsPlaysAndUndoingEverythingRestoresTheFile)
{
    WriteFile(GraphPath, AuthoredGraph);
    WriteFile("Assets/Scenes/Main.scene", AuthoredScene);
    OpenEditor();
    const std::string original = ReadFile(GraphPath);

    DragTo(Pin(-1), {600, 300});
    ClickText("Log");
    DragTo(Pin(0), {1100, 300});
    ClickText("Log");
    ASSERT_EQ(editor->allNodes.size(), 2u);
    TypeIntoField(0, "Message", "Once upon a time.");
    TypeIntoField(1, "Message", "The end.");
    ClickAt({700, 800});
    ClickText("Save");
    ASSERT_TRUE(controller->SaveProblem().empty()) << controller->SaveProblem();

    {
        log.Clear();
        auto played = Engine::Project::Open(root);
        ASSERT_NE(played, nullptr);
        Engine::World playing;
        ASSERT_NE(Engine::SceneFile::LoadSingle(playing, played->StartScene()), nullptr);
        Engine::FixedStepDriver driver(playing);
        driver.RunUntil([&] { return false; }, 5);
        EXPECT_EQ(log.Infos(), (std::vector<std::string>{"Once upon a time.", "The end."}));
        EXPECT_TRUE(Corvale::Tools::StoryIsIdle(playing));
    }

    int undone = 0;
    while (controller->Undo() && ++undone < 20)
        editor->RefreshNodesAndViews();
    EXPECT_TRUE(editor->allNodes.empty());
    ClickText("Save");
    EXPECT_EQ(ReadFile(GraphPath), original);
}

} // namespace
