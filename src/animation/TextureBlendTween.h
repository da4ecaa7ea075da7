#pragma once
// TextureBlendTween: moves a float property (`_blendProperty`, default "_Blend", typically the
// cross-fade between two textures in the object's shader) of its renderer's material from `_initial`
// to `_end` by the curve's weight (clamped to [0, 1]), on a private copy of the material (see
// TweenMaterial). Without a copy (failed creation checks) setting the progress only records it.

#include "animation/TweenBase.h"
#include "animation/TweenMaterial.h"

#include <string>

namespace Tarn::Corvale::Animation
{

class TextureBlendTween : public TweenBase
{
    TARN_OBJECT(TextureBlendTween, TweenBase, "Tarn.Corvale.Animation.TextureBlendTween")

public:
    const std::string& BlendProperty() const noexcept { return _blendProperty; }
    void SetBlendProperty(std::string property) { _blendProperty = std::move(property); }
    float Initial() const noexcept { return _initial; }
    void SetInitial(float value) noexcept { _initial = value; }
    float End() const noexcept { return _end; }
    void SetEnd(float value) noexcept { _end = value; }
    const TweenMaterial& Material() const noexcept { return material_; }

    /// Authoring commands, as on MaterialColorTween.
    void JumpToInitial();
    void JumpToEnd();
    void SetInitialFromMaterial();
    void SetEndFromMaterial();

protected:
    void OnCreate() override;
    void OnEnable() override { material_.Attach(); }
    void OnDisable() override;
    void SetProgressInternal(float p) override;

private:
    void Write(float value);

    std::string _blendProperty = "_Blend";
    float _initial = 0;
    float _end = 1;
    int propertyId_ = 0;
    TweenMaterial material_;
};

} // namespace Tarn::Corvale::Animation
