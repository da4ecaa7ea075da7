/*
 * Overrides the base ProcessFrame to call Store alone, so the shared material's blend is never
 * written from here.
 */
#include "presentation/CardboardImageFX.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::GFX
{

TARN_DEFINE_TYPE(CardboardImageFX) {}

void CardboardImageFX::ProcessFrame(std::shared_ptr<ScreenFadeInstruction> instruction, float value)
{
    Store(std::move(instruction), value);
}

} // namespace Tarn::Corvale::GFX
