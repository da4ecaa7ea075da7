#pragma once
// Registration of the app library's types with the type registry.

namespace Tarn::Corvale
{

/// Registers the story graph library's types (and those below it), then the app's components.
/// Call once at start-up; calling it again changes nothing.
void RegisterAppTypes();

} // namespace Tarn::Corvale
