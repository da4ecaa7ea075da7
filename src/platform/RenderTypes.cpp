/*
 * Registers the rendering types with the shared TypeRegistry, as the rendering step of
 * RegisterPlatformTypes.
 */
#include "platform/RenderTypes.h"

#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/Shader.h"
#include "platform/Texture.h"
#include "platform/TypeInfo.h"

namespace Engine
{

void RegisterRenderTypes()
{
    TypeRegistry& registry = TypeRegistry::Instance();
    // Bases precede the types derived from them: Texture comes before Texture2D and RenderTexture,
    // and Renderer before MeshRenderer.
    registry.Register<Shader>();
    registry.Register<Texture>();
    registry.Register<Texture2D>();
    registry.Register<RenderTexture>();
    registry.Register<Material>();
    registry.Register<Mesh>();
    registry.Register<MeshFilter>();
    registry.Register<Renderer>();
    registry.Register<MeshRenderer>();
    registry.Register<Camera>();
    registry.Register<PanoramaCapture>();
}

} // namespace Engine
