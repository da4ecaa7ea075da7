#pragma once
// BindAudioBankPlayable: plays a clip rolled from the node's bank, with the roll's volume and pitch
// (they replace the volume curve's first value; a Dynamic curve takes over from the next frame). It
// rolls when made and again on every reset, so a clip whose length is its sound's may change length
// from one pass of a looping sequence to the next. A roll that yields no clip (an empty bank) plays
// nothing: the clip logs a warning and finishes.

#include "sequencer/BindAudioBankNode.h"
#include "sequencer/BindAudioPlayable.h"

namespace Tarn::Corvale::Sequencer
{

class BindAudioBankPlayable : public BindAudioPlayable
{
public:
    BindAudioBankPlayable(Data::BindAudioBankNode& node, ClipPlayable* prev);

    /// The current roll.
    const Audio::AudioBank::AudioBankResult& BankResult() const noexcept { return _bankResult; }

protected:
    bool CheckContent() const override;
    void SetupAudioSource(Engine::AudioSource& source) override;
    void OnReset() override { Roll(); }

private:
    Data::BindAudioBankNode& BankNode() const { return static_cast<Data::BindAudioBankNode&>(Source()); }
    // Draws clip, volume and pitch samples (in that order) and fixes the clip's length.
    void Roll();

    Audio::AudioBank::AudioBankResult _bankResult;
};

} // namespace Tarn::Corvale::Sequencer
