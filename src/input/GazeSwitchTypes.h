#pragma once
// Registration of the gaze switch family with the type registry.

namespace Tarn::Corvale::Input
{

/// Registers the gaze input types (RegisterInputTypes) and then the gaze switches, the sub- and
/// super switch and the ring indicator. Call once at start-up; calling it again changes nothing.
void RegisterSwitchTypes();

} // namespace Tarn::Corvale::Input
