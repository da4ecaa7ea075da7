#pragma once
// Registration of the presentation library's types (screen fades, audio banks, mixer parameters,
// self-recycling audio sources) with the type registry.

namespace Tarn::Corvale
{

/// Registers the app library's types (and those below it), then the presentation types. Call once
/// at start-up; calling it again changes nothing.
void RegisterPresentationTypes();

} // namespace Tarn::Corvale
