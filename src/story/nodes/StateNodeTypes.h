#pragma once
// Registration of the scene and state node kinds with the type registry.

namespace Tarn::Corvale::Vignette::Data
{

/// Registers the scene-loading and gaze-input types (and those below them), then the scene and state
/// node kinds. Call once at start-up, before loading story assets; calling it again changes nothing.
void RegisterStateNodeTypes();

} // namespace Tarn::Corvale::Vignette::Data
