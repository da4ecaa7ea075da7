#pragma once
// IGazeTargets: offered by the story nodes that wait for the user (a switch to fire or reach a
// state, an on-screen button to be pressed). It names the scene objects the user would look at, or
// whose button they would press, to move the story on, so that a simulated user can find them:
//
//   if (auto* targets = dynamic_cast<IGazeTargets*>(scriptPlayer.GetCurrentNode()))
//   {
//       std::vector<Engine::SceneObject*> objects;
//       targets->CollectGazeTargets(objects);
//       ...
//   }

#include "platform/core/TypeInfo.h"
#include "platform/world/SceneObject.h"

#include <vector>

namespace Tarn::Corvale::Vignette::Data
{

class IGazeTargets
{
    TARN_INTERFACE(IGazeTargets, "Tarn.Corvale.Vignette.Data.IGazeTargets")

public:
    virtual ~IGazeTargets() = default;
    /// Appends the present objects the node waits on, most useful first; appends nothing while the
    /// node is not waiting. Changes nothing.
    virtual void CollectGazeTargets(std::vector<Engine::SceneObject*>& targets) const = 0;
};

} // namespace Tarn::Corvale::Vignette::Data
