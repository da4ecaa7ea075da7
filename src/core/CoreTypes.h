#pragma once
// Registration of the core library's types with the type registry.

namespace Tarn::Core
{

/// Registers the core types that authored data can name. Call once at start-up, after the engine's own
/// types; calling it again changes nothing.
void RegisterCoreTypes();

} // namespace Tarn::Core
