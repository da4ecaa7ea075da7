#pragma once
// TrackPlayable: one track of a run. It builds the playables of its chain of clips and keeps them
// sorted by start time, then end time (a stable order: equal times keep chain order). Each frame it
// walks the clips from the first one not yet known to be finished: a clip whose window contains the
// time starts, a playing clip is processed, and a clip found past its end without having finished
// itself is finished by force with a warning. The track finishes once every clip has.
//
// A clip that raises while the track drives it (a binding that fails, a missing component) is
// logged as an error and finished, so a broken clip never stalls its sequence.

#include "sequencer/BasePlayable.h"
#include "sequencer/ClipPlayable.h"
#include "sequencer/ClipStorage.h"
#include "sequencer/TrackNode.h"

#include <exception>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tarn::Corvale::Sequencer
{

class TrackPlayable : public BasePlayable
{
public:
    /// Builds the chain's playables. A clip whose conversion raises is logged and left out; the next
    /// clip is then timed after the last clip that was built. `source` null raises
    /// ArgumentNullException("source"). A chain that links back to an earlier clip is logged (naming
    /// `sequenceName`, the track and the clip) and built up to the repeat. The clips' memory comes
    /// from `memory`, which must outlive the track.
    explicit TrackPlayable(Data::TrackNode* source, std::string_view sequenceName = {},
                           std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    void ProcessFrame(const FrameInfo& frameInfo) override;

    /// The clips in play order.
    std::span<const ClipPlayablePtr> Clips() const noexcept { return _connected; }
    /// Index of the first clip not yet known to be finished.
    std::size_t FirstUnfinishedClip() const noexcept { return _firstUnfinishedClip; }

protected:
    /// Uninitalized resets every clip and sorts them again; any other state goes to every clip from
    /// the first unfinished one that is not finished.
    PlayState OnPlayStateChanged(PlayState value) override;

private:
    // The chain is walked before the members are made: the clips' storage is sized by its length.
    TrackPlayable(Data::TrackNode& source, const Data::TrackNode::ClipChain& chain, std::string_view sequenceName,
                  std::pmr::memory_resource* memory);

    void SortClips();
    // Sets the clip's state; a clip that raises is reported and finished.
    void SetClipState(ClipPlayable& clip, PlayState value);
    void ReportAndFinish(ClipPlayable& clip, const std::exception& error, std::optional<PlayState> failedChange);

    // Declared first: the clips' memory outlives the clips.
    ClipStorage storage_;
    std::pmr::vector<ClipPlayablePtr> _connected;
    std::size_t _firstUnfinishedClip = 0;
    std::string trackName_;
};

} // namespace Tarn::Corvale::Sequencer
