#pragma once
// ScreenFadeNode (menu "Screen Fade"): fades the screen through the application's screen-fade
// controller. When the clip starts it pushes its fade instruction to the controller, then streams the
// curve's value (over the clip's normalized time) every frame; when it finishes, the controller keeps
// the faded image (`persist`) or switches the effect off.

#include "sequencer/ClipNode.h"

#include "platform/math/Curve.h"
#include "presentation/ScreenFadeInstruction.h"

namespace Tarn::Corvale::Sequencer::Data
{

class ScreenFadeNode : public ClipNode
{
    TARN_OBJECT(ScreenFadeNode, ClipNode, "Tarn.Corvale.Sequencer.Data.ScreenFadeNode")

public:
    float StartTime() const override { return _startTime; }
    TimeUse StartTimeUse() const override { return _startTimeUse; }
    float Duration() const override { return _duration; }
    void SetStartTime(float startTime) noexcept { _startTime = startTime; }
    void SetStartTimeUse(TimeUse use) noexcept { _startTimeUse = use; }
    void SetDuration(float duration) noexcept { _duration = duration; }

    /// The fade value over the clip's normalized time 0 to 1 (values are clamped to [0, 1]).
    const Engine::AnimationCurve& Curve() const noexcept { return _curve; }
    void SetCurve(Engine::AnimationCurve curve) { _curve = std::move(curve); }
    /// What the fade draws with; the controller copies it when the clip starts.
    const GFX::ScreenFadeInstruction& FadeInstruction() const noexcept { return _fadeInstruction; }
    void SetFadeInstruction(GFX::ScreenFadeInstruction instruction) { _fadeInstruction = std::move(instruction); }

    /// A ScreenFadePlayable.
    ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) override;

    /// Whether the faded image stays on screen after the clip completes.
    bool persist = true;

private:
    float _duration = 0;
    float _startTime = 0;
    TimeUse _startTimeUse = TimeUse::Fixed;
    Engine::AnimationCurve _curve;
    GFX::ScreenFadeInstruction _fadeInstruction;
};

} // namespace Tarn::Corvale::Sequencer::Data
