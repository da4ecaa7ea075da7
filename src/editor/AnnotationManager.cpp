/*
 * Keeps text notes on the graph, draws them and lets one at a time be edited in its own window.
 * Update makes a note bound to nodes follow their bounds through offsets stored by BindAnnotation.
 * BeginAnnotationEdit and EndAnnotationEdit bracket an edit: between them AnnotationInEdit points
 * to the note, Update leaves its rectangle alone, and the header, body, footer and binding popup
 * act on it. Ending the edit measures the offsets again. DrawAnnotations is the entry point for
 * drawing and sets up the styles on first use, so the other drawing methods rely on it.
 */
#include "editor/AnnotationManager.h"

#include "editor/EditAnnotationState.h"
#include "editor/GraphDrawingAssets.h"
#include "editor/GraphEditor.h"
#include "editor/NodeSelectionManager.h"
#include "gui/ImmediateGuiUtils.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"

#include <algorithm>

namespace Tarn::Plotweaver::Graph
{

using Core::ImmediateGui::ImmediateGuiUtils;
using Engine::Gui;
using Engine::GuiLayout;

namespace
{
constexpr Engine::Color NoteBorder{0.0f, 0.0f, 0.0f, 1.0f};

// A 32-bit FNV-1a hash of the name, so the window keeps the same id between runs. The cast to
// unsigned char stops bytes above 127 from being sign-extended, and the final mask keeps the id
// non-negative.
int ClassWindowId(std::string_view name)
{
    std::uint32_t hash = 2166136261U;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    return static_cast<int>(hash & 0x7fffffffU);
}
} // namespace

AnnotationBindPopup::AnnotationBindPopup(AnnotationManager& manager, Engine::Vector2 position)
    : PopupWindow("", position), annotationManager(manager)
{
    rect.width = WIDTH;
    rect.height = HEIGHT;
}

// The popup paints its own background, then offers four actions on the note in edit. count is read
// before the buttons run; with no note open it is 0 and the last two buttons are disabled.
void AnnotationBindPopup::Draw(int)
{
    ImmediateGuiUtils::DrawBox(Engine::Rect(0.0f, 0.0f, rect.width, rect.height), Engine::GuiContent(),
                               Engine::Color(backgroundColor), NoteBorder);
    AnnotationManager& manager = annotationManager;
    const std::size_t count = manager.AnnotationInEdit ? manager.AnnotationInEdit->BoundNodes.size() : 0;
    GuiLayout::Label("Bound to " + std::to_string(count) + " nodes");
    const Engine::GuiStyle& style = ImmediateGuiUtils::ButtonStyleLeft();
    const bool anySelected = !manager.Editor.SelectionManager->AllSelected.empty();
    // Runs a member function of the manager on a click and sets closePressed. The enabled setting
    // outlasts the button, so it is switched back on each time; otherwise later controls would be
    // drawn disabled.
    const auto button = [&](std::string_view text, bool enabled, void (AnnotationManager::*action)())
    {
        Gui::SetEnabled(enabled);
        if (GuiLayout::Button(text, style))
        {
            (manager.*action)();
            closePressed = true;
        }
        Gui::SetEnabled(true);
    };
    button("Bind to Selected Nodes", anySelected, &AnnotationManager::BindOpenAnnotationToSelection);
    button("Bind to Overlapped Nodes", true, &AnnotationManager::BindOpenAnnotationToOverlap);
    button("Clear Bound Nodes", count > 0, &AnnotationManager::ClearOpenAnnotationBind);
    button("Select Bound Nodes", count > 0, &AnnotationManager::SelectOpenAnnotationBinds);
}

AnnotationManager::AnnotationManager(GraphEditor& editor) : windowID(ClassWindowId(TypeFullName)), Editor(editor) {}

void AnnotationManager::Update()
{
    const std::vector<std::shared_ptr<Annotation>> notes = Editor.graphViewState->Annotations;
    for (const std::shared_ptr<Annotation>& note : notes)
    {
        // Ids of nodes that no longer exist, or have no view state, are dropped first so that
        // BoundsOf gets only nodes that can be found.
        std::erase_if(note->BoundNodes,
                      [this](int id)
                      {
                          const int index = Editor.GetIndexByID(id);
                          return index == -1 || Editor.GetViewState(index) == nullptr;
                      });
        // The note being edited is placed by the user, and one with no nodes left stays where it
        // was.
        if (note == AnnotationInEdit || note->BoundNodes.empty())
            continue;
        const Engine::Rect bounds = BoundsOf(note->BoundNodes);
        // Reverses the subtraction in BindAnnotation. A note 100 wide bound to nodes 300 wide has
        // a size offset of 200; when the nodes spread to 350 the note becomes 150 wide.
        const Engine::Vector2 centre = bounds.center() - note->BoundPositionOffset;
        Engine::Rect& position = note->Position;
        position.x = centre.x - position.width * 0.5f;
        position.y = centre.y - position.height * 0.5f;
        position.width = bounds.width - note->BoundSizeOffset.x;
        position.height = bounds.height - note->BoundSizeOffset.y;
    }
}

Engine::Rect AnnotationManager::BoundsOf(const std::vector<int>& ids)
{
    std::vector<int> indices;
    indices.reserve(ids.size());
    for (int id : ids)
        indices.push_back(Editor.GetIndexByID(id));
    return Editor.GetBounds(indices);
}

void AnnotationManager::BeginAnnotationEdit(const std::shared_ptr<Annotation>& note)
{
    AnnotationInEdit = note;
    Editor.EnterEditAnnotationState();
}

void AnnotationManager::EndAnnotationEdit()
{
    // Binds the note to the nodes it already has, to measure the offsets from the rectangle the
    // edit left behind. Without this the next Update would put the note back to its old relation
    // to the nodes.
    if (AnnotationInEdit && !AnnotationInEdit->BoundNodes.empty())
    {
        const std::vector<int> bound = AnnotationInEdit->BoundNodes;
        BindAnnotation(*AnnotationInEdit, bound);
    }
    bindPopup.reset();
    AnnotationInEdit.reset();
    editState = EditState::Idle;
    // The editor may already be in another state, which must not be replaced.
    if (dynamic_cast<States::EditAnnotationState*>(Editor.state.get()) != nullptr)
        Editor.EnterIdleOrSelectedState();
}

std::vector<std::shared_ptr<Annotation>>
AnnotationManager::GetAnnotationsForBoundNodes(const std::vector<int>& nodeIDs) const
{
    std::vector<std::shared_ptr<Annotation>> found;
    for (const std::shared_ptr<Annotation>& note : Editor.graphViewState->Annotations)
    {
        const bool all =
            std::all_of(note->BoundNodes.begin(), note->BoundNodes.end(),
                        [&](int id) { return std::find(nodeIDs.begin(), nodeIDs.end(), id) != nodeIDs.end(); });
        // all_of is true for an empty list, so unbound notes are excluded here. Given ids 1, 2 and
        // 3, a note bound to 1 and 2 is returned, one bound to 1 and 4 is not.
        if (!note->BoundNodes.empty() && all)
            found.push_back(note);
    }
    return found;
}

std::shared_ptr<Annotation> AnnotationManager::CreateAnnotation(Engine::Vector2 position)
{
    auto note = std::make_shared<Annotation>();
    const Engine::Vector2 size = Editor.visuals->DefaultAnnotationSize;
    note->Position = Engine::Rect(position.x - size.x * 0.5f, position.y - size.y * 0.5f, size.x, size.y);
    Editor.graphViewState->Annotations.push_back(note);
    return note;
}

// Only takes the note off the list; a caller that is editing it must also end the edit.
void AnnotationManager::DeleteAnnotation(const std::shared_ptr<Annotation>& annotation)
{
    std::erase(Editor.graphViewState->Annotations, annotation);
}

void AnnotationManager::OnAnnotationScale()
{
    if (!scaling || !AnnotationInEdit)
        return;
    // Mouse movement is in screen units and the note in graph units: 10 pixels at zoom 0.5 are 20
    // units. DrawEditAnnotation applies the minimum size.
    const Engine::Vector2 moved = Gui::CurrentEvent().delta / Editor.Zoom();
    AnnotationInEdit->Position.width += moved.x;
    AnnotationInEdit->Position.height += moved.y;
}

// Stores how much larger the nodes' bounds are than the note and how far apart the centres lie.
// With no ids the offsets are still written, but Update ignores them while BoundNodes is empty.
void AnnotationManager::BindAnnotation(Annotation& note, const std::vector<int>& ids)
{
    note.BoundNodes = ids;
    const Engine::Rect bounds = BoundsOf(ids);
    note.BoundSizeOffset = Engine::Vector2(bounds.width - note.Position.width, bounds.height - note.Position.height);
    note.BoundPositionOffset = bounds.center() - note.Position.center();
}

void AnnotationManager::BindOpenAnnotationToSelection()
{
    if (AnnotationInEdit)
        BindAnnotation(*AnnotationInEdit, Editor.SelectionManager->GetAllSelectedIDs());
}

// Finds the covered nodes by running a marquee selection over the note's rectangle, from corner to
// corner in screen coordinates. This replaces the current selection, and the nodes found stay
// selected.
void AnnotationManager::BindOpenAnnotationToOverlap()
{
    const std::shared_ptr<Annotation> note = AnnotationInEdit;
    if (!note)
        return;
    NodeSelectionManager& selection = *Editor.SelectionManager;
    selection.Clear();
    const Engine::Rect& area = note->Position;
    selection.BeginMarqueeSelect(Editor.GraphToScreenPoint({area.xMin(), area.yMin()}), false);
    const Engine::Vector2 corner = Editor.GraphToScreenPoint({area.xMax(), area.yMax()});
    selection.Update(corner);
    selection.EndMarqueeSelect(corner);
    BindAnnotation(*note, selection.GetAllSelectedIDs());
}

void AnnotationManager::ClearOpenAnnotationBind()
{
    if (AnnotationInEdit)
        BindAnnotation(*AnnotationInEdit, {});
}

void AnnotationManager::SelectOpenAnnotationBinds()
{
    if (!AnnotationInEdit)
        return;
    // Copied first because ending the edit clears AnnotationInEdit. The selection is filled after
    // that, so the state change made by EndAnnotationEdit comes before it.
    const std::vector<int> bound = AnnotationInEdit->BoundNodes;
    EndAnnotationEdit();
    NodeSelectionManager& selection = *Editor.SelectionManager;
    selection.Clear();
    for (int id : bound)
        selection.AddToSelection(Editor.GetIndexByID(id));
}

Engine::Color32 AnnotationManager::GetAnnotationColor(int index) const
{
    const std::vector<Engine::Color32>& palette = Editor.visuals->AnnotationColors;
    // Without this return the clamp below would have an upper bound of -1. With five colours,
    // index 9 gives the last and -1 the first.
    if (palette.empty())
        return DEFAULT_COLOR;
    return palette[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(palette.size()) - 1))];
}

void AnnotationManager::InitializeGUI()
{
    initialized_ = true;
    scaleIcon = std::make_unique<Core::ImmediateGui::BuiltInTexture2D>(
        std::string(Drawing::GraphDrawingAssets::ScaleIconBase64));
    scaleTex = scaleIcon->Texture();
    textStyle.emplace(Gui::Skin().label);
    textStyle->normal.background.Reset();
    textStyle->wordWrap = true;
    buttonStyle.emplace("annotationButton");
    buttonStyle->margin = Engine::RectOffset(2, 2, 2, 2);
    buttonStyle->padding = Engine::RectOffset(4, 4, 0, 0);
    buttonStyle->normal.textColor = Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    buttonStyle->stretchWidth = false;
}

void AnnotationManager::DrawAnnotations()
{
    if (!initialized_)
        InitializeGUI();
    // The local pointer keeps the popup alive while it draws: "Select Bound Nodes" ends the edit,
    // which resets bindPopup. The comparison leaves bindPopup alone if it no longer holds this
    // popup.
    if (const std::shared_ptr<AnnotationBindPopup> popup = bindPopup)
        if (popup->Draw() && bindPopup == popup)
            bindPopup.reset();
    // A snapshot: "yes" on delete removes a note while the list is drawn.
    const std::vector<std::shared_ptr<Annotation>> notes = Editor.graphViewState->Annotations;
    for (const std::shared_ptr<Annotation>& note : notes)
    {
        if (note == AnnotationInEdit)
            DrawEditAnnotation(note);
        else
            DrawIdleAnnotation(note);
    }
}

void AnnotationManager::DrawIdleAnnotation(const std::shared_ptr<Annotation>& note)
{
    const Engine::Rect r = Editor.GraphToScreenRect(note->Position);
    if (!r.Overlaps(Editor.Container))
        return;
    ImmediateGuiUtils::DrawBox(r, Engine::GuiContent(), Engine::Color(GetAnnotationColor(note->ColorIndex)),
                               NoteBorder);
    GuiLayout::BeginArea(r);
    if (!Editor.ReadOnly && GuiLayout::Button("edit", *buttonStyle, {GuiLayout::ExpandWidth(false)}))
        BeginAnnotationEdit(note);
    GuiLayout::Label(Engine::GuiContent(note->Note), *textStyle);
    GuiLayout::EndArea();
}

void AnnotationManager::DrawEditAnnotation(const std::shared_ptr<Annotation>& note)
{
    const Engine::Color color(GetAnnotationColor(note->ColorIndex));
    // Scaled with the zoom like the nodes. With a border of 3 at zoom 0.5 the outline is 1.5 wide,
    // or 3 around a selected node.
    const float grow = static_cast<float>(Editor.visuals->SelectionBorderWidth) * Editor.Zoom();
    for (int id : note->BoundNodes)
    {
        const int index = Editor.GetIndexByID(id);
        NodeViewState* view = Editor.GetViewState(index);
        if (view == nullptr)
            continue;
        const float g = Editor.SelectionManager->IsSelected(index) ? grow * 2.0f : grow;
        const Engine::Rect& r = view->renderRect;
        ImmediateGuiUtils::DrawBox(Engine::Rect(r.x - g, r.y - g, r.width + 2.0f * g, r.height + 2.0f * g),
                                   Engine::GuiContent(), color, Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // Kept in a member because DrawNote, passed to the window as a callback, needs its size for
    // layout and its origin to place the popup.
    noteScreenRect_ = Editor.GraphToScreenRect(note->Position);
    const Engine::Rect moved = Gui::Window(
        windowID, noteScreenRect_, [this](int id) { DrawNote(id); }, "");
    // Converted back only when the window moved, so that drawing never drifts the stored rectangle.
    if (moved.x != noteScreenRect_.x || moved.y != noteScreenRect_.y || moved.width != noteScreenRect_.width ||
        moved.height != noteScreenRect_.height)
        note->Position = Editor.ScreenToGraphRect(moved);
    note->Position.width = std::max(note->Position.width, MIN_WIDTH);
    note->Position.height = std::max(note->Position.height, MIN_HEIGHT);
}

void AnnotationManager::DrawNote(int)
{
    // This copy keeps the note alive when a header button ends the edit or deletes it; the test
    // after the header then skips the footer and the body, which dereferences AnnotationInEdit.
    const std::shared_ptr<Annotation> note = AnnotationInEdit;
    const float w = noteScreenRect_.width;
    const float h = noteScreenRect_.height;
    ImmediateGuiUtils::DrawBox(Engine::Rect(0.0f, 0.0f, w, h), Engine::GuiContent(),
                               Engine::Color(GetAnnotationColor(note->ColorIndex)), NoteBorder);
    const Engine::Rect header = HEADER_FOOTER_OFFSET.Remove(Engine::Rect(0.0f, 0.0f, w, HEADER_HEIGHT));
    const Engine::Rect footer = HEADER_FOOTER_OFFSET.Remove(Engine::Rect(0.0f, h - FOOTER_HEIGHT, w, FOOTER_HEIGHT));
    const Engine::Rect body =
        HEADER_FOOTER_OFFSET.Remove(Engine::Rect(0.0f, HEADER_HEIGHT, w, h - HEADER_HEIGHT - FOOTER_HEIGHT));
    DrawNoteHeader(header);
    if (AnnotationInEdit == note)
    {
        DrawNoteBody(body);
        DrawNoteFooter(footer);
    }
    Engine::GuiEvent& event = Gui::CurrentEvent();
    if (event.type == Engine::EventType::MouseUp)
        scaling = false;
    // The grip's press claimed the mouse for this window, so the resize drags arrive here.
    if (scaling && event.type == Engine::EventType::MouseDrag)
    {
        OnAnnotationScale();
        event.Use();
    }
    Gui::DragWindow(Engine::Rect(0.0f, 0.0f, w, HEADER_HEIGHT));
}

void AnnotationManager::DrawNoteHeader(const Engine::Rect& rect)
{
    GuiLayout::BeginArea(rect);
    GuiLayout::BeginHorizontal();
    // Ending the edit also sets editState to Idle, so the switch below still draws the plain row
    // and the layout groups are closed as usual.
    if (GuiLayout::Button("done", *buttonStyle, {GuiLayout::ExpandWidth(false)}))
        EndAnnotationEdit();
    switch (editState)
    {
    case EditState::Idle:
        GuiLayout::FlexibleSpace();
        if (GuiLayout::Button("delete", *buttonStyle))
            editState = EditState::ConfirmDelete;
        if (GuiLayout::Button("color", *buttonStyle))
            editState = EditState::PickColor;
        break;
    case EditState::ConfirmDelete:
        DrawConfirmDelete();
        break;
    case EditState::PickColor:
        DrawColorPicker();
        break;
    }
    GuiLayout::EndHorizontal();
    GuiLayout::EndArea();
}

void AnnotationManager::DrawConfirmDelete()
{
    GuiLayout::FlexibleSpace();
    GuiLayout::Label("Delete?");
    if (GuiLayout::Button("yes", *buttonStyle))
    {
        if (AnnotationInEdit)
            DeleteAnnotation(AnnotationInEdit);
        editState = EditState::Idle;
        EndAnnotationEdit();
    }
    if (GuiLayout::Button("no", *buttonStyle))
        editState = EditState::Idle;
}

void AnnotationManager::DrawColorPicker()
{
    GuiLayout::FlexibleSpace();
    const std::vector<Engine::Color32>& palette = Editor.visuals->AnnotationColors;
    for (std::size_t i = 0; i < palette.size(); ++i)
    {
        const bool clicked = GuiLayout::Button("", *buttonStyle, {GuiLayout::MaxWidth(12.0f)});
        // The button only supplies the layout slot and the click; its look is this box painted
        // over it in the palette colour.
        ImmediateGuiUtils::DrawBox(GuiLayout::GetLastRect(), Engine::GuiContent(), Engine::Color(palette[i]),
                                   NoteBorder);
        if (clicked && AnnotationInEdit)
        {
            AnnotationInEdit->ColorIndex = static_cast<int>(i);
            editState = EditState::Idle;
        }
    }
}

void AnnotationManager::DrawNoteBody(const Engine::Rect& rect)
{
    GuiLayout::BeginArea(rect);
    scroll = GuiLayout::BeginScrollView(scroll);
    // A reference, so what the text area returns is written straight into the note; there is no
    // separate draft to confirm or cancel.
    std::string& text = AnnotationInEdit->Note;
    if (Editor.DrawAdapter)
        text = Editor.DrawAdapter->TextAreaLayout(text, *textStyle, {GuiLayout::ExpandHeight(true)});
    else
        text = GuiLayout::TextArea(text, *textStyle, {GuiLayout::ExpandHeight(true)});
    GuiLayout::EndScrollView();
    GuiLayout::EndArea();
}

void AnnotationManager::DrawNoteFooter(const Engine::Rect& rect)
{
    const Engine::Rect binding(1.0f, rect.y, 94.0f, rect.height);
    ImmediateGuiUtils::DrawBox(binding, Engine::GuiContent(), Engine::Color(0.2f, 0.2f, 0.2f, 0.6f), NoteBorder);
    if (Gui::Button(binding, "node binding..."))
    {
        // The mouse position is local to the window and the popup opens in screen coordinates: 20
        // inside a window at 300 gives 320.
        const Engine::Vector2 at =
            Gui::CurrentEvent().mousePosition + Engine::Vector2(noteScreenRect_.x, noteScreenRect_.y);
        bindPopup = std::make_shared<AnnotationBindPopup>(*this, at);
    }
    const float iconWidth = scaleTex != nullptr ? static_cast<float>(scaleTex->Width()) : 0.0f;
    const float iconHeight = scaleTex != nullptr ? static_cast<float>(scaleTex->Height()) : 0.0f;
    Gui::DrawTexture(Engine::Rect(rect.width - iconWidth + 1.0f, rect.yMax() - iconHeight, iconWidth, iconHeight),
                     scaleTex);
    const Engine::Rect grip(rect.xMax() - rect.height, rect.y, rect.height, rect.height);
    Engine::GuiEvent& event = Gui::CurrentEvent();
    if (event.type == Engine::EventType::MouseDown && grip.Contains(event.mousePosition))
    {
        // Only marks the start; DrawNote turns later drags into size changes and clears the flag
        // on mouse up.
        scaling = true;
        event.Use();
    }
}

} // namespace Tarn::Plotweaver::Graph
