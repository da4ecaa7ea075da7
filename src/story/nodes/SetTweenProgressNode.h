#pragma once
// SetTweenProgressNode (menu "Set Tween Progress"): sets every tween on its binder's target to
// `_progress` and moves on at once. With `_unsetTrigger` it first stops each tween's triggered
// routine, so a tween that ignores outside progress while triggered takes the new value.

#include "animation/TweenBase.h"
#include "entities/Binder.h"
#include "story/graph/VignetteNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class SetTweenProgressNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(SetTweenProgressNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.SetTweenProgressNode")

public:
    using Binder = Corvale::Data::Entities::Binder;

    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    void Enter(const std::any& input) override;

    /// "{binder}\nTo : {progress} Unset Trigger" (the last words only with `_unsetTrigger`).
    std::string ToViewString() const;

    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }
    bool GetUnsetTrigger() const noexcept { return _unsetTrigger; }
    void SetUnsetTrigger(bool unset) noexcept { _unsetTrigger = unset; }
    float GetProgress() const noexcept { return _progress; }
    void SetProgress(float progress) noexcept { _progress = progress; }

private:
    Binder _binder;
    bool _unsetTrigger = true;
    float _progress = 0.0f;
};

} // namespace Tarn::Corvale::Vignette::Data
