#include "sequencer/ClipPlayable.h"

#include "platform/core/Exceptions.h"

#include <string>

namespace Tarn::Corvale::Sequencer
{

ClipPlayable::ClipPlayable(Data::ClipNode* clipNode, ClipPlayable* prev) : _source(clipNode), _prev(prev)
{
    if (clipNode == nullptr)
        throw Engine::ArgumentNullException("clipNode");
}

float ClipPlayable::StartTime() const
{
    if (startKnown_)
        return start_;
    const Data::ClipNode& node = Source();
    float start = 0;
    switch (node.StartTimeUse())
    {
    case Data::TimeUse::Fixed:
        start = node.StartTime();
        break;
    case Data::TimeUse::RelativeToPrevious:
        start = (_prev != nullptr ? _prev->EndTime() : 0.0f) + node.StartTime();
        break;
    default:
        throw Engine::ArgumentOutOfRangeException("StartTimeUse",
                                                  std::to_string(static_cast<std::int32_t>(node.StartTimeUse())));
    }
    start_ = start;
    startKnown_ = true;
    return start;
}

float ClipPlayable::EndTime() const
{
    return StartTime() + Source().Duration();
}

} // namespace Tarn::Corvale::Sequencer
