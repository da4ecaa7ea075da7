#pragma once
// SetActiveNode (menu "Set Active"): switches its binder's target scene object on or off and moves on
// at once. A binder that cannot be resolved is reported and the story moves on.

#include "entities/Binder.h"
#include "story/graph/VignetteNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class SetActiveNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(SetActiveNode, Plotweaver::VignetteData::VignetteNode, "Tarn.Corvale.Vignette.Data.SetActiveNode")

public:
    using Binder = Corvale::Data::Entities::Binder;

    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    void Enter(const std::any& input) override;

    /// "{binder}\nTo : {Active|Inactive}".
    std::string ToViewString() const;

    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }
    bool Active() const noexcept { return _active; }
    void SetActive(bool active) noexcept { _active = active; }

private:
    Binder _binder;
    bool _active = false;
};

} // namespace Tarn::Corvale::Vignette::Data
