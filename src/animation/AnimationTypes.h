#pragma once
// Registration of the animation library's types with the type registry.

namespace Tarn::Corvale::Animation
{

/// Registers the app library's types (and those below it) and the render stand-ins, then the tweens. Call once at
/// start-up; calling it again changes nothing.
void RegisterAnimationTypes();

} // namespace Tarn::Corvale::Animation
