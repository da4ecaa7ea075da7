#include "sequencer/SequencePlayable.h"

#include "platform/core/Exceptions.h"
#include "sequencer/SequenceOpenNode.h"

#include <string>

namespace Tarn::Corvale::Sequencer
{

namespace
{
std::string TypeNameOf(const Engine::Object* object)
{
    return object != nullptr ? object->GetType().FullName() : std::string("<null>");
}
} // namespace

SequencePlayable::SequencePlayable(Data::SequenceGraph* source, SequencePlayer* player)
{
    if (source == nullptr)
        throw Engine::ArgumentNullException("source");
    if (player == nullptr)
        throw Engine::ArgumentNullException("player");
    _source = source;
    Plotweaver::VignetteData::VignetteNode* entry = source->Entry.GetIfPresent();
    auto* open = dynamic_cast<Data::SequenceOpenNode*>(entry);
    if (open == nullptr)
    {
        Log().Error(entry, "SequenceGraph entry is {0}, not SequenceOpenNode.", TypeNameOf(entry));
        return;
    }
    _connected.reserve(open->Children.size());
    for (const Engine::Ref<Plotweaver::VignetteData::VignetteNode>& child : open->Children)
    {
        Plotweaver::VignetteData::VignetteNode* node = child.GetIfPresent();
        auto* track = dynamic_cast<Data::TrackNode*>(node);
        if (track == nullptr)
        {
            Log().Error(open, "SequenceOpen child is {0}, not TrackNode.", TypeNameOf(node));
            continue;
        }
        try
        {
            _connected.push_back(std::make_unique<TrackPlayable>(track, source->Name()));
        }
        catch (const std::exception& error)
        {
            Log().Error(track, "Track {0}:{1} threw an Exception converting to Playable\n{2}", source->Name(),
                        track->NodeID, error.what());
        }
    }
}

PlayState SequencePlayable::OnPlayStateChanged(PlayState value)
{
    for (std::size_t i = 0; i < _connected.size(); ++i)
        _connected[i]->SetState(value);
    return value;
}

void SequencePlayable::ProcessFrame(const FrameInfo& frameInfo)
{
    bool allFinished = true;
    for (std::size_t i = 0; i < _connected.size(); ++i)
    {
        TrackPlayable& track = *_connected[i];
        if (track.State() == PlayState::Playing)
            track.ProcessFrame(frameInfo);
    }
    for (std::size_t i = 0; i < _connected.size() && allFinished; ++i)
        allFinished = _connected[i]->State() == PlayState::Finished;
    if (allFinished)
        SetState(PlayState::Finished);
}

} // namespace Tarn::Corvale::Sequencer
