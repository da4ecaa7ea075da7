#pragma once
// HeadTurner: the head of a simulated user. Before each frame it turns the headset's head pose
// toward a goal at a limited head speed, and taps named buttons.
//
// Goals are head rotations as the main camera takes them (relative to the forward direction of the
// last recentre), so a recentre made by the story does not throw the aim off: each turn starts from
// the pose the headset reports now. The pose goes to the headset before the frame runs; a camera
// that follows the head takes it in the frame's time phase, and the gaze module casts from there.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

#include <string>
#include <vector>

namespace Engine
{
class Headset;
class Transform;
class World;
} // namespace Engine

namespace Corvale::Tools
{

class HeadTurner
{
public:
    /// A brisk but ordinary head turn.
    static constexpr float DefaultDegreesPerSecond = 120;

    /// The head rotation for a heading: yaw in degrees to the right, pitch in degrees upward.
    static Engine::Quaternion FromYawPitch(float yawDegrees, float pitchDegrees);
    /// The head rotation that makes `view`, which takes the head rotation as its local rotation,
    /// look at `point` (in world space) with no roll. The current rotation when `point` is where the
    /// view is.
    static Engine::Quaternion Facing(const Engine::Transform& view, const Engine::Vector3& point);
    /// The transform the user looks through: the application root's main camera, else the engine's
    /// main camera; null without either.
    static Engine::Transform* View(Engine::World& world);

    /// Turns the head from its current pose toward `goal` by at most the head speed times
    /// `seconds`. Returns whether the head faces the goal afterwards (within a hundredth of a degree).
    bool TurnToward(Engine::Headset& headset, const Engine::Quaternion& goal, double seconds, float degreesPerSecond);

    /// Presses the named button now (it shows as pressed in the coming frame) and releases it before
    /// the frame after that, with ReleaseTaps.
    void Tap(Engine::Headset& headset, const std::string& button);
    /// Releases the buttons tapped before the last frame; call it first, before each frame.
    void ReleaseTaps(Engine::Headset& headset);

private:
    std::vector<std::string> tapped_;
};

} // namespace Corvale::Tools
