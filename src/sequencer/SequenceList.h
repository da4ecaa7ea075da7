#pragma once
// SequenceList: plays a list of sequences one after another on one sequence player, with a gap of
// game time before and after each (the player-side half of a story node that plays several
// sequences). Each entry is played once, not looping; with `loop` the list starts again after the
// last entry's gap.
//
// Gap time carries over: the amount by which a gap overran its frame is taken off the next gap, so
// the schedule does not drift with the frame rate. A gap starts counting with the frame after the
// one in which it began, whatever the order of the steps within that frame. An entry without a
// sequence, or whose run ends inside Play, takes no time. A looping list in which nothing takes time
// plays each entry at most once per frame: it goes on with the next pass in the next Update instead
// of spinning.
//
// The owner calls Update once per frame while the list runs, and Stop when it is done with the list
// (also when it is left early): Stop removes the listener the list attached to the player's
// Finished hook, so a list that was left never moves on later. `onDone` (for a list without `loop`)
// runs once, after the last entry's gap; it may start or stop this list again.

#include "platform/EventHook.h"
#include "platform/Object.h"
#include "platform/Serialization.h"
#include "sequencer/SequenceGraph.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Tarn::Corvale::Sequencer
{

class SequencePlayer;

/// One entry of a sequence list; persisted as {"PreGap", "Sequence", "PostGap"}.
struct SequenceListEntry
{
    /// Seconds to wait before the sequence starts.
    float PreGap = 0;
    Engine::Ref<Data::SequenceGraph> Sequence;
    /// Seconds to wait after it finishes.
    float PostGap = 0;

    static void DescribeRecord(Engine::RecordBuilder<SequenceListEntry>& record);
};

class SequenceList
{
public:
    SequenceList() = default;
    /// Removes the list's listener from the player.
    ~SequenceList();
    SequenceList(const SequenceList&) = delete;
    SequenceList& operator=(const SequenceList&) = delete;

    /// Starts the list on `player` from its first entry (a running list is stopped first). An empty
    /// list is over at once: `onDone` runs before Start returns.
    void Start(SequencePlayer& player, std::span<const SequenceListEntry> entries, bool loop,
               std::function<void()> onDone);
    /// Counts a waiting gap down by `deltaTime` (the frame's scaled time step) and goes on when it is
    /// spent. Does nothing while the player is gone (the owner decides what then) or the list is idle.
    void Update(float deltaTime);
    /// Leaves the list: removes its listener; the run playing on the player goes on.
    void Stop();

    bool IsRunning() const noexcept { return running_; }
    /// The entry playing or waited for; -1 before the first.
    int CurrentIndex() const noexcept { return index_; }
    /// Seconds of gap still to wait (below 0 by the amount the last gap overran).
    float CurrentGap() const noexcept { return gap_; }
    bool WaitingInGap() const noexcept { return waitingInGap_; }
    /// The player while it is present; null otherwise.
    SequencePlayer* Player() const noexcept { return player_.GetIfPresent(); }

private:
    // Moves on: to the next entry when `advanceFirst`, then kicks entries off until one takes time.
    void Proceed(bool advanceFirst);
    // Plays the current entry; true when it took no time (so the list goes on at once).
    bool KickOff();
    void OnFinished(std::uint64_t run);
    void RemoveListener();
    void End();

    Engine::Ref<SequencePlayer> player_;
    std::vector<SequenceListEntry> entries_;
    std::function<void()> onDone_;
    bool loop_ = false;
    bool running_ = false;
    int index_ = -1;
    float gap_ = 0;
    bool waitingInGap_ = false;
    // A pass of kick-offs that took no time was cut short; the next Update goes on.
    bool deferred_ = false;
    // The frame in which the waited gap began, and the frame and count of this frame's kick-offs.
    std::int64_t gapFrame_ = -1;
    std::int64_t kickFrame_ = -1;
    std::size_t kicksInFrame_ = 0;
    // Bumped by every Start and Stop, so that work begun for an earlier run of the list stops.
    std::uint64_t run_ = 0;
    Engine::Ref<SequencePlayer> listenedPlayer_;
    Engine::ListenerToken listener_;
};

} // namespace Tarn::Corvale::Sequencer
