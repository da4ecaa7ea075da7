#pragma once
// CardboardImageFX: the screen fade on the phone viewer rig. It keeps the instruction and value it
// is given but draws nothing: it is no image pass, and it leaves the instruction's blend alone.

#include "presentation/ScreenFadeEffect.h"

namespace Tarn::Corvale::GFX
{

class CardboardImageFX : public ScreenFadeEffect
{
    TARN_OBJECT(CardboardImageFX, ScreenFadeEffect, "Tarn.Corvale.GFX.CardboardImageFX")

public:
    void ProcessFrame(std::shared_ptr<ScreenFadeInstruction> instruction, float value) override;
};

} // namespace Tarn::Corvale::GFX
