/*
 * Drives one float on a private material copy. Creation makes the copy and gives it the initial
 * value, enabling and disabling swap it on and off the renderer, and each progress writes through
 * one helper. Writes go to the copy, while the capture commands read the shared material.
 */
#include "animation/TextureBlendTween.h"

#include "platform/math/Mathf.h"
#include "platform/render/Shader.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(TextureBlendTween)
{
    type.Field("_blendProperty", &TextureBlendTween::_blendProperty)
        .Field("_initial", &TextureBlendTween::_initial)
        .Field("_end", &TextureBlendTween::_end)
        .Method("JumpToInitial", &TextureBlendTween::JumpToInitial)
        .Method("JumpToEnd", &TextureBlendTween::JumpToEnd)
        .Method("SetInitial", &TextureBlendTween::SetInitialFromMaterial)
        .Method("SetEnd", &TextureBlendTween::SetEndFromMaterial);
}

void TextureBlendTween::OnCreate()
{
    // Resolved before the first write needs it, and only here, so renaming the property later does
    // not change the target.
    propertyId_ = Engine::Shader::PropertyToID(_blendProperty);
    if (material_.Create(*this, _blendProperty))
        Write(_initial);
}

void TextureBlendTween::OnDisable()
{
    // The base stops the triggered routine before the original material returns to the renderer.
    TweenBase::OnDisable();
    material_.Detach();
}

void TextureBlendTween::Write(float value)
{
    if (Engine::Material* instance = material_.Instance())
        instance->SetFloat(propertyId_, value);
}

void TextureBlendTween::SetProgressInternal(float p)
{
    Write(Engine::Mathf::Lerp(_initial, _end, Weight(p)));
    TweenBase::SetProgressInternal(p);
}

void TextureBlendTween::JumpToInitial()
{
    Write(_initial);
}

void TextureBlendTween::JumpToEnd()
{
    Write(_end);
}

void TextureBlendTween::SetInitialFromMaterial()
{
    // Reading the original means a value this tween wrote to its copy is not captured.
    if (const Engine::Material* shared = material_.SharedMaterial())
        _initial = shared->GetFloat(propertyId_);
}

void TextureBlendTween::SetEndFromMaterial()
{
    if (const Engine::Material* shared = material_.SharedMaterial())
        _end = shared->GetFloat(propertyId_);
}

} // namespace Tarn::Corvale::Animation
