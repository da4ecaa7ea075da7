#pragma once
// Video360ImageFX: the screen fade on the camera of the flat 360-degree video mode; it fades as
// GenericImageFX does. Besides the base checks it requires the panorama capture component of the
// video mode's platform package on its scene object, and throws AssertException "Component '{0}'
// requires a '{1}' Component to be attached." without one.

#include "presentation/ScreenFadeEffect.h"

#include "platform/render/ImagePass.h"

#include <string_view>

namespace Tarn::Corvale::GFX
{

class Video360ImageFX : public ScreenFadeEffect, public Engine::IImagePass
{
    TARN_OBJECT(Video360ImageFX, ScreenFadeEffect, "Tarn.Corvale.GFX.Video360ImageFX")

public:
    /// The registered type name of the panorama capture component.

    /// Runs after the camera renders: see ScreenFadeEffect.
    void OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) override;

protected:
    void OnCreate() override;
};

} // namespace Tarn::Corvale::GFX
