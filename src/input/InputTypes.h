#pragma once
// Registration of the input library's types with the type registry.

namespace Tarn::Corvale::Input
{

/// Registers the animation library's types (and those below it), the engine's physics, camera and
/// pointer-event types, then the gaze input types. Call once at start-up; calling it again changes
/// nothing.
void RegisterInputTypes();

} // namespace Tarn::Corvale::Input
