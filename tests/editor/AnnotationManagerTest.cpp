// Annotations: creating, editing through the note's window, binding, following bound nodes, colours.

#include "EditorFixture.h"

#include "editor/AnnotationManager.h"
#include "editor/GraphVisualConfig.h"
#include "platform/gui/GuiDrawList.h"

namespace Testing
{
namespace
{

using Engine::Vector2;
using Tarn::Plotweaver::Graph::Annotation;

// Gives the tests short ways to place a note directly in the view data, without the manager, and
// to press buttons by their caption.
class AnnotationManagerTest : public EditorFixture
{
protected:
    Tarn::Plotweaver::Graph::AnnotationManager& Notes() { return *editor->AnnotationManager; }
    /// A note over (x, y, width, height) in graph space, appended to the view data.
    std::shared_ptr<Annotation> AddNote(const Engine::Rect& position)
    {
        auto note = std::make_shared<Annotation>();
        note->Position = position;
        note->Note = "remember";
        editor->view.Annotations.push_back(note);
        return note;
    }
    void ClickText(std::string_view text)
    {
        // Looks the caption up among the drawn commands, so a window opened by code needs a frame
        // before its buttons can be found. A failed assertion leaves this helper but not the test
        // that called it.
        const Engine::DrawCommand* found = Drawn().FindText(text);
        ASSERT_NE(found, nullptr) << text;
        ClickAt(found->rect.center());
    }
};

TEST_F(AnnotationManagerTest, ANewAnnotationOpensForEditingAndDoneClosesIt)
{
    MakeThreeNodes();
    ClickText("New Annotation");
    EXPECT_EQ(StateName(), "EditAnnotationState");
    ASSERT_EQ(editor->view.Annotations.size(), 1u);
    const Annotation& note = *editor->view.Annotations[0];
    // The focal point is (500, 400), and half of the 780 by 400 size is taken off to centre the
    // note on it.
    EXPECT_EQ(note.Position, Engine::Rect(500 - 390, 400 - 200, 780, 400)) << "centred on the focal point";
    ClickText("done");
    EXPECT_EQ(StateName(), "IdleState");
    EXPECT_EQ(Notes().AnnotationInEdit, nullptr);
}

TEST_F(AnnotationManagerTest, ANewAnnotationOfASelectionFramesItAndIsBoundToIt)
{
    MakeThreeNodes();
    ClickAt({150, 150});
    // The modifier makes the second click add to the selection. It is released before the button
    // is clicked.
    Modifiers(true, false);
    ClickAt({150, 500});
    Modifiers(false, false);
    ClickText("New Annotation");
    ASSERT_EQ(editor->view.Annotations.size(), 1u);
    const Annotation& note = *editor->view.Annotations[0];
    // The two nodes together span 300 by 570 from (100, 100). The note leaves 40 at the left,
    // right and bottom and 160 at the top, which gives (60, -60, 380, 770).
    EXPECT_EQ(note.Position, Engine::Rect(100 - 40, 100 - 160, 300 + 80, 570 + 200));
    EXPECT_EQ(note.BoundNodes, (std::vector<int>{0, 2}));
    EXPECT_EQ(StateName(), "EditAnnotationState");
}

TEST_F(AnnotationManagerTest, DeletingAsksFirst)
{
    MakeThreeNodes();
    Notes().BeginAnnotationEdit(AddNote({600, 400, 200, 150}));
    Frame();
    ClickText("delete");
    // Declining keeps the note and its window, so delete can be clicked again straight away.
    ClickText("no");
    EXPECT_EQ(editor->view.Annotations.size(), 1u);
    ClickText("delete");
    ClickText("yes");
    EXPECT_TRUE(editor->view.Annotations.empty());
    EXPECT_EQ(StateName(), "IdleState");
}

TEST_F(AnnotationManagerTest, APrimaryClickOnTheEmptyGraphClosesTheNoteAndStartsAMarqueeThere)
{
    MakeThreeNodes();
    Notes().BeginAnnotationEdit(AddNote({600, 400, 200, 150}));
    Frame();
    // One drag does both jobs: the press closes the note and still starts the marquee, which
    // reaches node 0.
    DragFromTo({50, 50}, {120, 300});
    EXPECT_EQ(Notes().AnnotationInEdit, nullptr);
    EXPECT_EQ(Selected(), std::vector<int>{0});
}

TEST_F(AnnotationManagerTest, ResizingBelowTheMinimumSnapsBackTo130By100)
{
    MakeThreeNodes();
    const auto note = AddNote({550, 450, 200, 150});
    Notes().BeginAnnotationEdit(note);
    Frame();
    // The grip is taken 8 units inside the bottom right corner.
    const Vector2 grip(550 + 200 - 8, 450 + 150 - 8);
    Press(grip);
    Move(grip + Vector2(-50, -30));
    EXPECT_EQ(note->Position.width, 150.0f);
    EXPECT_EQ(note->Position.height, 120.0f);
    // Positions are measured from the press, not from the last move, so the bare result would be
    // 200 - 150 = 50 by 150 - 130 = 20. Both sides are below the minimum and stop at it.
    Move(grip + Vector2(-150, -130));
    Release(grip + Vector2(-150, -130));
    EXPECT_EQ(note->Position.width, 130.0f);
    EXPECT_EQ(note->Position.height, 100.0f);
    EXPECT_FALSE(Notes().scaling);
}

TEST_F(AnnotationManagerTest, ABoundNoteKeepsItsMarginsWhenANodeMovesAway)
{
    MakeThreeNodes();
    const auto note = AddNote({60, 40, 390, 660});
    Notes().BindAnnotation(*note, {0, 2});
    const Engine::Rect before = note->Position;
    // Node 2 moves down, so only the bottom edge of the note has to follow: its height goes from
    // 660 to 860 while its corner and width stay.
    editor->view.NodeViewStates[2]->Position = {100, 650};
    Notes().Update();
    Notes().Update(); // a size change settles the centre on the next update
    EXPECT_EQ(note->Position.x, before.x);
    EXPECT_EQ(note->Position.y, before.y);
    EXPECT_EQ(note->Position.width, before.width);
    EXPECT_EQ(note->Position.height, before.height + 200.0f);
}

TEST_F(AnnotationManagerTest, BoundIDsOfMissingNodesAreDroppedAndTheNoteStays)
{
    MakeThreeNodes();
    const auto note = AddNote({60, 40, 390, 660});
    // No node has the ID 7; after the update only the existing node is still bound.
    Notes().BindAnnotation(*note, {0, 7});
    Notes().Update();
    EXPECT_EQ(note->BoundNodes, std::vector<int>{0});
}

TEST_F(AnnotationManagerTest, BindingToOverlappedNodesSelectsAndBindsWhatTheNoteCovers)
{
    MakeThreeNodes();
    const auto note = AddNote({50, 50, 400, 650});
    Notes().BeginAnnotationEdit(note);
    Frame();
    // Binding comes first because the selection below is made from the nodes the open note is
    // bound to. Selecting them also closes the note.
    Notes().BindOpenAnnotationToOverlap();
    EXPECT_EQ(note->BoundNodes, (std::vector<int>{0, 2}));
    Notes().SelectOpenAnnotationBinds();
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Notes().AnnotationInEdit, nullptr);
}

TEST_F(AnnotationManagerTest, OnlyNotesBoundWhollyToTheGivenNodesAreCollected)
{
    MakeThreeNodes();
    const auto inside = AddNote({0, 0, 10, 10});
    const auto across = AddNote({0, 0, 10, 10});
    // An unbound note must not be collected, although an empty list would trivially lie within the
    // given nodes.
    AddNote({0, 0, 10, 10});
    inside->BoundNodes = {0, 1};
    // Node 1 is among the given nodes but node 2 is not, and a partial match is not enough.
    across->BoundNodes = {1, 2};
    const auto found = Notes().GetAnnotationsForBoundNodes({0, 1});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], inside);
}

TEST_F(AnnotationManagerTest, AColourIndexBeyondThePaletteShowsTheLastColour)
{
    MakeThreeNodes();
    const auto& palette = editor->visuals->AnnotationColors;
    // Indices out of range are clamped to the nearest end instead of wrapping round.
    EXPECT_EQ(Notes().GetAnnotationColor(17), palette.back());
    EXPECT_EQ(Notes().GetAnnotationColor(-3), palette.front());
}

TEST_F(AnnotationManagerTest, InAReadOnlyEditorIdleNotesShowNoEditButton)
{
    MakeThreeNodes();
    AddNote({550, 450, 200, 150});
    Frame();
    // Seen first while editing is allowed, so its absence below is due to the read-only flag. The
    // note's text is looked for at the end to show that the note itself is still drawn.
    EXPECT_NE(Drawn().FindText("edit"), nullptr);
    editor->ReadOnly = true;
    Frame();
    EXPECT_EQ(Drawn().FindText("edit"), nullptr);
    EXPECT_NE(Drawn().FindText("remember"), nullptr);
}

} // namespace
} // namespace Testing
