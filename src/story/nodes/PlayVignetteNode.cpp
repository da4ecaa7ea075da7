/*
 * Runs another story graph on a script player and ties this node's progress to it. Enter passes
 * through binding, Play and then either an immediate Skip or a wait on the player's Ended hook.
 * Play can run a good deal of story before it returns, so Enter holds a visit token and touches
 * nothing more once that token is out of date.
 */
#include "story/nodes/PlayVignetteNode.h"

#include "core/SceneObjectExtensions.h"
#include "entities/NodeBinding.h"
#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(PlayVignetteNode)
{
    // Only the settings are registered; `_player` and `_addedPlayer` are filled in by Enter, so
    // they are left out.
    type.Field("_binder", &PlayVignetteNode::_binder)
        .Field("_graph", &PlayVignetteNode::_graph)
        .Field("_awaitCompletion", &PlayVignetteNode::_awaitCompletion)
        .Field("_componentBind", &PlayVignetteNode::_componentBind)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Play Vignette"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Plays a story graph on the Script Player of the bound object. With Await Completion the node waits "
            "until that player's graph ends; otherwise it moves on at once."));
}

void PlayVignetteNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    // Taken before binding and Play, so that the check after Play can tell this visit from a later
    // one.
    const NodeVisits::Visit visit = visits_.Enter(SetNextNode);
    ScriptPlayer* player = nullptr;
    if (!Corvale::Data::Entities::BindOrSkip(
            *this, [&] { player = _binder.GetComponent<ScriptPlayer>(_componentBind, _addedPlayer); }))
        return;
    // Stored before the presence test, so a failed lookup also replaces the player of an earlier
    // visit.
    _player = player;
    if (!Engine::IsPresent(player))
    {
        Log().Error(this, "[Graph: {0} | Node ID: {1}] Unable to bind or find Script Player '{2}' with tag '{3}'.",
                    Core::SceneObjectExtensions::SafeName(graph.GetIfPresent()), NodeID, _binder.EntityName(),
                    _binder.TagName());
        Skip();
        return;
    }

    player->Play(_graph.GetIfPresent());
    // The played graph runs inside Play, and may have moved this node's own story on.
    if (!visits_.Current(visit))
        return;
    const bool waitsForItself = player->GetCurrentNode() == this;
    if (!_awaitCompletion || !Engine::IsPresent(player) || !player->IsPlaying() || waitsForItself)
    {
        Skip();
        return;
    }
    // The graph argument is ignored: whichever graph ends on that player moves the node on, which
    // also covers a player that was busy with another one. Waiting stops before Skip, because Skip
    // hands over to the next node.
    WaitFor(*player, player->Ended(),
            [this](VignetteGraph*)
            {
                StopWaiting();
                Skip();
            });
}

// `_player` is kept, so Player() still answers after the node has been left.
std::any PlayVignetteNode::Exit()
{
    WaitingNode::Exit();
    _addedPlayer = false;
    return {};
}

std::string PlayVignetteNode::ToViewString() const
{
    return Engine::Format("{0}\nVig. : {1}\nWait : {2}", _binder.ToString(),
                          Core::SceneObjectExtensions::SafeName(_graph.GetIfPresent()), _awaitCompletion);
}

} // namespace Tarn::Corvale::Vignette::Data
