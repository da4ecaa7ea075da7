// The story editor on a project's graph file, driven through GUI events: connecting from the entry
// and from pins, the new-node window, cancelling a drag, deleting, undo and redo, saving, files that
// do not load cleanly, and the repairs of damaged view data.

#include "support/LogCapture.h"
#include "support/StoryEditorFixture.h"

#include "story/graph/LogNode.h"
#include "story/graph/RandomChoiceNode.h"

namespace Testing
{
namespace
{

using Tarn::Plotweaver::Nodes::LogNode;
using Tarn::Plotweaver::VignetteData::VignetteNode;

// A graph with no entry and no nodes, so that the first node a test creates must get NodeID 1 and
// become the entry.
constexpr std::string_view EmptyGraph = R"({
  "guid": "5c000000000000000000000000000001",
  "type": "Tarn.Plotweaver.VignetteData.VignetteGraph",
  "name": "Main",
  "fields": { "Entry": null, "allNodes": [] }
}
)";

// Two log nodes, the entry on the first; the second is not connected.
constexpr std::string_view TwoLogs = R"({
  "guid": "5c000000000000000000000000000001",
  "type": "Tarn.Plotweaver.VignetteData.VignetteGraph",
  "name": "Main",
  "fields": { "Entry": {"id": 1}, "allNodes": [{"id": 1}, {"id": 2}] },
  "objects": [
    { "id": 1, "type": "Tarn.Plotweaver.Nodes.LogNode", "name": "Hello",
      "fields": { "Message": "hello", "NodeID": 1, "Children": [] } },
    { "id": 2, "type": "Tarn.Plotweaver.Nodes.LogNode", "name": "Bye",
      "fields": { "Message": "bye", "NodeID": 2, "Children": [] } }
  ]
}
)";

// Fixture for tests that write a graph file, open the editor on it and act through posted mouse
// and key events. Results are checked in three places: the editor's nodes and views, the
// controller's undo stack, and the bytes of the file. The file has to be written before
// OpenEditor, and positions for clicks come from the layout of the open editor.
class StoryEditorTest : public StoryEditorFixture
{
protected:
    // Takes an index into the node list, not a NodeID. Deleting a node shifts the later ones, so a
    // reference should be fetched again afterwards.
    VignetteNode& NodeAt(int index) { return *editor->allNodes.at(static_cast<std::size_t>(index)); }
    /// Drags a new connection from the entry to an empty place and picks `kind` in the menu.
    void CreateFromEntry(std::string_view kind, Engine::Vector2 drop = {700, 300})
    {
        DragTo(Pin(-1), drop);
        // Without the window there is no entry to click, so the helper stops here. The test that
        // called it carries on to its own checks.
        ASSERT_EQ(editor->state->ClassName(), "NewNodeState");
        ClickText(kind);
    }
};

TEST_F(StoryEditorTest, ADragFromTheEntryDroppedOnTheGraphOpensTheMenuAndCreatesTheEntryNode)
{
    WriteFile(GraphPath, EmptyGraph);
    OpenEditor();
    CreateFromEntry("Log");
    EXPECT_EQ(editor->state->ClassName(), "IdleState");
    ASSERT_EQ(editor->allNodes.size(), 1u);
    auto* made = dynamic_cast<LogNode*>(&NodeAt(0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->NodeID, 1);
    // The drag began at the entry, so the new node is also set as the graph's entry and not merely
    // added to the list.
    EXPECT_EQ(controller->Graph().Entry.GetIfPresent(), made);
    EXPECT_EQ(controller->UndoName(), "Create LogNode");
    // The node sits where the connection was dropped, its middle at the drop point's height.
    EXPECT_FLOAT_EQ(editor->GetViewState(0)->Position.x, 700.0f);
    EXPECT_FLOAT_EQ(editor->GetViewState(0)->Position.y, 300.0f - editor->visuals->NodeHeight * 0.5f);
}

TEST_F(StoryEditorTest, ADragFromAPinToAnotherNodeConnectsItAndASecondaryPressCancels)
{
    WriteFile(GraphPath, TwoLogs);
    OpenEditor();
    Frame();
    // Cancelled with the secondary button while the primary one is held: nothing connects.
    gui.PostMouseDown(Pin(0));
    // Lets the editor handle the press before the pointer moves, so that the movement counts as a
    // drag from the pin.
    Frame();
    gui.PostMouseMove(NodeCentre(1));
    Frame();
    EXPECT_EQ(editor->state->ClassName(), "ConnectDragState");
    // The second argument picks the secondary button. The primary one is still down, so this press
    // arrives in the middle of the drag.
    gui.PostMouseDown(NodeCentre(1), 1);
    Frame();
    EXPECT_EQ(editor->state->ClassName(), "IdleState");
    // Both buttons are released over Bye. The late primary release must not complete the
    // connection that was cancelled.
    gui.PostMouseUp(NodeCentre(1), 1);
    gui.PostMouseUp(NodeCentre(1));
    Frame();
    EXPECT_TRUE(NodeAt(0).Children.empty());

    DragTo(Pin(0), NodeCentre(1));
    ASSERT_EQ(NodeAt(0).Children.size(), 1u);
    EXPECT_EQ(NodeAt(0).Children[0].GetIfPresent(), &NodeAt(1));
    EXPECT_EQ(controller->UndoName(), "Create Connection");

    // Onto itself: refused silently.
    DragTo(Pin(1), NodeCentre(1));
    EXPECT_TRUE(NodeAt(1).Children.empty());
}

TEST_F(StoryEditorTest, UndoAndRedoCoverCreatingMovingAndDeletingAndUndoingAllRestoresTheFileBytes)
{
    WriteFile(GraphPath, TwoLogs);
    OpenEditor();
    // Read after opening and before the first edit; the last line of the test compares the saved
    // file with it byte for byte.
    const std::string original = ReadFile(GraphPath);

    DragTo(Pin(0), NodeCentre(1));
    const Engine::Vector2 before = editor->GetViewState(1)->Position;
    // Grabs the node 60 pixels below its centre and moves it 100 right and 60 down.
    DragTo(NodeCentre(1) + Engine::Vector2(0, 60), NodeCentre(1) + Engine::Vector2(100, 120));
    EXPECT_NE(editor->GetViewState(1)->Position, before);
    EXPECT_EQ(controller->UndoName(), "Edit") << "a move is its own step";
    ClickAt(NodeCentre(0));
    ClickText("Delete Nodes");
    Frame();
    ASSERT_EQ(editor->allNodes.size(), 1u);
    // Hello was the entry, so deleting it also clears Entry. Bye is now at index 0.
    EXPECT_EQ(controller->Graph().Entry.GetIfPresent(), nullptr);
    EXPECT_NE(ReadFile(GraphPath), original) << "deleting saves";

    // Undo runs backwards: this one restores the deleted node and the entry, the next puts Bye
    // back where it was before the move. The editor's nodes and views are refreshed after each
    // step, before they are read.
    ASSERT_TRUE(controller->Undo());
    editor->RefreshNodesAndViews();
    ASSERT_EQ(editor->allNodes.size(), 2u);
    EXPECT_EQ(controller->Graph().Entry.GetIfPresent(), &NodeAt(0));
    ASSERT_TRUE(controller->Undo());
    editor->RefreshNodesAndViews();
    EXPECT_EQ(editor->GetViewState(1)->Position, before);
    ASSERT_TRUE(controller->Redo());
    editor->RefreshNodesAndViews();
    EXPECT_NE(editor->GetViewState(1)->Position, before);

    // The limit of ten keeps the test from hanging if the undo stack does not run out; the
    // assertion after the loop then fails.
    for (int undone = 0; undone < 10 && controller->Undo(); ++undone)
        editor->RefreshNodesAndViews();
    ASSERT_FALSE(controller->CanUndo());
    EXPECT_TRUE(NodeAt(0).Children.empty());
    // The deletion wrote the file, so the graph is saved again after the undos before its bytes
    // are compared.
    ASSERT_TRUE(controller->Save());
    EXPECT_EQ(ReadFile(GraphPath), original);
}

TEST_F(StoryEditorTest, TypingIntoOneFieldIsOneUndoStep)
{
    WriteFile(GraphPath, TwoLogs);
    OpenEditor();
    ClickAt(NodeCentre(0));
    Frame();
    const Engine::DrawCommand* label = Drawn().FindText("Message");
    ASSERT_NE(label, nullptr);
    // The text field lies under its label, so the click goes 10 pixels below the label's lower
    // edge.
    ClickAt({label->rect.center().x, label->rect.yMax() + 10.0f});
    // Two separate inputs into the same field are merged: one undo takes back both, and nothing
    // remains to undo.
    TypeText(" there");
    TypeText(", world");
    // This reference is read again after the undo, so the test also relies on the undo changing
    // the field of the existing node.
    auto& hello = dynamic_cast<LogNode&>(NodeAt(0));
    EXPECT_EQ(hello.Message, "hello there, world");
    EXPECT_EQ(controller->UndoName(), "Edit Message");
    ASSERT_TRUE(controller->Undo());
    EXPECT_EQ(hello.Message, "hello");
    EXPECT_FALSE(controller->CanUndo());
}

TEST_F(StoryEditorTest, CopyAndPasteMakeNewNodesWithTheirFieldsAndAnUndoTakesThePasteBack)
{
    WriteFile(GraphPath, TwoLogs);
    OpenEditor();
    ClickAt(NodeCentre(0));
    // Copies the selected node, Hello. The copy gets the next NodeID, 3, keeps the message and
    // takes over the selection.
    Shortcut(Engine::KeyCode::C);
    Shortcut(Engine::KeyCode::V);
    Frame(2);
    ASSERT_EQ(editor->allNodes.size(), 3u);
    auto* pasted = dynamic_cast<LogNode*>(&NodeAt(2));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->NodeID, 3);
    EXPECT_EQ(pasted->Message, "hello");
    EXPECT_EQ(editor->GetViewState(2)->Position, editor->GetViewState(0)->Position + editor->visuals->PasteOffset);
    EXPECT_EQ(editor->SelectionManager->AllSelected, std::vector<int>{2});
    EXPECT_EQ(controller->UndoName(), "Paste");

    ASSERT_TRUE(controller->Undo());
    editor->RefreshNodesAndViews();
    EXPECT_EQ(editor->allNodes.size(), 2u);
}

TEST_F(StoryEditorTest, AFileThatDoesNotLoadCleanlyOpensReadOnlyShowsItsUnknownNodesAndIsNotSaved)
{
    std::string text(TwoLogs);
    // The search text includes the name "Bye", so the second node's type is hit and not the
    // first's. The 29 characters replaced are exactly "Tarn.Plotweaver.Nodes.LogNode".
    text.replace(text.find("Tarn.Plotweaver.Nodes.LogNode\", \"name\": \"Bye\""), 29, "Old.Retired.FadeNode");
    WriteFile(GraphPath, text);
    OpenEditor();
    ASSERT_TRUE(controller->IsReadOnly());
    EXPECT_FALSE(controller->Findings().empty());
    EXPECT_TRUE(editor->ReadOnly);
    ASSERT_EQ(editor->allNodes.size(), 2u);
    EXPECT_EQ(NodeAt(1).GetType().Name(), "MissingNode");
    Frame();
    const auto& commands = Drawn().Commands();
    EXPECT_TRUE(std::any_of(
        commands.begin(), commands.end(),
        [this](const Engine::DrawCommand& command)
        { return Drawn().TextOf(command).starts_with("Unknown node type Old.Retired.FadeNode: kept as stored"); }))
        << "drawn as a broken node";

    EXPECT_FALSE(controller->Save());
    EXPECT_EQ(
        controller->SaveProblem(),
        "Assets/Resources/Story/Main.asset: not saved: the graph opened read-only because it did not load cleanly");
    // The refused save leaves the file untouched, including the unknown type name.
    EXPECT_EQ(ReadFile(GraphPath), text);

    // The text breaks off after the first key. No graph can be read from it, so the editor opens
    // read-only with no nodes.
    WriteFile(GraphPath, "{ \"guid\": ");
    OpenEditor();
    EXPECT_TRUE(controller->IsReadOnly()) << "a syntax error";
    EXPECT_TRUE(editor->allNodes.empty());
}

TEST_F(StoryEditorTest, DamagedViewDataIsRepairedOnceAndANodeWithIDZeroKeepsItsView)
{
    std::string text(TwoLogs);
    // After both replacements Hello has NodeID 0 and Bye has NodeID 1. Each one swaps 11
    // characters for 11.
    text.replace(text.find("\"NodeID\": 2"), 11, "\"NodeID\": 1");
    text.replace(text.find("\"NodeID\": 1"), 11, "\"NodeID\": 0");
    WriteFile(GraphPath, text);
    // Four records for two nodes: one for ID 0, two for ID 1, and one for ID 77, which no node
    // has.
    WriteFile("Assets/Resources/Story/Main.viewstate.asset", R"({
  "guid": "5c000000000000000000000000000002", "type": "Tarn.Plotweaver.Graph.GraphViewState", "name": "_ViewState",
  "fields": { "NodeViewStates": [ { "Position": [400, 100], "ID": 0 }, { "Position": [800, 100], "ID": 1 },
                                  { "Position": [900, 900], "ID": 1 }, { "Position": [5, 5], "ID": 77 } ] } }
)");
    OpenEditor();
    // Several frames are drawn, yet the log must hold exactly two errors, so the damage is
    // repaired the first time and not reported again.
    Frame(3);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "[Tarn.Plotweaver.PlotweaverCore.Plotweaver]: Found viewstate that references a node "
                                "that does not exist at index 3",
                                "[Tarn.Plotweaver.PlotweaverCore.Plotweaver]: Found duplicate viewstates for node 1",
                            }));
    ASSERT_EQ(editor->allNodes.size(), 2u);
    EXPECT_EQ(editor->GetViewState(0)->ID, 0);
    EXPECT_EQ(editor->GetViewState(0)->Position, Engine::Vector2(400, 100)) << "NodeID 0 keeps its record";
    EXPECT_EQ(editor->GetViewState(1)->Position, Engine::Vector2(900, 900)) << "the later duplicate survives";
}

TEST_F(StoryEditorTest, DuplicateNodeIDsAreRepairedAndReportedOnce)
{
    std::string text(TwoLogs);
    // Gives Bye the NodeID of Hello, so both have 1.
    text.replace(text.find("\"NodeID\": 2"), 11, "\"NodeID\": 1");
    WriteFile(GraphPath, text);
    OpenEditor();
    Frame(5);
    std::size_t duplicates = 0;
    // Adds 1 for each line that contains the message. After five frames the total must still be 1.
    for (const std::string& line : log.Errors())
        duplicates += line.find("Found duplicate NodeID for Hello (ID:1) and Bye (ID:1)") != std::string::npos;
    EXPECT_EQ(duplicates, 1u);
    // The later node is the one renumbered, to 2, and both nodes stay in the graph.
    EXPECT_EQ(NodeAt(1).NodeID, 2);
    EXPECT_EQ(editor->NodeCount(), 2);
}

} // namespace
} // namespace Testing
