#pragma once
// Registration of the discrete, head and timed switches with the type registry.

namespace Tarn::Corvale::Input
{

/// Registers the gaze input types (RegisterInputTypes), the continuous-switch contract, then the
/// discrete, head, smooth, threshold, wait, auto and secret switches. Call once at start-up; calling it
/// again changes nothing.
void RegisterDiscreteSwitchTypes();

} // namespace Tarn::Corvale::Input
