#pragma once
// BindAudioClipPlayable: plays the node's audio clip; the source's volume and pitch stay its own
// (or the volume curve's). Its length is fixed when made: the fixed duration, or the clip's length.
// A node with no audio clip set makes no playable (the constructor throws NullReferenceException),
// so its track logs it and leaves it out.

#include "sequencer/BindAudioClipNode.h"
#include "sequencer/BindAudioPlayable.h"

namespace Tarn::Corvale::Sequencer
{

class BindAudioClipPlayable : public BindAudioPlayable
{
public:
    BindAudioClipPlayable(Data::BindAudioClipNode& node, ClipPlayable* prev);

protected:
    bool CheckContent() const override;
    void SetupAudioSource(Engine::AudioSource& source) override;

private:
    Data::BindAudioClipNode& ClipNode() const { return static_cast<Data::BindAudioClipNode&>(Source()); }
};

} // namespace Tarn::Corvale::Sequencer
