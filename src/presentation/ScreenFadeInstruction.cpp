/*
 * Builds and owns the material a fade is drawn with, from three authored fields. Initialize
 * creates the material and looks up the property ids; GetMaterial runs it on first use, and
 * SetBlend relies on that.
 */
#include "presentation/ScreenFadeInstruction.h"

#include "core/SceneObjectExtensions.h"
#include "platform/core/Format.h"
#include "platform/serialization/FieldCodecs.h"

namespace Tarn::Corvale::GFX
{

// The material stays null in the copy, so two fades made from the same clip data don't write their
// blend values to one material.
ScreenFadeInstruction::ScreenFadeInstruction(const ScreenFadeInstruction& other)
    : shader(other.shader), blendTex(other.blendTex), blend(other.blend)
{
}

ScreenFadeInstruction& ScreenFadeInstruction::operator=(const ScreenFadeInstruction& other)
{
    // Without this test, assigning an instruction to itself would throw away its material.
    if (this != &other)
    {
        shader = other.shader;
        blendTex = other.blendTex;
        blend = other.blend;
        // The old material was built from the previous fields; dropping it makes the next
        // GetMaterial build one from the new ones.
        material_.reset();
    }
    return *this;
}

ScreenFadeInstruction::~ScreenFadeInstruction() = default;

void ScreenFadeInstruction::DescribeRecord(Engine::RecordBuilder<ScreenFadeInstruction>& record)
{
    record.Field("shader", &ScreenFadeInstruction::shader)
        .Field("blendTex", &ScreenFadeInstruction::blendTex)
        .Field("blend", &ScreenFadeInstruction::blend);
}

void ScreenFadeInstruction::Initialize()
{
    // Only the newest material is ever drawn with, so the previous one goes at once.
    if (Engine::Shader* source = shader.GetIfPresent())
        material_ = std::make_unique<Engine::Material>(*source);
    else
        material_ = std::make_unique<Engine::Material>();
    idMainTex_ = Engine::Shader::PropertyToID("_MainTex");
    idBlendTex_ = Engine::Shader::PropertyToID("_BlendTex");
    idBlend_ = Engine::Shader::PropertyToID("_Blend");
    material_->SetTexture(idBlendTex_, blendTex.GetIfPresent());
    material_->SetFloat(idBlend_, blend);
}

Engine::Material* ScreenFadeInstruction::GetMaterial()
{
    if (!material_)
        Initialize();
    return material_.get();
}

void ScreenFadeInstruction::SetBlend(float value)
{
    // Changes the material and not the field: with blend at 0.25, SetBlend(0.8) leaves ToString
    // reporting 0.25, and a later Initialize starts from 0.25 again.
    GetMaterial()->SetFloat(idBlend_, value);
}

std::string ScreenFadeInstruction::ToString() const
{
    return Engine::Format("Shader: {0}\nTex: {1}\nBlend: {2}", Core::SceneObjectExtensions::SafeName(shader.Get()),
                          Core::SceneObjectExtensions::SafeName(blendTex.Get()), blend);
}

} // namespace Tarn::Corvale::GFX
