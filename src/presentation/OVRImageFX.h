#pragma once
// OVRImageFX: the screen fade on the headset rig's cameras; it fades as GenericImageFX does.

#include "platform/render/ImagePass.h"
#include "presentation/ScreenFadeEffect.h"

namespace Tarn::Corvale::GFX
{

class OVRImageFX : public ScreenFadeEffect, public Engine::IImagePass
{
    TARN_OBJECT(OVRImageFX, ScreenFadeEffect, "Tarn.Corvale.GFX.OVRImageFX")

public:
    /// Runs after the camera renders: see ScreenFadeEffect.
    void OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) override;
};

} // namespace Tarn::Corvale::GFX
