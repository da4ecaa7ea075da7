#pragma once
// Registration of the clip kinds (and the legacy animation player the cross-fade clip uses).

namespace Tarn::Corvale::Sequencer
{

/// Registers the screen-fade, audio, animation, mixer, particle, typewriter and instant clips.
/// Calling it again changes nothing.
void RegisterClipTypes();

} // namespace Tarn::Corvale::Sequencer
