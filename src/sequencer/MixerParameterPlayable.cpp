/*
 * Moves a mixer parameter from the value it holds at the clip's first running frame to the node's
 * target. ProcessFrame captures that value once, then writes an interpolated one per frame until
 * the time passes the end. The state change to Finished writes the target itself, and a reset to
 * Uninitalized discards the captured value so that the next pass starts from the parameter's
 * current one.
 */
#include "sequencer/MixerParameterPlayable.h"

#include "platform/core/Exceptions.h"

#include <string>

namespace Tarn::Corvale::Sequencer
{

Audio::AudioMixerParameter& MixerParameterPlayable::Parameter() const
{
    Audio::AudioMixerParameter* parameter = Node().MixerParameter();
    if (parameter == nullptr)
        throw Engine::NullReferenceException("The clip has no mixer parameter.");
    return *parameter;
}

void MixerParameterPlayable::ProcessFrame(const FrameInfo& frameInfo)
{
    const float t = frameInfo.time;
    const float start = StartTime();
    if (t < start)
        return;
    const Data::MixerParameterNode& node = Node();
    const float duration = node.Duration();
    // The duration test comes before the division below, so a zero-length clip never divides by
    // zero. A frame exactly at the end is still interpolated, and the clip finishes on the next
    // later one.
    if (t > EndTime() || Engine::Mathf::Approximately(duration, 0.0f))
    {
        SetState(PlayState::Finished);
        return;
    }
    // Lowest marks "not read yet". Reading on every frame would take the clip's own last write as
    // the start.
    if (Engine::Mathf::Approximately(_startClipValue, Engine::Mathf::Lowest))
        _startClipValue = Parameter().Get();
    // With start 2, duration 4 and time 3, w is 0.25; going from -20 to 0 the span is 20, so the
    // linear case writes -15.
    const float w = (t - start) / duration;
    const float span = node.Target() - _startClipValue;
    switch (node.CurveUse())
    {
    case Data::CurveUse::Dynamic:
        // The curve's value may leave 0 to 1: at 1.5 the example above writes 10, beyond the
        // target.
        Parameter().Set(_startClipValue + node.Curve().Evaluate(w) * span);
        break;
    case Data::CurveUse::None:
    case Data::CurveUse::Fixed:
        Parameter().Set(_startClipValue + span * Engine::Mathf::Clamp01(w));
        break;
    default:
        throw Engine::ArgumentOutOfRangeException("CurveUse",
                                                  std::to_string(static_cast<std::int32_t>(node.CurveUse())));
    }
}

PlayState MixerParameterPlayable::OnPlayStateChanged(PlayState value)
{
    RequireKnownState(value);
    switch (value)
    {
    case PlayState::Uninitalized:
        _startClipValue = Engine::Mathf::Lowest;
        break;
    case PlayState::Finished:
        // A curve need not end at 1, and a long frame can skip the last stretch, so the target is
        // written here whatever was written before.
        Parameter().Set(Node().Target());
        break;
    default:
        break;
    }
    return value;
}

} // namespace Tarn::Corvale::Sequencer
