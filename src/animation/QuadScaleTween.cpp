/*
 * Resolves a renderer and caches its material on creation, then turns each progress into two
 * shader vectors on that material. The transform is never touched. The base call comes last, so
 * Completed listeners see the new scale.
 */
#include "animation/QuadScaleTween.h"

#include "platform/render/Shader.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(QuadScaleTween)
{
    type.Field("_renderer", &QuadScaleTween::_renderer);
    type.Field("_uvCenter", &QuadScaleTween::_uvCenter);
    type.Field("_startScale", &QuadScaleTween::_startScale);
    type.Field("_endScale", &QuadScaleTween::_endScale);
}

void QuadScaleTween::OnCreate()
{
    if (!_renderer)
        _renderer = GetComponent<Engine::MeshRenderer>();
    // Fetched once: a material given to the renderer later is not picked up here.
    if (Engine::MeshRenderer* renderer = _renderer.GetIfPresent())
        mat_ = renderer->GetMaterial();
}

void QuadScaleTween::SetProgressInternal(float p)
{
    // Ids, not names, on the per-frame path: the lookup by name would hash the text every call.
    static const int scaleId = Engine::Shader::PropertyToID(SCALE_PROP);
    static const int uvId = Engine::Shader::PropertyToID(UV_PROP);
    const Engine::Vector3 scale = Engine::Vector3::Lerp(_startScale, _endScale, Weight(p));
    Engine::Material& material = *mat_;
    material.SetVector(scaleId, {scale.x, scale.y, scale.z, 1.0f});
    // With uv centre (0.5, 0.5) and scale (2, 3, 1) this writes (0.5, 0.5, 2, 3); z reaches only
    // the first vector.
    material.SetVector(uvId, {_uvCenter.x, _uvCenter.y, scale.x, scale.y});
    TweenBase::SetProgressInternal(p);
}

} // namespace Tarn::Corvale::Animation
