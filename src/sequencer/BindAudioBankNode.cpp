/*
 * Registers the bank clip's field and menu entry, tells how long the clip may last, and makes the
 * playable that does the rolling.
 */
#include "sequencer/BindAudioBankNode.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "sequencer/BindAudioBankPlayable.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(BindAudioBankNode)
{
    type.Field("_bank", &BindAudioBankNode::_bank)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Bind Audio Bank", SequenceGraph::StaticType()));
}

float BindAudioBankNode::Duration() const
{
    if (_durationUse == DurationUse::Fixed)
        return _fixedDuration;
    // Nothing has been rolled at this point, so the longest clip counts: a bank with clips of 2 s
    // and 5 s gives 5, even if a playable later rolls the shorter one.
    const Audio::AudioBank* bank = Bank();
    return bank != nullptr ? bank->LongestDuration() : 0.0f;
}

ClipPlayablePtr BindAudioBankNode::GeneratePlayable(ClipPlayable* prev, ClipStorage& storage)
{
    return storage.Make<BindAudioBankPlayable>(*this, prev);
}

} // namespace Tarn::Corvale::Sequencer::Data
