/*
 * Checks a renderer and its material, copies that material, and swaps copy and original on
 * request. Create must succeed before Attach or Detach has an effect, since both need the copy.
 */
#include "animation/TweenMaterial.h"

#include "core/Assert.h"

namespace Tarn::Corvale::Animation
{

using Tarn::GFX::Assert;

bool TweenMaterial::Create(Engine::Component& tween, std::string_view property)
{
    Engine::Renderer* renderer = Assert::GetComponent<Engine::Renderer>(tween, Assert::Pragma::Error);
    if (renderer == nullptr)
        return false;
    renderer_ = renderer;
    Engine::Material* shared = renderer->SharedMaterial();
    // Remembered before Attach can replace it on the renderer, so Detach has the original to
    // restore; it stays set even when the property check below fails.
    sharedMaterial_ = shared;
    if (!Assert::HasMaterialProperty(tween, shared, property, Assert::Pragma::Error))
        return false;
    instance_ = std::make_unique<Engine::Material>(*shared);
    instance_->SetName(shared->Name() + " (Instance)");
    return true;
}

void TweenMaterial::Attach()
{
    if (Engine::Renderer* renderer = renderer_.GetIfPresent(); renderer != nullptr && instance_ != nullptr)
        renderer->SetSharedMaterial(instance_.get());
}

void TweenMaterial::Detach()
{
    if (Engine::Renderer* renderer = renderer_.GetIfPresent(); renderer != nullptr && instance_ != nullptr)
        renderer->SetSharedMaterial(sharedMaterial_.GetIfPresent());
}

} // namespace Tarn::Corvale::Animation
