#pragma once
// QuadScaleTween: scales a quad in its shader instead of through the transform. It writes the scale
// between `_startScale` and `_endScale` into the material vector "_Transform" (x, y, z, 1) and the
// texture transform "_TexTransform" (uv centre x, y, scale x, y) of its renderer's own material.
//
// When created it takes `_renderer`, or the mesh renderer on its own object (stored back), and
// that renderer's own material instance. Without a renderer or material, setting a progress raises
// the engine's null-reference error.

#include "animation/TweenBase.h"

#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Tarn::Corvale::Animation
{

class QuadScaleTween : public TweenBase
{
    TARN_OBJECT(QuadScaleTween, TweenBase, "Tarn.Corvale.Animation.QuadScaleTween")

public:
    static constexpr const char* SCALE_PROP = "_Transform";
    static constexpr const char* UV_PROP = "_TexTransform";

    Engine::MeshRenderer* GetRenderer() const noexcept { return _renderer.GetIfPresent(); }
    /// The material the tween writes; null until created with a renderer that has a material.
    Engine::Material* Mat() const noexcept { return mat_.GetIfPresent(); }
    Engine::Vector2 UvCenter() const noexcept { return _uvCenter; }
    void SetUvCenter(const Engine::Vector2& center) noexcept { _uvCenter = center; }
    Engine::Vector3 StartScale() const noexcept { return _startScale; }
    void SetStartScale(const Engine::Vector3& scale) noexcept { _startScale = scale; }
    Engine::Vector3 EndScale() const noexcept { return _endScale; }
    void SetEndScale(const Engine::Vector3& scale) noexcept { _endScale = scale; }

protected:
    void OnCreate() override;
    void SetProgressInternal(float p) override;

private:
    Engine::Ref<Engine::MeshRenderer> _renderer;
    Engine::Vector2 _uvCenter{0.5f, 0.5f};
    Engine::Vector3 _startScale;
    Engine::Vector3 _endScale;

    Engine::Ref<Engine::Material> mat_;
};

} // namespace Tarn::Corvale::Animation
