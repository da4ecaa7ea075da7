/*
 * Starts one sequence on the bound player and either leaves at once or waits for the run to
 * finish. Enter does the binding, the start and the choice between the two; when it waits, the
 * listener given to WaitFor later calls Skip. The visit taken at the top of Enter shows whether
 * code run inside Play has already moved the story on.
 */
#include "story/nodes/PlaySequenceNode.h"

#include "core/SceneObjectExtensions.h"
#include "entities/NodeBinding.h"
#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"
#include "story/nodes/SequenceRuns.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(PlaySequenceNode)
{
    type.Field("_binder", &PlaySequenceNode::_binder)
        .Field("_sequence", &PlaySequenceNode::_sequence)
        .Field("_loop", &PlaySequenceNode::_loop)
        .Field("_awaitCompletion", &PlaySequenceNode::_awaitCompletion)
        .Field("_componentBind", &PlaySequenceNode::_componentBind)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Play Sequence"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Plays a sequence on the Sequence Player of the bound object. With Await Completion the node waits "
            "until the sequence finishes (a looping sequence never does); otherwise it moves on at once."));
}

void PlaySequenceNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    const NodeVisits::Visit visit = visits_.Enter(SetNextNode);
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

    const bool started = PlayRun(*player, _sequence.GetIfPresent(), _loop);
    // Hooks raised inside Play may have moved the story on.
    if (!visits_.Current(visit))
        return;
    // Only a run still going is worth waiting for: one that failed to start, or ended inside Play,
    // would leave the node waiting for a Finished that does not come. _player is tested before the
    // raw pointer is used, as the player may have been destroyed inside Play.
    if (!_awaitCompletion || !started || !_player || !player->IsRunning())
    {
        Skip();
        return;
    }
    WaitFor(*player, player->Finished(),
            [this]
            {
                StopWaiting();
                Skip();
            });
}

std::any PlaySequenceNode::Exit()
{
    WaitingNode::Exit();
    // Describes the binding of one visit, so the next one starts from false.
    _addedPlayer = false;
    return {};
}

std::string PlaySequenceNode::ToViewString() const
{
    return Engine::Format("{0}\nSeq. : {1}\nWait : {2}\nLoop: {3}", _binder.ToString(),
                          Core::SceneObjectExtensions::SafeName(_sequence.GetIfPresent()), _awaitCompletion, _loop);
}

} // namespace Tarn::Corvale::Vignette::Data
