#pragma once
// ScreenFadeEffect: the base of the per-device fade effects on a rendering camera's scene object.
// The ScreenFadeController hands every listed effect the instruction in force and the fade value
// each frame (ProcessFrame), and enables or disables the effects as fades start and end.
//
// When created, an effect checks that the platform renders into off-screen targets (otherwise it
// throws AssertException "Platform does not support RenderTextures.") and that a camera is attached
// (otherwise it disables itself and logs the error "Component '{0}' requires a Camera Component to
// be attached.").
//
// Effects that draw (GenericImageFX, OVRImageFX, Video360ImageFX) are image passes of their camera:
// without an instruction they copy the image on unchanged, otherwise they render it through the
// instruction's material (first pass). A disabled effect takes no part in rendering.

#include "presentation/ScreenFadeInstruction.h"

#include "platform/render/Texture.h"
#include "platform/world/Component.h"

#include <memory>

namespace Tarn::Corvale::GFX
{

class ScreenFadeEffect : public Engine::Component
{
    TARN_OBJECT(ScreenFadeEffect, Engine::Component, "Tarn.Corvale.GFX.ScreenFadeEffect")

public:
    /// Takes the instruction in force (possibly none) and the fade value; the drawing effects also
    /// set the instruction's blend to the value.
    virtual void ProcessFrame(std::shared_ptr<ScreenFadeInstruction> instruction, float value);

    /// The instruction last received, or null.
    const ScreenFadeInstruction* Instruction() const noexcept { return instruction_.get(); }
    /// The fade value last received.
    float Value() const noexcept { return value_; }

    ~ScreenFadeEffect() override = 0;

protected:
    /// The checks above; subclasses that check more call this first.
    void OnCreate() override;

    /// Stores the instruction and value without touching the material.
    void Store(std::shared_ptr<ScreenFadeInstruction> instruction, float value);
    /// The image pass of the drawing effects.
    void RenderFade(Engine::RenderTexture* source, Engine::RenderTexture* destination);

private:
    // Shared with the controller, so the material stays valid for as long as an effect may draw it.
    std::shared_ptr<ScreenFadeInstruction> instruction_;
    float value_ = 0;
};

} // namespace Tarn::Corvale::GFX
