#include "StoryWaits.h"

#include "app/ScriptPlayer.h"
#include "platform/world/Scene.h"
#include "platform/world/World.h"
#include "story/graph/SubgraphNode.h"
#include "story/nodes/GazeTargets.h"

#include <algorithm>

namespace Corvale::Tools
{

namespace
{

using Tarn::Corvale::Vignette::ScriptPlayer;
using Tarn::Corvale::Vignette::Data::IGazeTargets;
using Tarn::Plotweaver::Nodes::SubgraphNode;
using Tarn::Plotweaver::VignetteData::VignetteGraph;
using Tarn::Plotweaver::VignetteData::VignetteNode;

// Adds the node when it offers targets, or the waits of the nested graph when it is a running
// subgraph node. `seen` stops graphs that nest themselves.
void CollectNodeWaits(const VignetteGraph* graph, const VignetteNode* node, std::vector<UserWait>& waits,
                      std::vector<const VignetteGraph*>& seen)
{
    if (const auto* offering = dynamic_cast<const IGazeTargets*>(node))
    {
        UserWait wait{graph, node, {}};
        offering->CollectGazeTargets(wait.targets);
        if (!wait.targets.empty())
            waits.push_back(std::move(wait));
        return;
    }
    const auto* subgraph = dynamic_cast<const SubgraphNode*>(node);
    const VignetteGraph* nested = subgraph == nullptr ? nullptr : subgraph->Graph.GetIfPresent();
    if (nested == nullptr || !subgraph->IsRunning() || std::find(seen.begin(), seen.end(), nested) != seen.end())
        return;
    // The nested graph's current node is the subgraph node's own, so every node is asked.
    seen.push_back(nested);
    for (const auto& inner : nested->allNodes)
        CollectNodeWaits(nested, inner.GetIfPresent(), waits, seen);
}

} // namespace

std::vector<const ScriptPlayer*> ScriptPlayers(const Engine::World& world)
{
    std::vector<const ScriptPlayer*> players;
    for (const auto& scene : world.Scenes())
        for (const Engine::SceneObject* root : scene->GetRootObjects())
            for (const ScriptPlayer* player : root->GetComponentsInChildren<ScriptPlayer>(true))
                players.push_back(player);
    return players;
}

void CollectUserWaits(Engine::World& world, std::vector<UserWait>& waits)
{
    std::vector<const VignetteGraph*> seen;
    for (const ScriptPlayer* player : ScriptPlayers(world))
        if (player->IsPlaying())
            CollectNodeWaits(player->GetGraph(), player->GetCurrentNode(), waits, seen);
}

} // namespace Corvale::Tools
