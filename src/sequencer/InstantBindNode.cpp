/*
 * Declares the instant-action interface to the type system and gives bound instant clips their
 * shared playable, made in the track's storage.
 */
#include "sequencer/InstantBindNode.h"

#include "platform/world/Reflect.h"
#include "sequencer/InstantPlayable.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(InstantBindNode)
{
    type.Implements<IInstantNode>();
}

ClipPlayablePtr InstantBindNode::GeneratePlayable(ClipPlayable* prev, ClipStorage& storage)
{
    return storage.Make<InstantPlayable>(*this, prev);
}

} // namespace Tarn::Corvale::Sequencer::Data
