/*
 * Registers the shader, texture, material, mesh, renderer, camera, panorama and video types with
 * the process's type registry in one call. Base types go in ahead of the types derived from them:
 * Texture before Texture2D and RenderTexture, Renderer before MeshRenderer.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/TypeInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/VideoPlayer.h"

namespace Engine
{

void RegisterRenderTypes()
{
    TypeRegistry& registry = TypeRegistry::Instance();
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
    registry.Register<VideoPlayer>();
}

} // namespace Engine
