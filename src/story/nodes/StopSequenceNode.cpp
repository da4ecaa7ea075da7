/*
 * Stops one particular sequence on the bound object's players and moves on within the same Enter.
 * The players are gathered once, held as tracked references, and tested one by one just before
 * stopping.
 */
#include "story/nodes/StopSequenceNode.h"

#include "core/SceneObjectExtensions.h"
#include "entities/NodeBinding.h"
#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "sequencer/SequencePlayer.h"
#include "story/graph/NodeMenuAttribute.h"

#include <vector>

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(StopSequenceNode)
{
    type.Field("_binder", &StopSequenceNode::_binder)
        .Field("_sequence", &StopSequenceNode::_sequence)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Stop Sequence"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Stops the sequence on every Sequence Player of the bound object that is playing or pausing it, then "
            "moves on."));
}

void StopSequenceNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    std::vector<Sequencer::SequencePlayer*> found;
    if (!Corvale::Data::Entities::BindOrSkip(*this,
                                             [&] { found = _binder.GetComponents<Sequencer::SequencePlayer>(); }))
        return;
    // Only reported: with no players the loop is empty and Skip still runs.
    if (found.empty())
        Log().Error(this, "Unable to bind or find Sequence Player(s).");
    // Stopping raises hooks, whose listeners may destroy other players of the list.
    const std::vector<Engine::Ref<Sequencer::SequencePlayer>> players(found.begin(), found.end());
    // Read once, so a listener that changes the node's sequence during a stop does not alter what
    // the remaining players are compared with.
    SequenceGraph* const sequence = _sequence.GetIfPresent();
    for (const Engine::Ref<Sequencer::SequencePlayer>& ref : players)
    {
        Sequencer::SequencePlayer* player = ref.GetIfPresent();
        // Judged at each player's turn, after the listeners of earlier stops have run. If one
        // player runs this sequence, a second runs another and a third has finished this one, only
        // the first is stopped.
        if (player != nullptr && player->Sequence() == sequence && player->IsRunning())
            player->Stop();
    }
    Skip();
}

std::string StopSequenceNode::ToViewString() const
{
    return Engine::Format("{0}\nSeq. : {1}", _binder.ToString(),
                          Core::SceneObjectExtensions::SafeName(_sequence.GetIfPresent()));
}

} // namespace Tarn::Corvale::Vignette::Data
