#pragma once
// PlayMultiSequenceNode (menu "Play Multiple Sequences"): plays a list of sequences one after another
// on the sequence player of its binder's target, with a wait before and after each, and moves on
// after the last one (or, with `_loop`, starts the list again).
//
// Each element waits its PreGap, plays its sequence once (not looping) until the run finishes, then
// waits its PostGap; the post gap of one element and the pre gap of the next add up to one wait.
// Gaps count down by the scaled frame time in the frame steps after the one in which they began, and
// the amount by which a wait overran is taken off the next one, so the schedule depends neither on
// the frame rate nor on whether the player steps before or after the story. An element whose
// sequence is missing, or over at once, takes no time. A looping list that took no time at all
// during a pass starts its next pass in the next frame, never twice inside one call.
//
// A run stopped from outside raises no Finished, so the node then waits until its player is gone.

#include "entities/Binder.h"
#include "sequencer/SequenceGraph.h"
#include "sequencer/SequencePlayer.h"
#include "story/graph/VignetteNode.h"
#include "story/nodes/NodeListener.h"

#include <cstdint>
#include <vector>

namespace Tarn::Corvale::Vignette::Data
{

class PlayMultiSequenceNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(PlayMultiSequenceNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.PlayMultiSequenceNode")

public:
    using Binder = Corvale::Data::Entities::Binder;
    using SequenceGraph = Sequencer::Data::SequenceGraph;
    using SequencePlayer = Sequencer::SequencePlayer;

    /// One entry of the list.
    struct MultiSequenceElement
    {
        /// Seconds to wait before the sequence starts.
        float PreGap = 0.0f;
        Engine::Ref<SequenceGraph> Sequence;
        /// Seconds to wait after it finishes.
        float PostGap = 0.0f;

        static void DescribeRecord(Engine::RecordBuilder<MultiSequenceElement>& record);
    };

    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    bool TakesTime() const override { return true; }
    void Enter(const std::any& input) override;
    /// Counts the current gap down and starts the next element when it has passed; moves on with a
    /// warning when the player is gone.
    void Update() override;
    /// Detaches the Finished listener, stops waiting in a gap and forgets whether binding added the
    /// player. Idempotent.
    std::any Exit() override;

    /// "{binder}\nSeqs: 0 {name}\n1 {name}...\nLoop: {True|False}" ("Seqs: <none>" for an empty list).
    std::string ToViewString() const;

    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }
    const std::vector<MultiSequenceElement>& Sequences() const noexcept { return _sequences; }
    void SetSequences(std::vector<MultiSequenceElement> sequences) { _sequences = std::move(sequences); }
    bool Loop() const noexcept { return _loop; }
    void SetLoop(bool loop) noexcept { _loop = loop; }
    Binder::ComponentBind GetComponentBind() const noexcept { return _componentBind; }
    void SetComponentBind(Binder::ComponentBind bind) noexcept { _componentBind = bind; }

    /// The bound player, while present.
    SequencePlayer* Player() const noexcept { return _player.GetIfPresent(); }
    bool AddedPlayer() const noexcept { return _addedPlayer; }
    /// The element being waited for or played; -1 before the first.
    int CurrentPlayIndex() const noexcept { return _currentPlayIndex; }
    /// Seconds of gap still to wait (below 0 after an overrun).
    float CurrentGap() const noexcept { return _currentGap; }
    bool WaitingInGap() const noexcept { return _waitingInGap; }

private:
    // Moves to the next element and waits or plays, until something takes time or the node leaves.
    void Advance();
    // Plays the current element; true when the node now waits for its run (or was left meanwhile).
    bool KickOff(NodeVisits::Visit visit);

    Binder _binder;
    std::vector<MultiSequenceElement> _sequences;
    bool _loop = false;
    Binder::ComponentBind _componentBind = Binder::ComponentBind::Default;

    Engine::Ref<SequencePlayer> _player;
    bool _addedPlayer = false;
    std::int32_t _currentPlayIndex = -1;
    float _currentGap = 0.0f;
    bool _waitingInGap = false;
    // Whether the current pass over the list has waited for anything yet.
    bool passTookTime_ = false;
    // The frame in which the current gap began.
    std::int64_t gapFrame_ = -1;
    NodeListener<> finished_;
    NodeVisits visits_;
};

} // namespace Tarn::Corvale::Vignette::Data
