/*
 * Registers the source, volume and duration settings that the audio clip nodes share; each derived
 * node registers its own sound field.
 */
#include "sequencer/BindAudioNode.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(BindAudioNode)
{
    // The strings are separate from the member names, so renaming a member leaves the registered
    // name as it was.
    type.Field("_sourceTemplate", &BindAudioNode::_sourceTemplate)
        .Field("_mixer", &BindAudioNode::_mixer)
        .Field("_volumeUse", &BindAudioNode::_volumeUse)
        .Field("_volume", &BindAudioNode::_volume)
        .Field("_durationUse", &BindAudioNode::_durationUse)
        .Field("_fixedDuration", &BindAudioNode::_fixedDuration);
}

} // namespace Tarn::Corvale::Sequencer::Data
