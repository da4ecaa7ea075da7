#pragma once
// The editor's view data of one graph, kept apart from the graph so that looking at a graph, moving
// its nodes or writing notes never touches its story data:
//   NodeViewState   where one node sits (graph space) and, not persisted, its size, its rectangle on
//                   screen in the last GUI pass, its validation and the views that draw it;
//   Annotation      a coloured note over an area of the graph, optionally bound to nodes;
//   GraphViewState  the data asset: scroll, zoom, one NodeViewState per node, the entry box's
//                   record and the annotations.
// Records are shared (std::shared_ptr) because the editor, the layout and the annotation manager
// hold them while the lists grow.

#include "platform/assets/AssetDatabase.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/serialization/FieldCodecs.h"
#include "story/graph/ContentValidation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tarn::Plotweaver::Graph
{

namespace NodeViews
{
class NodeView;
class NodeEditView;
} // namespace NodeViews

class NodeViewState
{
public:
    /// Top-left corner in graph space.
    Engine::Vector2 Position;
    /// The NodeID of the node it belongs to.
    int ID = -1;

    // --- Not persisted -----------------------------------------------------------------------
    /// Width and height in graph space.
    Engine::Vector2 scale{300.0f, 220.0f};
    /// The node's rectangle on screen, refreshed every GUI pass.
    Engine::Rect renderRect{0.0f, 0.0f, 300.0f, 220.0f};
    ContentValidation validation;
    std::shared_ptr<NodeViews::NodeView> nodeView;
    std::shared_ptr<NodeViews::NodeEditView> nodeEditView;

    Engine::Rect GetRect() const { return {Position.x, Position.y, scale.x, scale.y}; }
    /// The view's label for output c; c in decimal without a view.
    std::string GetConnectionLabel(int c) const;

    static void DescribeRecord(Engine::RecordBuilder<NodeViewState>& record)
    {
        record.Field("Position", &NodeViewState::Position, {"position"}).Field("ID", &NodeViewState::ID, {"id"});
    }
};

/// Orders view states by ID, ascending. Compares; never subtracts (IDs far apart would overflow).
struct ViewStateComparer
{
    bool operator()(const NodeViewState& x, const NodeViewState& y) const noexcept { return x.ID < y.ID; }
    bool operator()(const std::shared_ptr<NodeViewState>& x, const std::shared_ptr<NodeViewState>& y) const noexcept
    {
        return x->ID < y->ID;
    }
};

class Annotation
{
public:
    Annotation() = default;
    Annotation(const Annotation& other) = default;
    Annotation& operator=(const Annotation& other) = default;

    std::string Note;
    /// The note's rectangle in graph space.
    Engine::Rect Position;
    /// Into GraphVisualConfig::AnnotationColors.
    int ColorIndex = 0;
    /// NodeIDs of the bound nodes.
    std::vector<int> BoundNodes;
    /// The bound nodes' bounding-box size minus the note's size, at binding time.
    Engine::Vector2 BoundSizeOffset;
    /// The bounding-box centre minus the note's centre, at binding time.
    Engine::Vector2 BoundPositionOffset;

    static void DescribeRecord(Engine::RecordBuilder<Annotation>& record)
    {
        record.Field("Note", &Annotation::Note)
            .Field("Position", &Annotation::Position)
            .Field("ColorIndex", &Annotation::ColorIndex)
            .Field("BoundNodes", &Annotation::BoundNodes)
            .Field("BoundSizeOffset", &Annotation::BoundSizeOffset)
            .Field("BoundPositionOffset", &Annotation::BoundPositionOffset);
    }
};

class GraphViewState : public Engine::Object
{
    TARN_OBJECT(GraphViewState, Engine::Object, "Tarn.Plotweaver.Graph.GraphViewState")

public:
    /// The name a view state made in memory gets.
    static constexpr std::string_view DEFAULT_NAME = "_ViewState";
    /// What the view state's file adds to the graph file's stem ("Intro.asset" -> "Intro.viewstate.asset").
    static constexpr std::string_view FILE_SUFFIX = ".viewstate";

    /// Screen-space offset of the graph origin.
    Engine::Vector2 Scroll;
    float Zoom = 1.0f;
    /// Index i belongs to node index i.
    std::vector<std::shared_ptr<NodeViewState>> NodeViewStates;
    /// The graph entry box's record; none until an editor makes it.
    std::shared_ptr<NodeViewState> HeadViewState;
    std::vector<std::shared_ptr<Annotation>> Annotations;

    /// "Assets/Resources/Story/Intro.asset" -> "Assets/Resources/Story/Intro.viewstate.asset": the view
    /// state's file lies next to its graph's (resource paths follow: "Story/Intro.viewstate").
    static std::string PathFor(std::string_view graphPath);
    /// The view state stored next to the graph at `graphPath`; null when there is none.
    static GraphViewState* LoadFor(Engine::AssetDatabase& assets, std::string_view graphPath);
};

} // namespace Tarn::Plotweaver::Graph

namespace Engine
{

/// A shared record: null, or the record's fields.
template <DescribedRecord R> struct FieldCodec<std::shared_ptr<R>, void>
{
    static std::string Kind() { return FieldCodec<R>::Kind() + " or null"; }
    static void Read(std::shared_ptr<R>& value, const Json& json, ReadContext& context)
    {
        if (json.is_null())
        {
            value.reset();
            return;
        }
        auto read = std::make_shared<R>();
        ReadRecordFields(read.get(), RecordInfoOf<R>(), json, context);
        value = std::move(read);
    }
    static Json Write(const std::shared_ptr<R>& value, WriteContext& context)
    {
        return value ? WriteRecordFields(value.get(), RecordInfoOf<R>(), context) : Json(nullptr);
    }
};

template <DescribedRecord R> struct FlatFieldCodec<std::shared_ptr<R>, void>
{
    static void Read(std::shared_ptr<R>& value, const FlatValue& flat, ReadContext& context)
    {
        if (flat.IsNull())
        {
            value.reset();
            return;
        }
        auto read = std::make_shared<R>();
        ReadRecordFields(read.get(), RecordInfoOf<R>(), flat, context);
        value = std::move(read);
    }
};

} // namespace Engine
