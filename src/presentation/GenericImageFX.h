#pragma once
// GenericImageFX: the screen fade on a plain rendering camera: it sets the instruction's blend to
// each fade value and renders its camera's image through the instruction's material.

#include "platform/render/ImagePass.h"
#include "presentation/ScreenFadeEffect.h"

namespace Tarn::Corvale::GFX
{

class GenericImageFX : public ScreenFadeEffect, public Engine::IImagePass
{
    TARN_OBJECT(GenericImageFX, ScreenFadeEffect, "Tarn.Corvale.GFX.GenericImageFX")

public:
    /// Runs after the camera renders: see ScreenFadeEffect.
    void OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) override;
};

} // namespace Tarn::Corvale::GFX
