#pragma once
// Which nodes of a world's story wait for the user now (a switch, an on-screen button), and on what.
//
// The waiting nodes come from the nodes themselves (IGazeTargets): the current node of every playing
// script player, in scene order, and the waiting nodes inside the nested graphs of running subgraph
// nodes. Only a node that waits offers targets.

#include "platform/world/SceneObject.h"

#include <vector>

namespace Engine
{
class World;
}

namespace Tarn::Corvale::Vignette
{
class ScriptPlayer;
}

namespace Tarn::Plotweaver::VignetteData
{
class VignetteGraph;
class VignetteNode;
} // namespace Tarn::Plotweaver::VignetteData

namespace Corvale::Tools
{

/// A node that waits for the user, with what it offers to look at (most useful first).
struct UserWait
{
    const Tarn::Plotweaver::VignetteData::VignetteGraph* graph = nullptr;
    const Tarn::Plotweaver::VignetteData::VignetteNode* node = nullptr;
    std::vector<Engine::SceneObject*> targets;
};

/// Every script player of the loaded scenes, inactive ones included, in scene and hierarchy order.
std::vector<const Tarn::Corvale::Vignette::ScriptPlayer*> ScriptPlayers(const Engine::World& world);

/// Appends the nodes that wait for the user now and offer at least one target, in scene and
/// player order (see the header comment).
void CollectUserWaits(Engine::World& world, std::vector<UserWait>& waits);

} // namespace Corvale::Tools
