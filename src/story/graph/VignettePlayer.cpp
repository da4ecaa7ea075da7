/*
 * Runs a story graph one node at a time. Starting a graph requests its entry node through the
 * transition callback, which leads to SetNode, and each node entered is given that same callback
 * to ask for its successor. A null node or a spent transition budget leads to EndVignette, which
 * clears both the graph and the current node.
 */
#include "story/graph/VignettePlayer.h"

#include "core/NotifyManager.h"
#include "story/graph/TransitionQueue.h"
#include "story/graph/VignetteException.h"

namespace Tarn::Plotweaver::Runtime
{

using VignetteData::VignetteGraph;
using VignetteData::VignetteNode;

// The callback captures a copy of self_, so the slot it reads outlives the player. self_ must stay
// declared before transition_, because the capture copies it during initialisation.
VignettePlayer::VignettePlayer()
    : self_(std::make_shared<VignettePlayer*>(this)), transition_(
                                                          [self = self_](VignetteNode* next)
                                                          {
                                                              if (VignettePlayer* player = *self)
                                                                  player->SetNode(next);
                                                          })
{
}

VignettePlayer::~VignettePlayer()
{
    *self_ = nullptr;
}

void VignettePlayer::StartVignette(VignetteGraph& toPlay)
{
    graph = &toPlay;
    toPlay.CollectConnectedNodes();
    toPlay.OnBeforeGraphStart();
    // An absent entry node passes null, which ends the graph at once.
    transition_(toPlay.Entry.GetIfPresent());
}

void VignettePlayer::SetNode(VignetteNode* newNode)
{
    if (newNode == nullptr)
    {
        EndVignette();
        return;
    }
    VignetteGraph* playing = graph.Get();
    if (playing == nullptr)
        throw VignetteRuntimeException("The player is not playing a graph, so it cannot enter " + newNode->ToString() +
                                       ".");
    if (!budget_.Spend())
    {
        Core::LoggerOf<VignettePlayer>().Error(newNode, TransitionBudget::LimitMessage, playing->Name(), newNode,
                                               TransitionBudget::StepLimit);
        EndVignette();
        return;
    }
    VignetteNode* current = currentNode.Get();
    // Exit must run before currentNode is replaced. With no current node, the new one receives an
    // empty any.
    const std::any input = current != nullptr ? current->Exit() : std::any();
    currentNode = newNode;
    // Installed before Enter, because a node may ask to move on from inside it.
    newNode->SetNextNode = transition_;
    playing->CurrentNode = newNode->NodeID;
    playing->RecordVisit(newNode->NodeID);
    newNode->Enter(input);
}

void VignettePlayer::EndVignette()
{
    if (VignetteGraph* playing = graph.Get())
        playing->OnGraphEnded();
    // The exit value is dropped here, as no node follows to receive it.
    if (VignetteNode* current = currentNode.Get())
        current->Exit();
    graph.Reset();
    currentNode.Reset();
}

} // namespace Tarn::Plotweaver::Runtime
