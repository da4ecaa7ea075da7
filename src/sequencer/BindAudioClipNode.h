#pragma once
// BindAudioClipNode (menu "Bind Audio Clip"): plays one audio clip on the target.

#include "sequencer/BindAudioNode.h"

namespace Tarn::Corvale::Sequencer::Data
{

class BindAudioClipNode : public BindAudioNode
{
    TARN_OBJECT(BindAudioClipNode, BindAudioNode, "Tarn.Corvale.Sequencer.Data.BindAudioClipNode")

public:
    Engine::AudioClip* Clip() const noexcept { return _clip.GetIfPresent(); }
    void SetClip(Engine::AudioClip* clip) { _clip = clip; }

    /// The fixed duration, or the clip's length (0 without a clip).
    float Duration() const override;
    /// A BindAudioClipPlayable.
    ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) override;

private:
    Engine::Ref<Engine::AudioClip> _clip;
};

} // namespace Tarn::Corvale::Sequencer::Data
