/*
 * Drives a list of sequences as a small state machine: Enter binds the player and calls Advance,
 * which picks the next element and either begins a gap or calls KickOff to play it. From then on
 * one of two things resumes the work: Update when a gap has run down, or the Finished listener
 * when a run ends. _currentGap carries over from element to element, and a visit taken before
 * playing tells whether the node was left meanwhile.
 */
#include "story/nodes/PlayMultiSequenceNode.h"

#include "core/SceneObjectExtensions.h"
#include "entities/NodeBinding.h"
#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "platform/world/World.h"
#include "story/graph/NodeMenuAttribute.h"
#include "story/nodes/SequenceRuns.h"

namespace Tarn::Corvale::Vignette::Data
{

void PlayMultiSequenceNode::MultiSequenceElement::DescribeRecord(Engine::RecordBuilder<MultiSequenceElement>& record)
{
    record.Field("PreGap", &MultiSequenceElement::PreGap)
        .Field("Sequence", &MultiSequenceElement::Sequence)
        .Field("PostGap", &MultiSequenceElement::PostGap);
}

TARN_DEFINE_TYPE(PlayMultiSequenceNode)
{
    type.Field("_binder", &PlayMultiSequenceNode::_binder)
        .Field("_sequences", &PlayMultiSequenceNode::_sequences)
        .Field("_loop", &PlayMultiSequenceNode::_loop)
        .Field("_componentBind", &PlayMultiSequenceNode::_componentBind)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Play Multiple Sequences"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Plays a list of sequences one after another on the Sequence Player of the bound object, waiting the "
            "pre gap before and the post gap after each. Moves on after the last one; with Loop the list starts "
            "again."));
}

void PlayMultiSequenceNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    visits_.Enter(SetNextNode);
    _waitingInGap = false;
    SequencePlayer* player = nullptr;
    if (!Corvale::Data::Entities::BindOrSkip(
            *this, [&] { player = _binder.GetComponent<SequencePlayer>(_componentBind, _addedPlayer); }))
        return;
    _player = player;
    if (!_player)
    {
        Log().Error(this, "Unable to bind or find Sequence Player.");
        Skip();
        return;
    }
    // Advance indexes the list unchecked: with _loop an empty list would wrap to index 0 and read
    // past its end.
    if (_sequences.empty())
    {
        Log().Error(this, "No Sequences present.");
        Skip();
        return;
    }
    _currentPlayIndex = -1;
    _currentGap = 0.0f;
    passTookTime_ = false;
    Advance();
}

// Elements that take no time are passed within the loop, with their gaps still added. A negative
// _currentGap is an overrun to make up: a gap of 1.0 in frames of 0.3 ends at -0.2, so after the
// run a PostGap of 0.5 and a next PreGap of 0 leave 0.3 to wait.
void PlayMultiSequenceNode::Advance()
{
    const NodeVisits::Visit visit = visits_.Now();
    while (true)
    {
        if (_currentPlayIndex >= 0)
            _currentGap += _sequences[static_cast<std::size_t>(_currentPlayIndex)].PostGap;
        ++_currentPlayIndex;
        bool nextFrame = false;
        if (_currentPlayIndex >= static_cast<std::int32_t>(_sequences.size()))
        {
            if (!_loop)
            {
                Skip();
                return;
            }
            _currentPlayIndex = 0;
            // A pass that waited for nothing would repeat inside this call for ever.
            nextFrame = !passTookTime_;
            passTookTime_ = false;
        }
        _currentGap += _sequences[static_cast<std::size_t>(_currentPlayIndex)].PreGap;
        if (_currentGap > 0.0f || nextFrame)
        {
            // A wait forced only by nextFrame does not count as time, so a list that takes none
            // keeps giving up the frame after each pass.
            passTookTime_ = passTookTime_ || _currentGap > 0.0f;
            _waitingInGap = true;
            gapFrame_ = Engine::Time::FrameCount();
            return;
        }
        if (KickOff(visit))
            return;
    }
}

bool PlayMultiSequenceNode::KickOff(NodeVisits::Visit visit)
{
    SequenceGraph* sequence = _sequences[static_cast<std::size_t>(_currentPlayIndex)].Sequence.GetIfPresent();
    SequencePlayer* player = _player.GetIfPresent();
    if (sequence == nullptr || player == nullptr)
        return false;
    // Played once whatever _loop says, since _loop repeats the list; a looping run would never
    // finish and the next element would not start.
    const bool started = PlayRun(*player, sequence, false);
    // Hooks raised inside Play may have moved the story on.
    if (!visits_.Current(visit))
        return true;
    player = _player.GetIfPresent();
    // A run that is already over raises no later Finished, so the caller goes on to the next
    // element instead of waiting.
    if (!started || player == nullptr || !player->IsRunning())
        return false;
    passTookTime_ = true;
    finished_.Attach(*player, player->Finished(),
                     [this]
                     {
                         finished_.Detach();
                         Advance();
                     });
    return true;
}

void PlayMultiSequenceNode::Update()
{
    if (!_player)
    {
        Log().Warning(this, "MultiPlayer destroyed while waiting");
        finished_.Detach();
        _waitingInGap = false;
        Skip();
        return;
    }
    // The time step of the frame in which the gap began passed before it did.
    if (!_waitingInGap || Engine::Time::FrameCount() == gapFrame_)
        return;
    _currentGap -= Engine::Time::DeltaTime();
    if (_currentGap > 0.0f)
        return;
    // Cleared before playing, because Advance may begin another gap and set it again.
    _waitingInGap = false;
    // Advance already chose this element and added its PreGap, so it is played directly; calling
    // Advance first would pass over it.
    if (!KickOff(visits_.Now()))
        Advance();
}

std::any PlayMultiSequenceNode::Exit()
{
    // A KickOff still on the stack, with its Play call having led here, sees from this that its
    // visit is over and attaches no listener.
    visits_.Exit();
    finished_.Detach();
    _waitingInGap = false;
    _addedPlayer = false;
    return {};
}

std::string PlayMultiSequenceNode::ToViewString() const
{
    std::string list;
    for (std::size_t i = 0; i < _sequences.size(); ++i)
    {
        if (i > 0)
            list += '\n';
        list +=
            Engine::Format("{0} {1}", i, Core::SceneObjectExtensions::SafeName(_sequences[i].Sequence.GetIfPresent()));
    }
    return Engine::Format("{0}\nSeqs: {1}\nLoop: {2}", _binder.ToString(), _sequences.empty() ? "<none>" : list, _loop);
}

} // namespace Tarn::Corvale::Vignette::Data
