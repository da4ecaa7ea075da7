/*
 * Builds one run of a sequence graph and drives its tracks. The constructor turns the open node's
 * children into track playables that allocate from the shared memory_; afterwards
 * OnPlayStateChanged hands state changes on to them, and ProcessFrame steps the playing ones and
 * finishes the run when none is left unfinished. Null arguments throw, while broken graph content
 * is logged and left out.
 */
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

// The first block of a run's memory: room for the clips of about a hundred wait clips, so most runs
// take one heap block; bigger runs add blocks of growing size.
constexpr std::size_t RunMemoryFirstBlockBytes = 16 * 1024;
} // namespace

SequencePlayable::SequencePlayable(Data::SequenceGraph* source, SequencePlayer* player)
    : memory_(RunMemoryFirstBlockBytes)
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
        // The run stays without tracks, so its first ProcessFrame finishes it.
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
            // Caught per track, so one failure does not cost the others. What a failed track took
            // from memory_ is given back only with the whole run, since a monotonic resource does
            // not reuse freed memory.
            _connected.push_back(std::make_unique<TrackPlayable>(track, source->Name(), &memory_));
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
    // States are read in a second pass because code called while a later track is processed may
    // change an earlier one.
    for (std::size_t i = 0; i < _connected.size() && allFinished; ++i)
        allFinished = _connected[i]->State() == PlayState::Finished;
    if (allFinished)
        SetState(PlayState::Finished);
}

} // namespace Tarn::Corvale::Sequencer
