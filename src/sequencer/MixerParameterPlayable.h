#pragma once
// MixerParameterPlayable: reads the parameter's value on the clip's first processed frame and moves
// it toward the node's target as the clip's time goes by (see MixerParameterNode). A clip of
// duration 0 finishes on its first processed frame; finishing writes the target exactly (also when
// the clip never ran), and a reset reads the starting value again on the next pass. A parameter
// asset whose mixer or name is missing logs on every write, and the clip goes on; a clip without a
// parameter asset is reported once and finished.

#include "sequencer/ClipPlayable.h"
#include "sequencer/MixerParameterNode.h"

#include "platform/math/Mathf.h"

namespace Tarn::Corvale::Sequencer
{

class MixerParameterPlayable : public ClipPlayable
{
public:
    MixerParameterPlayable(Data::MixerParameterNode& node, ClipPlayable* prev) : ClipPlayable(&node, prev) {}

    void ProcessFrame(const FrameInfo& frameInfo) override;

protected:
    PlayState OnPlayStateChanged(PlayState value) override;

private:
    Data::MixerParameterNode& Node() const { return static_cast<Data::MixerParameterNode&>(Source()); }
    // The node's parameter asset; NullReferenceException without one (the track reports the clip).
    Audio::AudioMixerParameter& Parameter() const;

    // The lowest float until the starting value has been read.
    float _startClipValue = Engine::Mathf::Lowest;
};

} // namespace Tarn::Corvale::Sequencer
