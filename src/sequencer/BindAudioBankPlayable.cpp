/*
 * Draws a clip with its volume and pitch from the node's bank and keeps that result until the next
 * roll. Construction and reset both roll; CheckContent and SetupAudioSource then work on the same
 * kept result.
 */
#include "sequencer/BindAudioBankPlayable.h"

#include "platform/math/Random.h"

namespace Tarn::Corvale::Sequencer
{

BindAudioBankPlayable::BindAudioBankPlayable(Data::BindAudioBankNode& node, ClipPlayable* prev)
    : BindAudioPlayable(node, prev)
{
    Roll();
}

void BindAudioBankPlayable::Roll()
{
    const Data::BindAudioBankNode& node = BankNode();
    // Cleared first, so that a node whose bank is gone does not go on playing the clip of an
    // earlier roll.
    _bankResult = {};
    if (const Audio::AudioBank* bank = node.Bank())
    {
        // Separate statements fix the order of the draws; as arguments of one call they could be
        // evaluated in any order.
        const float clipRand = Engine::Random::Value();
        const float volRand = Engine::Random::Value();
        const float pitchRand = Engine::Random::Value();
        _bankResult = bank->GetResult(clipRand, volRand, pitchRand);
    }
    // A fixed duration replaces only the length; the sound has still been rolled anew above.
    if (node.DurationUse() == Data::DurationUse::Fixed)
    {
        _duration = node.FixedDuration();
        return;
    }
    const Engine::AudioClip* clip = _bankResult.Clip.GetIfPresent();
    _duration = clip != nullptr ? clip->Length() : 0.0f;
}

bool BindAudioBankPlayable::CheckContent() const
{
    const Data::BindAudioBankNode& node = BankNode();
    // The bank is tested first because the warning below reads its name.
    if (node.Bank() == nullptr)
    {
        Log().Error(&node, "Audio bank clip {0} has no audio bank to play and was finished", node.NodeID);
        return false;
    }
    if (_bankResult.Clip.GetIfPresent() == nullptr)
    {
        Log().Warning(&node, "Audio bank {0} gave no clip to play; audio bank clip {1} was finished",
                      node.Bank()->Name(), node.NodeID);
        return false;
    }
    return true;
}

void BindAudioBankPlayable::SetupAudioSource(Engine::AudioSource& source)
{
    _bankResult.SetupAudioSource(source);
}

} // namespace Tarn::Corvale::Sequencer
