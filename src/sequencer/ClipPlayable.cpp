#include "sequencer/ClipPlayable.h"

#include "platform/core/Exceptions.h"

#include <string>

namespace Tarn::Corvale::Sequencer
{

namespace
{
// Out of line: building the message's text in StartTime itself made every call, the cached answer
// included, pay for saving registers, and tracks ask for start times all the time.
[[noreturn]] void ThrowUnknownTimeUse(Data::TimeUse use)
{
    throw Engine::ArgumentOutOfRangeException("StartTimeUse", std::to_string(static_cast<std::int32_t>(use)));
}
} // namespace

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
        ThrowUnknownTimeUse(node.StartTimeUse());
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
