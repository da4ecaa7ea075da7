/*
 * Walks a nested story graph node by node and tells a callback which node it ended on. Start
 * prepares the graph and calls transition_, which leads to SetNextNode; every node entered gets
 * that same transition, so the nodes themselves drive the walk. A null next node or a spent budget
 * leads to Stop, which reports first and leaves the last Exit to Finish. The transitions hold only
 * weak pointers, so storing them in the player or its nodes does not keep the player alive.
 */
#include "story/graph/SubgraphPlayer.h"

#include "core/NotifyManager.h"
#include "platform/core/Exceptions.h"

namespace Tarn::Plotweaver::Runtime
{

using VignetteData::VignetteGraph;
using VignetteData::VignetteNode;

namespace
{

const GraphExecutionFinished& NoCallback()
{
    // The constructor copies this, so _onFinishedCallback is callable even when Start is given no
    // callback.
    static const GraphExecutionFinished nothing = [](int) {};
    return nothing;
}
} // namespace

SubgraphPlayer::SubgraphPlayer(VignetteGraph& graph) : _graph(&graph), _onFinishedCallback(NoCallback()) {}

void SubgraphPlayer::Start(std::any data, GraphExecutionFinished onFinished)
{
    // Must come first: a graph whose nodes never wait can reach Stop before Start returns.
    _onFinishedCallback = std::move(onFinished);
    Start(std::move(data));
}

void SubgraphPlayer::Start(std::any data)
{
    const std::shared_ptr<SubgraphPlayer> self = weak_from_this().lock();
    if (!self)
        throw Engine::InvalidOperationException("A SubgraphPlayer must be owned by a std::shared_ptr to start.");
    if (!transition_)
        transition_ = VignetteData::SetVignetteNode(
            [weak = weak_from_this()](VignetteNode* next)
            {
                // The finished callback may drop the owner's pointer to this player mid-transition.
                if (const std::shared_ptr<SubgraphPlayer> player = weak.lock())
                    player->SetNextNode(next);
            });
    if (!finish_)
        finish_ = std::make_shared<const TransitionQueue::Transition>(
            [weak = weak_from_this()](VignetteNode*)
            {
                if (const std::shared_ptr<SubgraphPlayer> player = weak.lock())
                    player->Finish();
            });
    _graphData = std::move(data);
    VignetteGraph* graph = _graph.Get();
    if (graph != nullptr)
    {
        graph->CollectConnectedNodes();
        graph->OnBeforeGraphStart();
    }
    // Set before the transition, because the entry may end the graph at once and Finish clears the
    // flag; setting it afterwards would leave a finished player marked as playing.
    isPlaying_ = true;
    transition_(graph != nullptr ? graph->Entry.GetIfPresent() : nullptr);
}

void SubgraphPlayer::Update()
{
    if (!isPlaying_)
        return;
    // The node's Update may end the graph, and the callback may then drop the last outside pointer
    // to this player.
    const std::shared_ptr<SubgraphPlayer> self = weak_from_this().lock();
    if (VignetteNode* current = _current.Get())
        current->Update();
}

void SubgraphPlayer::Stop()
{
    const std::shared_ptr<SubgraphPlayer> self = weak_from_this().lock();
    if (_onFinishedCallback)
        _onFinishedCallback(CurrentId());
    // Queued behind whatever the callback set off, so that runs before the last node is exited; the
    // queue keeps this player alive until then, as the owner may have dropped it in the callback.
    if (finish_ && self)
        TransitionQueue::Run(finish_, nullptr, self);
    else
        Finish();
}

void SubgraphPlayer::Finish()
{
    if (VignetteNode* current = _current.Get())
        current->Exit();
    isPlaying_ = false;
}

void SubgraphPlayer::SetNextNode(VignetteNode* nextNode)
{
    if (nextNode == nullptr)
    {
        Stop();
        return;
    }
    VignetteGraph* graph = _graph.Get();
    if (!budget_.Spend())
    {
        Core::LoggerOf<SubgraphPlayer>().Error(nextNode, TransitionBudget::LimitMessage,
                                               graph != nullptr ? graph->Name() : std::string(), nextNode,
                                               TransitionBudget::StepLimit);
        Stop();
        return;
    }
    std::any exitValue;
    if (VignetteNode* current = _current.Get())
        exitValue = current->Exit();
    // CurrentId still names the node being left, so this must precede the change of _current. With
    // entry 4 leading to 7 and then the end, -1 and 4 are recorded and the callback gets 7.
    if (graph != nullptr)
        graph->RecordVisit(CurrentId());
    _current = nextNode;
    if (graph != nullptr)
        graph->CurrentNode = nextNode->NodeID;
    // Installed before Enter, which may already ask to move on.
    nextNode->SetNextNode = transition_;
    nextNode->Enter(_graphData.has_value() ? _graphData : exitValue);
}

int SubgraphPlayer::CurrentId() const
{
    const VignetteNode* current = _current.Get();
    return current != nullptr ? current->NodeID : -1;
}

} // namespace Tarn::Plotweaver::Runtime
