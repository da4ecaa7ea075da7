/*
 * Declares itself an image pass in its type description and leaves the drawing to RenderFade in
 * the base class.
 */
#include "presentation/GenericImageFX.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::GFX
{

TARN_DEFINE_TYPE(GenericImageFX)
{
    type.Implements<Engine::IImagePass>();
}

void GenericImageFX::OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination)
{
    RenderFade(source, destination);
}

} // namespace Tarn::Corvale::GFX
