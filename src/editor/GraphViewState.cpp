/*
 * Registers the view state's fields for reflection, supplies connection labels, and finds the view
 * asset stored beside a graph by deriving its path.
 */
#include "editor/GraphViewState.h"

#include "editor/NodeView.h"
#include "platform/world/Reflect.h"

namespace Tarn::Plotweaver::Graph
{

TARN_DEFINE_TYPE(GraphViewState)
{
    type.Field("Scroll", &GraphViewState::Scroll)
        .Field("Zoom", &GraphViewState::Zoom)
        .Field("NodeViewStates", &GraphViewState::NodeViewStates)
        .Field("HeadViewState", &GraphViewState::HeadViewState)
        .Field("Annotations", &GraphViewState::Annotations);
}

std::string NodeViewState::GetConnectionLabel(int c) const
{
    return nodeView ? nodeView->GetConnectionLabel(c) : NodeViews::NodeView::DefaultConnectionLabel(c);
}

std::string GraphViewState::PathFor(std::string_view graphPath)
{
    std::string path(graphPath);
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot counts only after the last slash: "dir/graph.asset" takes the suffix before ".asset",
    // while "a.b/graph" takes it at the end.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    path.insert(hasExtension ? dot : path.size(), FILE_SUFFIX);
    return path;
}

GraphViewState* GraphViewState::LoadFor(Engine::AssetDatabase& assets, std::string_view graphPath)
{
    const std::string path = PathFor(graphPath);
    if (!assets.KindAtPath(path))
        return nullptr;
    // The cast yields null when the asset there is of another type, so callers get the same answer
    // as for a missing one.
    return dynamic_cast<GraphViewState*>(assets.LoadAtPath(path));
}

} // namespace Tarn::Plotweaver::Graph
