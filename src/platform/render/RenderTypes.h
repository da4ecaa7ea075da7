#pragma once
// Registers the render stand-ins (shaders, textures, materials, meshes, renderers, cameras) with the
// type registry, after the platform's base types.

namespace Engine
{

void RegisterRenderTypes();

} // namespace Engine
