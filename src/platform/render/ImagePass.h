#pragma once
// IImagePass: a component on a camera's scene object that processes the camera's image. After the
// camera renders (in the render phase of each frame, or in Camera::Render), each live image pass on
// its object runs in component order: the first gets the camera's image as `source`, each later one
// the previous one's `destination`, and the last one writes the camera's output (its target texture,
// or its screen buffer). Neither texture is ever null. A pass that draws nothing into `destination`
// leaves it as it was; Graphics::Blit(source, destination) copies the image on unchanged.

#include "platform/core/TypeInfo.h"

namespace Engine
{

class RenderTexture;

class IImagePass
{
    TARN_INTERFACE(IImagePass, "HostkitEngine.IImagePass")

public:
    virtual ~IImagePass() = default;
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

} // namespace Engine
