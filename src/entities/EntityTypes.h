#pragma once
// Registration of the entities library's types with the type registry.

namespace Tarn::Corvale::Data
{

/// Registers the types of the libraries below (engine, core, asset index, story graph), then the
/// tags, tag references, scene render settings, entities and entity references. Call once before
/// loading; calling it again changes nothing.
void RegisterEntityTypes();

} // namespace Tarn::Corvale::Data
