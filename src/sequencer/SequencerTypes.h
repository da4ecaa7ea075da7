#pragma once
// Registration of the sequencer's types with the type registry.

namespace Tarn::Corvale::Sequencer
{

/// Registers the animation library's types (and those below it), then the sequence graph, its nodes,
/// the clip kinds and the sequence player. Call once at start-up; calling it again changes nothing.
void RegisterSequencerTypes();

} // namespace Tarn::Corvale::Sequencer
