#pragma once
// Registration of the story node library's types with the type registry.

namespace Tarn::Corvale::Vignette::Data
{

/// Registers the sequencer's types (and those below it), then the story node kinds. Call once at
/// start-up, before loading story assets; calling it again changes nothing.
void RegisterStoryNodeTypes();

} // namespace Tarn::Corvale::Vignette::Data
