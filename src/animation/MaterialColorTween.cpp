/*
 * Blends two colours by the tween's weight and writes the result to a private material copy.
 * Creation resolves the property id and makes the copy, enabling and disabling attach and detach
 * it, and each progress change then goes through one write helper.
 */
#include "animation/MaterialColorTween.h"

#include "platform/render/Shader.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(MaterialColorTween)
{
    type.Field("_property", &MaterialColorTween::_property)
        .Field("_initial", &MaterialColorTween::_initial)
        .Field("_end", &MaterialColorTween::_end)
        .Method("JumpToInitial", &MaterialColorTween::JumpToInitial)
        .Method("JumpToEnd", &MaterialColorTween::JumpToEnd)
        .Method("SetInitial", &MaterialColorTween::SetInitialFromMaterial)
        .Method("SetEnd", &MaterialColorTween::SetEndFromMaterial);
}

void MaterialColorTween::OnCreate()
{
    // Resolved once: a later SetProperty changes the string, but reads and writes keep using this
    // id.
    propertyId_ = Engine::Shader::PropertyToID(_property);
    if (material_.Create(*this, _property))
        Write(_initial);
}

void MaterialColorTween::OnDisable()
{
    TweenBase::OnDisable();
    material_.Detach();
}

void MaterialColorTween::OnFirstFrame()
{
    TweenBase::OnFirstFrame();
    SetProgressInternal(CurrentProgress());
}

void MaterialColorTween::Write(const Engine::Color& color)
{
    // Without a copy there is no instance, and the write is skipped.
    if (Engine::Material* instance = material_.Instance())
        instance->SetColor(propertyId_, color);
}

void MaterialColorTween::SetProgressInternal(float p)
{
    Write(Engine::Color::Lerp(_initial, _end, Weight(p)));
    TweenBase::SetProgressInternal(p);
}

void MaterialColorTween::JumpToInitial()
{
    // Leaves the recorded progress alone, so the next progress change overwrites this colour.
    Write(_initial);
}

void MaterialColorTween::JumpToEnd()
{
    Write(_end);
}

void MaterialColorTween::SetInitialFromMaterial()
{
    // Reads the shared material rather than the copy, so the tween's own writes are not picked up.
    if (const Engine::Material* shared = material_.SharedMaterial())
        _initial = shared->GetColor(propertyId_);
}

void MaterialColorTween::SetEndFromMaterial()
{
    if (const Engine::Material* shared = material_.SharedMaterial())
        _end = shared->GetColor(propertyId_);
}

} // namespace Tarn::Corvale::Animation
