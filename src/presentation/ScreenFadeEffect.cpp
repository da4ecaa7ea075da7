/*
 * Keeps the instruction and value last delivered and draws with them when a camera's image pass
 * runs. ProcessFrame prepares this state and RenderFade reads it later, so an image pass without a
 * new value repeats the last fade.
 */
#include "presentation/ScreenFadeEffect.h"

#include "core/Assert.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::GFX
{

using Tarn::GFX::Assert;

TARN_DEFINE_TYPE(ScreenFadeEffect) {}

ScreenFadeEffect::~ScreenFadeEffect() = default;

void ScreenFadeEffect::OnCreate()
{
    Assert::SupportsRenderTextures(*this, Assert::Pragma::Exception);
    if (GetComponent<Engine::Camera>() == nullptr)
    {
        SetEnabled(false);
        Assert::DoLog(this, Assert::Pragma::Error, "Component '{0}' requires a Camera Component to be attached.",
                      Name());
    }
}

void ScreenFadeEffect::ProcessFrame(std::shared_ptr<ScreenFadeInstruction> instruction, float value)
{
    if (instruction)
        instruction->SetBlend(value);
    // Follows SetBlend because the move empties the local pointer.
    Store(std::move(instruction), value);
}

void ScreenFadeEffect::Store(std::shared_ptr<ScreenFadeInstruction> instruction, float value)
{
    // The effect's share outlives the controller's: when a fade ends without persist, the
    // instruction stays here until the next ProcessFrame replaces it.
    instruction_ = std::move(instruction);
    value_ = value;
}

void ScreenFadeEffect::RenderFade(Engine::RenderTexture* source, Engine::RenderTexture* destination)
{
    if (instruction_)
        Engine::Graphics::Blit(source, destination, instruction_->GetMaterial(), 0);
    else
        Engine::Graphics::Blit(source, destination);
}

} // namespace Tarn::Corvale::GFX
