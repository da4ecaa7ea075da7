#pragma once
// WaitForSecondsNode (menu "Wait for Seconds"): waits `_seconds` of game time (scaled by the time
// scale), then moves on.
//
// Enter notes the game time; the frame step moves on once the game time has reached that time plus
// `_seconds`. The earliest move is the first frame step after Enter (a wait of 0 never moves on
// inside Enter).

#include "story/graph/VignetteNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class WaitForSecondsNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(WaitForSecondsNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.WaitForSecondsNode")

public:
    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    bool TakesTime() const override { return true; }
    void Enter(const std::any& input) override;
    void Update() override;

    float Seconds() const noexcept { return _seconds; }
    void SetSeconds(float seconds) noexcept { _seconds = seconds; }

private:
    float _seconds = 0.0f;

    // Kept in double: a float game time would round waits noticeably after a few hours of play.
    double _timeEntered = 0.0;
};

} // namespace Tarn::Corvale::Vignette::Data
