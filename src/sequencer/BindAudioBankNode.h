#pragma once
// BindAudioBankNode (menu "Bind Audio Bank"): plays a clip rolled from an audio bank on the target,
// with the roll's volume and pitch. Every run (and every pass of a looping sequence) rolls again.

#include "sequencer/BindAudioNode.h"

#include "presentation/AudioBank.h"

namespace Tarn::Corvale::Sequencer::Data
{

class BindAudioBankNode : public BindAudioNode
{
    TARN_OBJECT(BindAudioBankNode, BindAudioNode, "Tarn.Corvale.Sequencer.Data.BindAudioBankNode")

public:
    Audio::AudioBank* Bank() const noexcept { return _bank.GetIfPresent(); }
    void SetBank(Audio::AudioBank* bank) { _bank = bank; }

    /// The fixed duration, or the bank's longest clip (0 without a bank). A playable uses the length of
    /// the clip it rolled instead.
    float Duration() const override;
    /// A BindAudioBankPlayable.
    ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) override;

private:
    Engine::Ref<Audio::AudioBank> _bank;
};

} // namespace Tarn::Corvale::Sequencer::Data
