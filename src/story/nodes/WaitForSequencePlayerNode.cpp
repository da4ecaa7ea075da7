/*
 * Enter decides between leaving at once and listening to the player's Closed hook; the base class
 * handles a vanished player and the detaching on Exit.
 */
#include "story/nodes/WaitForSequencePlayerNode.h"

#include "entities/NodeBinding.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(WaitForSequencePlayerNode)
{
    type.Field("_binder", &WaitForSequencePlayerNode::_binder)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Wait for Sequence Player"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Waits until the Sequence Player of the bound object ends its run, by finishing or by being stopped. "
            "When the player is idle, the node waits for the end of its next run."));
}

void WaitForSequencePlayerNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    SequencePlayer* player = nullptr;
    if (!Corvale::Data::Entities::BindOrSkip(*this, [&] { player = _binder.GetComponent<SequencePlayer>(); }))
        return;
    _player = player;
    if (!_player)
    {
        Log().Error(this, "Unable to find SequencePlayer on target.");
        Skip();
        return;
    }
    // A finished run has closed already. Without this test the node would sit through to the end
    // of another run.
    if (player->State() == Sequencer::PlayState::Finished)
    {
        Skip();
        return;
    }
    WaitFor(*player, player->Closed(),
            [this]
            {
                // Detached before Skip, so that a further run closing during or after the move
                // cannot move the story on a second time.
                StopWaiting();
                Skip();
            });
}

} // namespace Tarn::Corvale::Vignette::Data
