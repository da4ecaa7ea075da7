/*
 * Extends the base class's creation checks with one for the panorama capture component, and leaves
 * the drawing to RenderFade.
 */
#include "presentation/Video360ImageFX.h"

#include "core/Assert.h"
#include "platform/render/Camera.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::GFX
{

TARN_DEFINE_TYPE(Video360ImageFX)
{
    type.Implements<Engine::IImagePass>();
}

void Video360ImageFX::OnCreate()
{
    // A missing camera disables the effect without throwing, so the capture check below still runs
    // in that case.
    ScreenFadeEffect::OnCreate();
    if (GetSceneObject().GetComponent<Engine::PanoramaCapture>() == nullptr)
        Tarn::GFX::Assert::DoLog(this, Tarn::GFX::Assert::Pragma::Exception,
                                 "Component '{0}' requires a '{1}' Component to be attached.", Name(),
                                 Engine::PanoramaCapture::TypeFullName);
}

void Video360ImageFX::OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination)
{
    RenderFade(source, destination);
}

} // namespace Tarn::Corvale::GFX
