/*
 * Joins the camera's image passes through its type description; RenderFade in the base class draws
 * the image.
 */
#include "presentation/OVRImageFX.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::GFX
{

TARN_DEFINE_TYPE(OVRImageFX)
{
    type.Implements<Engine::IImagePass>();
}

void OVRImageFX::OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination)
{
    RenderFade(source, destination);
}

} // namespace Tarn::Corvale::GFX
