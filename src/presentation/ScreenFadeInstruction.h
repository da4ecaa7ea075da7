#pragma once
// ScreenFadeInstruction: what a screen fade draws with, embedded in screen-fade clip data: an
// image-effect shader, a texture to blend in and the starting blend value. The shader receives the
// camera image as "_MainTex", the texture as "_BlendTex" and the fade value as "_Blend", and renders
// the faded image in its first pass.
//
// The material is made from the shader at run time (Initialize) and belongs to the instruction. A
// copy carries the authored fields only and makes its own material when first used.

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/serialization/RecordBuilderFwd.h"

#include <memory>
#include <string>

namespace Tarn::Corvale::GFX
{

struct ScreenFadeInstruction
{
    /// The image-effect shader of the fade; a missing shader is an authoring error (the material
    /// then has no shader and blends nothing).
    Engine::Ref<Engine::Shader> shader;
    /// The texture blended in ("_BlendTex").
    Engine::Ref<Engine::Texture> blendTex;
    /// The initial blend value ("_Blend").
    float blend = 0;

    ScreenFadeInstruction() = default;
    ScreenFadeInstruction(const ScreenFadeInstruction& other);
    ScreenFadeInstruction& operator=(const ScreenFadeInstruction& other);
    ScreenFadeInstruction(ScreenFadeInstruction&&) noexcept = default;
    ScreenFadeInstruction& operator=(ScreenFadeInstruction&&) noexcept = default;
    ~ScreenFadeInstruction();

    /// Makes a new material from `shader` (releasing the previous one), looks up the property ids
    /// and sets "_BlendTex" to `blendTex` and "_Blend" to `blend` on it.
    void Initialize();
    /// The material, initializing first when there is none.
    Engine::Material* GetMaterial();
    /// The material made by the last Initialize, or null.
    const Engine::Material* Material() const noexcept { return material_.get(); }
    /// Sets "_Blend" on the material, initializing first when there is none.
    void SetBlend(float value);

    int IdMainTex() const noexcept { return idMainTex_; }
    int IdBlendTex() const noexcept { return idBlendTex_; }
    int IdBlend() const noexcept { return idBlend_; }

    /// "Shader: {0}\nTex: {1}\nBlend: {2}": the shader's and the texture's names ("<null>" when
    /// missing) and `blend`.
    std::string ToString() const;

    static void DescribeRecord(Engine::RecordBuilder<ScreenFadeInstruction>& record);

private:
    std::unique_ptr<Engine::Material> material_;
    int idMainTex_ = 0;
    int idBlendTex_ = 0;
    int idBlend_ = 0;
};

} // namespace Tarn::Corvale::GFX
