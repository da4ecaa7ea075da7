#pragma once
// AnnotationManager: draws the graph's annotations behind the nodes, opens one at a time for editing
// (the editor is then in its edit-annotation state), and keeps bound notes in place: every update
// step, a note bound to nodes takes the bounding box of those nodes, less the offsets recorded when
// it was bound. Bound IDs of nodes that no longer exist are dropped there.

#include "editor/GraphViewState.h"
#include "editor/PopupWindow.h"
#include "gui/BuiltInTexture2D.h"
#include "platform/gui/GuiStyle.h"
#include "platform/math/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Tarn::Plotweaver::Graph
{

class GraphEditor;
class AnnotationManager;

/// The "node binding..." menu of the open note.
class AnnotationBindPopup : public Drawing::PopupWindow
{
public:
    static constexpr float WIDTH = 160.0f;
    static constexpr float HEIGHT = 110.0f;

    AnnotationBindPopup(AnnotationManager& manager, Engine::Vector2 position);

    AnnotationManager& annotationManager;

    using PopupWindow::Draw;
    void Draw(int id) override;
};

class AnnotationManager
{
public:
    static constexpr std::string_view TypeFullName = "Tarn.Plotweaver.Graph.AnnotationManager";
    static constexpr float HEADER_HEIGHT = 20.0f;
    static constexpr float FOOTER_HEIGHT = 16.0f;
    static constexpr float MIN_WIDTH = 130.0f;
    static constexpr float MIN_HEIGHT = 100.0f;
    static constexpr Engine::RectOffset HEADER_FOOTER_OFFSET{1, 1, 1, 1};
    static constexpr Engine::Color32 DEFAULT_COLOR{57, 168, 223, 60};

    enum class EditState
    {
        Idle = 0,
        PickColor = 1,
        ConfirmDelete = 2,
    };

    explicit AnnotationManager(GraphEditor& editor);
    virtual ~AnnotationManager() = default;

    /// Keeps bound notes on their nodes; drops bound IDs that name no node.
    virtual void Update();
    virtual void DrawAnnotations();

    void BeginAnnotationEdit(const std::shared_ptr<Annotation>& note);
    void EndAnnotationEdit();
    /// The notes bound only to the given nodes (by NodeID), in list order.
    std::vector<std::shared_ptr<Annotation>> GetAnnotationsForBoundNodes(const std::vector<int>& nodeIDs) const;
    /// A note of DefaultAnnotationSize centred on `position` (graph space), appended to the view data.
    std::shared_ptr<Annotation> CreateAnnotation(Engine::Vector2 position);
    void DeleteAnnotation(const std::shared_ptr<Annotation>& annotation);
    void CancelAnnotationScale() { scaling = false; }
    /// While resizing, the open note grows by the drag's movement.
    void OnAnnotationScale();
    void BindOpenAnnotationToOverlap();
    void BindOpenAnnotationToSelection();
    void ClearOpenAnnotationBind();
    void SelectOpenAnnotationBinds();
    /// The palette colour, the index clamped to the palette; DEFAULT_COLOR without a palette.
    Engine::Color32 GetAnnotationColor(int index) const;

    /// Records the bound IDs and the offsets between the note and its nodes' bounding box.
    void BindAnnotation(Annotation& note, const std::vector<int>& ids);

    std::unique_ptr<Core::ImmediateGui::BuiltInTexture2D> scaleIcon;
    Engine::Texture2D* scaleTex = nullptr;
    std::optional<Engine::GuiStyle> textStyle;
    std::optional<Engine::GuiStyle> buttonStyle;
    Engine::Vector2 scroll;
    int windowID;
    EditState editState = EditState::Idle;
    bool scaling = false;
    /// Shared, so that a popup whose button ends the edit survives until its Draw returns.
    std::shared_ptr<AnnotationBindPopup> bindPopup;
    std::shared_ptr<Annotation> AnnotationInEdit;
    GraphEditor& Editor;

private:
    void InitializeGUI();
    void DrawIdleAnnotation(const std::shared_ptr<Annotation>& note);
    void DrawEditAnnotation(const std::shared_ptr<Annotation>& note);
    void DrawNote(int id);
    void DrawNoteHeader(const Engine::Rect& rect);
    void DrawColorPicker();
    void DrawConfirmDelete();
    void DrawNoteBody(const Engine::Rect& rect);
    void DrawNoteFooter(const Engine::Rect& rect);
    /// The union of the bound nodes' rectangles (graph space).
    Engine::Rect BoundsOf(const std::vector<int>& ids);

    bool initialized_ = false;
    // The open note's window on screen while it is drawn.
    Engine::Rect noteScreenRect_;
};

} // namespace Tarn::Plotweaver::Graph
