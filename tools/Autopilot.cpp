#include "Autopilot.h"

#include "app/ScriptPlayer.h"
#include "input/CorvaleInputModule.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/world/Headset.h"
#include "platform/world/Scene.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"
#include "story/graph/SubgraphNode.h"
#include "story/nodes/GazeTargets.h"

#include <algorithm>

namespace Corvale::Tools
{

namespace
{

using Tarn::Corvale::Vignette::Data::IGazeTargets;
using Tarn::Plotweaver::Nodes::SubgraphNode;
using Tarn::Plotweaver::VignetteData::VignetteGraph;
using Tarn::Plotweaver::VignetteData::VignetteNode;

// A running subgraph node steps a nested graph whose current node is its own: the waiting nodes of
// that graph (and of graphs nested further) are found by asking every node, since only a node that
// waits offers targets. `seen` stops graphs that nest themselves.
void CollectNested(const SubgraphNode& node, std::vector<Engine::SceneObject*>& targets,
                   std::vector<const VignetteGraph*>& seen)
{
    const VignetteGraph* graph = node.Graph.GetIfPresent();
    if (graph == nullptr || !node.IsRunning() || std::find(seen.begin(), seen.end(), graph) != seen.end())
        return;
    seen.push_back(graph);
    for (const auto& inner : graph->allNodes)
    {
        if (const auto* offering = dynamic_cast<const IGazeTargets*>(inner.GetIfPresent()))
            offering->CollectGazeTargets(targets);
        else if (const auto* nested = dynamic_cast<const SubgraphNode*>(inner.GetIfPresent()))
            CollectNested(*nested, targets, seen);
    }
}

} // namespace

void Autopilot::CollectTargets(Engine::World& world, std::vector<Engine::SceneObject*>& targets)
{
    using Tarn::Corvale::Vignette::ScriptPlayer;
    std::vector<const VignetteGraph*> seen;
    for (const auto& scene : world.Scenes())
        for (const Engine::SceneObject* root : scene->GetRootObjects())
            for (const ScriptPlayer* player : root->GetComponentsInChildren<ScriptPlayer>(true))
            {
                const VignetteNode* node = player->IsPlaying() ? player->GetCurrentNode() : nullptr;
                if (const auto* offering = dynamic_cast<const IGazeTargets*>(node))
                    offering->CollectGazeTargets(targets);
                else if (const auto* subgraph = dynamic_cast<const SubgraphNode*>(node))
                    CollectNested(*subgraph, targets, seen);
            }
}

void Autopilot::BeforeFrame(Engine::World& world, double gameDelta)
{
    Engine::Headset& headset = world.GetHeadset();
    turner_.ReleaseTaps(headset);

    targets_.clear();
    CollectTargets(world, targets_);
    Engine::SceneObject* target = targets_.empty() ? nullptr : targets_.front();
    if (target != current_.GetIfPresent())
    {
        current_ = target;
        if (target != nullptr)
            Engine::Log::Info(Engine::Format("autopilot: turning to '{0}'", target->Name()));
    }
    Engine::Transform* view = HeadTurner::View(world);
    if (target == nullptr || view == nullptr)
        return;

    const bool facing =
        turner_.TurnToward(headset, HeadTurner::Facing(*view, target->GetTransform().Position()), gameDelta, speed_);
    const double now = world.Clock().gameTime + gameDelta;
    if (!facing || target->GetComponent<Engine::Button>() == nullptr || now < nextTap_)
        return;
    const auto* input = Tarn::Corvale::Input::AppInputModule();
    if (input == nullptr || input->TriggerButton().empty())
        return;
    turner_.Tap(headset, input->TriggerButton());
    nextTap_ = now + TapInterval;
}

} // namespace Corvale::Tools
