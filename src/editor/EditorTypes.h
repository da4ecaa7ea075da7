#pragma once
// Registration of the graph editor library's types with the type registry.

namespace Tarn::Plotweaver::Graph
{

/// Registers the libraries below, then the visual configuration, the view state and the node views.
/// Calling it again changes nothing.
void RegisterEditorTypes();

} // namespace Tarn::Plotweaver::Graph
