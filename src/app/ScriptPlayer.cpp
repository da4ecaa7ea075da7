#include "app/ScriptPlayer.h"

#include "core/NotifyManager.h"
#include "platform/world/Reflect.h"
#include "story/graph/TransitionQueue.h"
#include "story/graph/VignetteException.h"

namespace Tarn::Corvale::Vignette
{

using Plotweaver::Runtime::TransitionBudget;

TARN_DEFINE_TYPE(ScriptPlayer)
{
    // Graph and CurrentNode are left out on purpose: a player stored mid-play would otherwise load as
    // playing, refuse Play and step a node that has no player installed.
    type.Field("DefaultGraph", &ScriptPlayer::DefaultGraph)
        .Field("_started", &ScriptPlayer::_started)
        .Field("_ended", &ScriptPlayer::_ended)
        .Field("_signal", &ScriptPlayer::_signal)
        .Method("PlayDefault", &ScriptPlayer::PlayDefault)
        .Method("Play", &ScriptPlayer::Play);
}

ScriptPlayer::ScriptPlayer()
    : transition_(
          [self = Engine::Ref<ScriptPlayer>(this)](VignetteNode* next)
          {
              // Nodes keep this callback after the component's memory is released; it then does nothing.
              if (ScriptPlayer* player = self.Get())
                  player->SetNode(next);
          })
{
}

const Core::Notify& ScriptPlayer::Log()
{
    return Core::LoggerOf<ScriptPlayer>();
}

void ScriptPlayer::OnFirstFrame()
{
    if (DefaultGraph)
        PlayDefault();
}

void ScriptPlayer::PlayDefault()
{
    if (DefaultGraph)
        Play(DefaultGraph.Get());
    else
        Log().Error(this, "No DefaultGraph specified for Play");
}

void ScriptPlayer::Play(VignetteGraph* graph)
{
    if (!Engine::IsPresent(graph))
    {
        Log().Error(this, "No Graph specified for Play");
        return;
    }
    if (IsPlaying())
    {
        Log().Error(this, "Graph {0} still Playing", Graph.Get()->Name());
        return;
    }
    StartVignette(*graph);
}

void ScriptPlayer::StartVignette(VignetteGraph& graph)
{
    SetEnabled(true);
    Graph = &graph;
    graph.CollectConnectedNodes();
    graph.OnBeforeGraphStart();
    _started.Invoke(&graph);
    // A Started listener may have replaced or ended the graph.
    if (VignetteGraph* playing = Graph.Get())
        transition_(playing->Entry.GetIfPresent());
}

void ScriptPlayer::SetNode(VignetteNode* newNode)
{
    if (newNode == nullptr)
    {
        EndVignette();
        return;
    }
    VignetteGraph* playing = Graph.Get();
    if (playing == nullptr)
        throw Plotweaver::Runtime::VignetteRuntimeException(
            "Script player " + Name() + " is not playing a graph, so it cannot enter " + newNode->ToString() + ".");
    if (!budget_.Spend())
    {
        Log().Error(this, TransitionBudget::LimitMessage, playing->Name(), newNode, TransitionBudget::StepLimit);
        EndVignette();
        return;
    }
    std::any input;
    if (VignetteNode* current = CurrentNode.Get())
        input = current->Exit();
    CurrentNode = newNode;
    newNode->SetNextNode = transition_;
    playing->CurrentNode = newNode->NodeID;
    playing->RecordVisit(newNode->NodeID);
    newNode->Enter(input);
}

void ScriptPlayer::EndVignette()
{
    VignetteGraph* playing = Graph.Get();
    if (playing == nullptr)
        return;
    SetEnabled(false);
    playing->OnGraphEnded();
    if (VignetteNode* current = CurrentNode.Get())
        current->Exit();
    _ended.Invoke(playing);
    // An Ended listener may have started another graph on this player with StartVignette; that
    // play must survive the end of this one.
    if (Graph.Get() == playing)
    {
        Graph.Reset();
        CurrentNode.Reset();
    }
}

void ScriptPlayer::OnUpdate()
{
    VignetteNode* current = CurrentNode.GetIfPresent();
    if (Graph && current != nullptr)
        current->Update();
    else
        SetEnabled(false);
}

} // namespace Tarn::Corvale::Vignette
