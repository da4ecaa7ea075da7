/*
 * Plays the clips of one track against the sequence time. The constructor converts the node's clip
 * chain into playables and sorts them by time; ProcessFrame then starts, steps and finishes them,
 * while _firstUnfinishedClip lets it skip the finished ones at the front. Clip state changes go
 * through SetClipState, and exceptions from it or from a clip's step end in ReportAndFinish, so a
 * failing clip is finished and the rest of the track plays on.
 */
#include "sequencer/TrackPlayable.h"

#include "platform/core/Exceptions.h"

#include <utility>

namespace Tarn::Corvale::Sequencer
{

namespace
{
// Returning a reference lets the null check run inside the delegating constructor's arguments,
// before the source is used.
Data::TrackNode& RequireTrackSource(Data::TrackNode* source)
{
    if (source == nullptr)
        throw Engine::ArgumentNullException("source");
    return *source;
}
} // namespace

TrackPlayable::TrackPlayable(Data::TrackNode* source, std::string_view sequenceName, std::pmr::memory_resource* memory)
    // Both arguments check the source: their order is unspecified.
    : TrackPlayable(RequireTrackSource(source), RequireTrackSource(source).Clips(memory), sequenceName, memory)
{
}

// _connected is initialised from storage_, so storage_ has to stay declared before it.
TrackPlayable::TrackPlayable(Data::TrackNode& source, const Data::TrackNode::ClipChain& chain,
                             std::string_view sequenceName, std::pmr::memory_resource* memory)
    : storage_(chain.clips.size(), memory), _connected(storage_.Resource()), trackName_(source.Name())
{
    if (chain.repeated != nullptr)
        Log().Error(&source, "Track {0}:{1} links back to clip {2}: the clips before the repeat play once",
                    sequenceName, source.NodeID, chain.repeated);
    _connected.reserve(chain.clips.size());
    ClipPlayable* prev = nullptr;
    for (Data::ClipNode* current : chain.clips)
    {
        try
        {
            // prev is the last clip that converted: if B fails in A, B, C, then C is generated
            // with A as its predecessor.
            ClipPlayablePtr playable = current->GeneratePlayable(prev, storage_);
            if (playable == nullptr)
                throw Engine::NullReferenceException("The clip made no playable.");
            prev = playable.get();
            _connected.push_back(std::move(playable));
        }
        catch (const std::exception& error)
        {
            Log().Error(current, "Clip {0}:{1} threw an Exception converting to Playable\n{2}", trackName_,
                        current->NodeID, error.what());
        }
    }
    SortClips();
}

// Orders by start, then by end: (0,2), (1,1), (0,1) becomes (0,1), (0,2), (1,1).
void TrackPlayable::SortClips()
{
    // An insertion sort: stable, in place (a loop's reset sorts again and must not allocate), and
    // linear for the usual case of a list that is already in order.
    const auto before = [](const ClipPlayable& a, const ClipPlayable& b)
    {
        const float startA = a.StartTime();
        const float startB = b.StartTime();
        if (startA != startB)
            return startA < startB;
        return a.EndTime() < b.EndTime();
    };
    for (std::size_t i = 1; i < _connected.size(); ++i)
    {
        std::size_t j = i;
        while (j > 0 && before(*_connected[j], *_connected[j - 1]))
        {
            std::swap(_connected[j], _connected[j - 1]);
            --j;
        }
    }
}

// Uninitalized is a full rewind that includes finished clips, while other states reach unfinished
// clips only, so a finished clip does not get its end state twice.
PlayState TrackPlayable::OnPlayStateChanged(PlayState value)
{
    if (value == PlayState::Uninitalized)
    {
        _firstUnfinishedClip = 0;
        for (std::size_t i = 0; i < _connected.size(); ++i)
            SetClipState(*_connected[i], PlayState::Uninitalized);
        for (const auto& clip : _connected)
            clip->ForgetTimes();
        // Sorted only after each clip has forgotten its times, as the order may differ in the next
        // pass.
        SortClips();
        return value;
    }
    for (std::size_t i = _firstUnfinishedClip; i < _connected.size(); ++i)
        if (_connected[i]->State() != PlayState::Finished)
            SetClipState(*_connected[i], value);
    return value;
}

void TrackPlayable::ProcessFrame(const FrameInfo& frameInfo)
{
    const float t = frameInfo.time;
    // Clips may call out into code that changes this track's state; the list itself never changes
    // length, so indices stay valid.
    for (std::size_t i = _firstUnfinishedClip; i < _connected.size(); ++i)
    {
        ClipPlayable& clip = *_connected[i];
        const float end = clip.EndTime();
        const float start = clip.StartTime();
        // Both ends count, so a clip of zero length can start when t hits it exactly. Starting
        // comes before the Playing test, which lets a clip be stepped in the frame it starts.
        if (start <= t && t <= end && clip.State() == PlayState::Uninitalized)
            SetClipState(clip, State());
        if (clip.State() == PlayState::Playing)
        {
            try
            {
                clip.ProcessFrame(frameInfo);
            }
            catch (const std::exception& error)
            {
                ReportAndFinish(clip, error, std::nullopt);
            }
        }
        // Catches clips that time has jumped over: one from 1.0 to 1.02, still Uninitalized when t
        // goes from 0.99 to 1.03, misses the window above and is finished here.
        if (t > end && clip.State() != PlayState::Finished)
        {
            Log().Warning("Time {0} StartTime {1} EndTime {2} but clip is not marked finished. Manually setting "
                          "to Finished.",
                          t, clip.StartTime(), clip.EndTime());
            SetClipState(clip, PlayState::Finished);
        }
        // The index moves only past an unbroken run of finished clips. If clip 1 finishes before
        // clip 0 it stays at 0, then passes both in the frame clip 0 finishes.
        if (clip.State() == PlayState::Finished && i == _firstUnfinishedClip)
            _firstUnfinishedClip = i + 1;
    }
    // A track without clips satisfies this on its first frame.
    if (_firstUnfinishedClip >= _connected.size())
        SetState(PlayState::Finished);
}

// Keeps a clip's exception from breaking off the caller's loop over the remaining clips.
void TrackPlayable::SetClipState(ClipPlayable& clip, PlayState value)
{
    try
    {
        clip.SetState(value);
    }
    catch (const std::exception& error)
    {
        ReportAndFinish(clip, error, value);
    }
}

// failedChange is the state whose setting threw, or nullopt when ProcessFrame did; nullopt differs
// from Finished, so the end state is still tried in that case.
void TrackPlayable::ReportAndFinish(ClipPlayable& clip, const std::exception& error,
                                    std::optional<PlayState> failedChange)
{
    const Data::ClipNode* node = clip._source.GetIfPresent();
    Log().Error(node, "Clip {0}:{1} threw an Exception while playing and was finished\n{2}", trackName_,
                node != nullptr ? node->NodeID : -1, error.what());
    if (clip.State() == PlayState::Finished)
        return;
    // A clip whose end state itself failed is recorded as finished without trying again.
    if (failedChange != PlayState::Finished)
    {
        try
        {
            clip.SetState(PlayState::Finished);
            return;
        }
        catch (const std::exception&)
        {
        }
    }
    // Written directly, since SetState would run the failing code again. Left unfinished, the clip
    // would be retried each frame past its end and hold the track open.
    clip._state = PlayState::Finished;
}

} // namespace Tarn::Corvale::Sequencer
