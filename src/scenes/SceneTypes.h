#pragma once
// Registration of the scene-loading library's types with the type registry.

namespace Tarn::Corvale::Scenes
{

/// Registers the app library's types (and those below them), then the scene loaders and their
/// manager. Call once at start-up; calling it again changes nothing.
void RegisterSceneTypes();

} // namespace Tarn::Corvale::Scenes
