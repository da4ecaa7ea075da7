#pragma once
// SequencePlayable: one run of a sequence graph, the root of its tree of playables. It holds one
// TrackPlayable per track, in the order of the SequenceOpenNode's children. State changes go to every
// track in order; each frame the playing tracks are processed, and the run finishes once every track
// has (at once when there are none).
//
// Building reports broken shapes and goes on: an entry that is not a SequenceOpenNode gives a run
// without tracks, a child that is not a track is skipped, a track whose building raises is left out.

#include "sequencer/BasePlayable.h"
#include "sequencer/SequenceGraph.h"
#include "sequencer/TrackPlayable.h"

#include <memory>
#include <memory_resource>
#include <span>
#include <string_view>
#include <vector>

namespace Tarn::Corvale::Sequencer
{

class SequencePlayer;

class SequencePlayable : public BasePlayable
{
public:
    /// The name of the logger every playable shares.
    static constexpr std::string_view TypeFullName = "Tarn.Corvale.Sequencer.SequencePlayable";

    /// `source` null raises ArgumentNullException("source"), `player` null one naming "player"; the
    /// player is not kept.
    SequencePlayable(Data::SequenceGraph* source, SequencePlayer* player);

    void ProcessFrame(const FrameInfo& frameInfo) override;

    /// The graph; NullReferenceException once its memory is gone.
    Data::SequenceGraph& Source() const { return *_source; }
    std::span<const std::unique_ptr<TrackPlayable>> Tracks() const noexcept { return _connected; }

protected:
    PlayState OnPlayStateChanged(PlayState value) override;

private:
    Engine::Ref<Data::SequenceGraph> _source;
    // Where the tracks place their clip chains and clips: a run is built on every Play and freed as
    // a whole, so its tracks share a few growing blocks instead of asking the heap for each clip.
    // Declared before the tracks, so that it outlives them.
    std::pmr::monotonic_buffer_resource memory_;
    std::vector<std::unique_ptr<TrackPlayable>> _connected;
};

} // namespace Tarn::Corvale::Sequencer
