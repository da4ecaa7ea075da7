#pragma once
// MaterialColorTween: moves a colour property (`_property`, default "_Color") of its renderer's
// material from `_initial` to `_end` by the curve's weight, on a private copy of the material (see
// TweenMaterial). It poses itself on its first frame even with `_noSetOnStart`. Without a copy
// (failed creation checks) setting the progress only records it.

#include "animation/TweenBase.h"
#include "animation/TweenMaterial.h"

#include "platform/math/Color.h"

#include <string>

namespace Tarn::Corvale::Animation
{

class MaterialColorTween : public TweenBase
{
    TARN_OBJECT(MaterialColorTween, TweenBase, "Tarn.Corvale.Animation.MaterialColorTween")

public:
    const std::string& Property() const noexcept { return _property; }
    void SetProperty(std::string property) { _property = std::move(property); }
    Engine::Color Initial() const noexcept { return _initial; }
    void SetInitial(const Engine::Color& color) noexcept { _initial = color; }
    Engine::Color End() const noexcept { return _end; }
    void SetEnd(const Engine::Color& color) noexcept { _end = color; }
    const TweenMaterial& Material() const noexcept { return material_; }

    /// Authoring commands: write `_initial` / `_end` to the copy; read the shared material's value
    /// into `_initial` / `_end`.
    void JumpToInitial();
    void JumpToEnd();
    void SetInitialFromMaterial();
    void SetEndFromMaterial();

protected:
    void OnCreate() override;
    void OnEnable() override { material_.Attach(); }
    void OnDisable() override;
    void OnFirstFrame() override;
    void SetProgressInternal(float p) override;

private:
    void Write(const Engine::Color& color);

    std::string _property = "_Color";
    Engine::Color _initial{0, 0, 0, 1};
    Engine::Color _end{1, 1, 1, 1};
    int propertyId_ = 0;
    TweenMaterial material_;
};

} // namespace Tarn::Corvale::Animation
