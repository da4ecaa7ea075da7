#pragma once
// ParticleSystemPlayable: on its first frame at or after its start it copies the node's particle
// template under the binder's target (also on the frame that finishes it), and finishes once the time
// is past its end. Particles keep running while the sequence is paused. Clean-up (on finishing and on
// a reset) destroys the copy 0.1 s later when the node says `_cleanOnFinished`; otherwise the copy
// stays and the next pass of a looping sequence reuses it. A missing template or an unbindable
// target raises (the track reports the clip and finishes it).

#include "sequencer/ClipPlayable.h"
#include "sequencer/PlayParticleSystemNode.h"

namespace Tarn::Corvale::Sequencer
{

class ParticleSystemPlayable : public ClipPlayable
{
public:
    ParticleSystemPlayable(Data::PlayParticleSystemNode& node, ClipPlayable* prev) : ClipPlayable(&node, prev) {}

    void ProcessFrame(const FrameInfo& frameInfo) override;
    /// The copy this clip made, or null.
    Engine::ParticleSystem* Instance() const noexcept { return _particleSystemInstance.GetIfPresent(); }

protected:
    PlayState OnPlayStateChanged(PlayState value) override;

private:
    Data::PlayParticleSystemNode& Node() const { return static_cast<Data::PlayParticleSystemNode&>(Source()); }
    void CleanUp();

    Engine::Ref<Engine::ParticleSystem> _particleSystemInstance;
};

} // namespace Tarn::Corvale::Sequencer
