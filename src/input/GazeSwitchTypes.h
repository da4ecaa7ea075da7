#pragma once
// Registration of the gaze switch family with the type registry.

namespace Tarn::Corvale::Input
{

/// Registers the gaze switch, the sub- and super switch, the ring indicator and IContinuousSwitch.
/// RegisterInputTypes() calls it after the other gaze input types; calling it again changes nothing.
void RegisterSwitchTypes();

} // namespace Tarn::Corvale::Input
