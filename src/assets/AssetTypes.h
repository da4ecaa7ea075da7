#pragma once
// Registration of the asset index library's types with the type registry.

namespace Tarn::AssetManagement
{

/// Registers the engine's and the core library's types, then the index and the data bundle. Call
/// once before loading assets; calling it again changes nothing.
void RegisterAssetTypes();

} // namespace Tarn::AssetManagement
