/*
 * Plays a list of entries one by one on a sequence player and waits out the gaps between them.
 * Start, Update and the player's Finished hook can each lead into Proceed, which picks the next
 * entry and calls KickOff until an entry takes time, a gap opens, the frame's quota is spent or
 * the list ends. Calls into the player can re-enter the list, so work in progress compares a saved
 * run_ with the current one and gives up when they differ.
 */
#include "sequencer/SequenceList.h"

#include "platform/FieldCodecs.h"
#include "platform/World.h"
#include "sequencer/SequencePlayer.h"

namespace Tarn::Corvale::Sequencer
{

namespace
{
std::int64_t FrameNow()
{
    const Engine::World* world = Engine::World::CurrentOrNull();
    return world != nullptr ? world->Clock().frameCount : 0;
}
} // namespace

void SequenceListEntry::DescribeRecord(Engine::RecordBuilder<SequenceListEntry>& record)
{
    record.Field("PreGap", &SequenceListEntry::PreGap)
        .Field("Sequence", &SequenceListEntry::Sequence)
        .Field("PostGap", &SequenceListEntry::PostGap);
}

SequenceList::~SequenceList()
{
    // The listener captures this, so it has to leave the player before the list's memory goes.
    RemoveListener();
}

void SequenceList::Start(SequencePlayer& player, std::span<const SequenceListEntry> entries, bool loop,
                         std::function<void()> onDone)
{
    Stop();
    player_ = &player;
    entries_.assign(entries.begin(), entries.end());
    onDone_ = std::move(onDone);
    loop_ = loop;
    running_ = true;
    index_ = -1;
    gap_ = 0;
    waitingInGap_ = false;
    deferred_ = false;
    kickFrame_ = -1;
    kicksInFrame_ = 0;
    if (entries_.empty())
    {
        End();
        return;
    }
    Proceed(true);
}

void SequenceList::Stop()
{
    ++run_;
    RemoveListener();
    running_ = false;
    waitingInGap_ = false;
    deferred_ = false;
}

void SequenceList::Update(float deltaTime)
{
    if (!running_ || !player_)
        return;
    if (deferred_)
    {
        deferred_ = false;
        Proceed(false);
        return;
    }
    if (!waitingInGap_ || FrameNow() == gapFrame_)
        return;
    gap_ -= deltaTime;
    // The remainder may fall below zero and is kept: from -0.25, a following PostGap of 1 and
    // PreGap of 0.5 make one wait of 1.25 seconds.
    if (gap_ <= 0)
    {
        waitingInGap_ = false;
        // index_ already stands on the entry whose PreGap was just spent, so that entry is played
        // without advancing.
        Proceed(false);
    }
}

void SequenceList::Proceed(bool advanceFirst)
{
    const std::uint64_t run = run_;
    bool advance = advanceFirst;
    while (run == run_)
    {
        if (advance)
        {
            if (index_ >= 0)
                gap_ += entries_[static_cast<std::size_t>(index_)].PostGap;
            if (++index_ >= static_cast<int>(entries_.size()))
            {
                if (!loop_)
                {
                    End();
                    return;
                }
                index_ = 0;
            }
            gap_ += entries_[static_cast<std::size_t>(index_)].PreGap;
            if (gap_ > 0)
            {
                waitingInGap_ = true;
                gapFrame_ = FrameNow();
                return;
            }
        }
        advance = true;
        const std::int64_t frame = FrameNow();
        if (frame != kickFrame_)
        {
            kickFrame_ = frame;
            kicksInFrame_ = 0;
        }
        // In a loop of three instant entries, three are kicked off and the fourth attempt in that
        // frame is put off. index_ has already moved by then, which is why Update resumes with
        // Proceed(false).
        if (kicksInFrame_ >= entries_.size())
        {
            deferred_ = true;
            return;
        }
        ++kicksInFrame_;
        if (!KickOff())
            return;
    }
}

bool SequenceList::KickOff()
{
    SequencePlayer* player = player_.GetIfPresent();
    if (player == nullptr)
        return false;
    Data::SequenceGraph* sequence = entries_[static_cast<std::size_t>(index_)].Sequence.GetIfPresent();
    if (sequence == nullptr)
        return true;
    const std::uint64_t run = run_;
    player->Play(sequence, false);
    if (run != run_)
        return false;
    // Play may have destroyed nothing, but a listener inside it may have destroyed the player.
    player = player_.GetIfPresent();
    // Finished may have been invoked inside Play, before the list could listen, so true sends
    // Proceed on directly.
    if (player == nullptr || !player->IsRunning())
        return player != nullptr;
    listenedPlayer_ = player;
    listener_ = player->Finished().AddListener([this, run] { OnFinished(run); });
    return false;
}

void SequenceList::OnFinished(std::uint64_t run)
{
    // Removed first, because Proceed may attach a listener for the next entry and overwrite the
    // token.
    RemoveListener();
    if (run == run_)
        Proceed(true);
}

void SequenceList::RemoveListener()
{
    if (SequencePlayer* player = listenedPlayer_.GetIfPresent())
        player->Finished().RemoveListener(listener_);
    listenedPlayer_.Reset();
    listener_ = {};
}

void SequenceList::End()
{
    Stop();
    if (onDone_)
    {
        // The callback may start this list again, which replaces onDone_.
        const std::function<void()> done = std::move(onDone_);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        onDone_ = nullptr;
        done();
    }
}

} // namespace Tarn::Corvale::Sequencer
