#pragma once
// Autopilot: a simulated user for `corvale play --autopilot`. Whenever the story waits on a switch
// or an on-screen button, it turns the head toward it at an ordinary head speed and keeps looking
// until the story moves on; at a button it also taps the gaze trigger once it faces it, again every
// second while the button still waits. With nothing to look at, the head rests where it is.
//
// What the story waits on comes from the waiting nodes themselves (IGazeTargets): the current node of
// every playing script player, and the waiting nodes inside the nested graphs of running subgraph
// nodes. The first target of the first player, in scene order, that offers one is looked at.

#include "HeadTurner.h"

#include "platform/core/Object.h"
#include "platform/world/SceneObject.h"

#include <vector>

namespace Engine
{
class World;
}

namespace Corvale::Tools
{

class Autopilot
{
public:
    /// Seconds of game time between taps of the trigger at a button that still waits.
    static constexpr double TapInterval = 1.0;

    explicit Autopilot(float degreesPerSecond = HeadTurner::DefaultDegreesPerSecond) : speed_(degreesPerSecond) {}

    /// Appends what the story waits on now, most useful first (see the header comment).
    static void CollectTargets(Engine::World& world, std::vector<Engine::SceneObject*>& targets);

    /// Looks for what the story waits on and turns toward it; call it before each frame, with the
    /// game time that frame will advance by.
    void BeforeFrame(Engine::World& world, double gameDelta);

private:
    float speed_;
    HeadTurner turner_;
    std::vector<Engine::SceneObject*> targets_;
    Engine::Ref<Engine::SceneObject> current_;
    // Game time from which the trigger may be tapped again.
    double nextTap_ = 0;
};

} // namespace Corvale::Tools
