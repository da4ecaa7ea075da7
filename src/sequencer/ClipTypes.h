#pragma once
// Registration of the screen-fade and audio clip kinds with the type registry.

namespace Tarn::Corvale::Sequencer
{

/// Registers the screen-fade clip and the audio clips (bank and single clip) with their bases.
/// Calling it again changes nothing.
void RegisterClipTypes();

} // namespace Tarn::Corvale::Sequencer
