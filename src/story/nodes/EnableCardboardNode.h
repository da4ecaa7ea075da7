#pragma once
// EnableCardboardNode (menu "Enable Cardboard"): switches the headset's stereo rendering on or off
// and moves on at once.

#include "story/graph/VignetteNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class EnableCardboardNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(EnableCardboardNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.EnableCardboardNode")

public:
    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    void Enter(const std::any& input) override;

    /// "Cardboard To : {Enabled|Disabled}".
    std::string ToViewString() const;

    bool Enabled() const noexcept { return _enabled; }
    void SetEnabled(bool enabled) noexcept { _enabled = enabled; }

private:
    bool _enabled = false;
};

} // namespace Tarn::Corvale::Vignette::Data
