#pragma once
// Registration of the story graph library's types with the type registry.

namespace Tarn::Plotweaver
{

/// Registers the engine's and the core library's types, then the graph, the node base and the flow
/// node kinds, bases first. Call once before loading story assets; calling it again changes nothing.
void RegisterStoryGraphTypes();

} // namespace Tarn::Plotweaver
