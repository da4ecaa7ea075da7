#pragma once
// TweenMaterial: the renderer and the private material copy a material tween writes to, so the
// shared material asset (and every other renderer using it) is never changed.
//
// Create runs the tween's creation checks: a renderer on the tween's object, and a shared material
// that declares the property (each failure disables the tween and logs the assertion error). Only
// when both hold is the copy made ("<material> (Instance)"). While the tween is enabled the copy is
// the renderer's shared material; disabling puts the original back. A tween whose checks failed
// leaves the renderer's material alone. The copy belongs to the tween and goes with it.

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/world/Component.h"

#include <memory>
#include <string_view>

namespace Tarn::Corvale::Animation
{

class TweenMaterial
{
public:
    /// Runs the checks and makes the copy; false when a check failed.
    bool Create(Engine::Component& tween, std::string_view property);
    /// Puts the copy on the renderer (the tween was enabled).
    void Attach();
    /// Puts the shared material back on the renderer (the tween was disabled).
    void Detach();

    /// The copy; null when the checks failed.
    Engine::Material* Instance() const noexcept { return instance_.get(); }
    Engine::Renderer* GetRenderer() const noexcept { return renderer_.GetIfPresent(); }
    Engine::Material* SharedMaterial() const noexcept { return sharedMaterial_.GetIfPresent(); }

private:
    Engine::Ref<Engine::Renderer> renderer_;
    Engine::Ref<Engine::Material> sharedMaterial_;
    std::unique_ptr<Engine::Material> instance_;
};

} // namespace Tarn::Corvale::Animation
