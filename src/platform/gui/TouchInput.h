#pragma once
// Touches on the screen, as Input::TouchCount() and Input::GetTouch(i) read them in a frame. A window
// back end or a test reports fingers between frames (Press, Move, Release); the world's time phase
// samples them, so a frame sees one consistent set. Positions are screen pixels with y up (0 at the
// bottom), as touch input reports them.

#include "platform/math/Vector.h"
#include "platform/world/World.h"

#include <cstdint>
#include <vector>

namespace Engine
{

enum class TouchPhase : std::uint8_t
{
    /// Pressed since the last frame.
    Began,
    /// Moved since the last frame.
    Moved,
    Stationary,
    /// Released since the last frame (listed for this one frame).
    Ended,
};

struct Touch
{
    int fingerId = 0;
    Vector2 position;
    /// Movement since the last frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class TouchScreen : public WorldService
{
public:
    explicit TouchScreen(World& world);
    ~TouchScreen() override;

    static TouchScreen& Of(World& world) { return world.Service<TouchScreen>(); }

    /// A finger already down is moved instead; releasing a finger that is up does nothing.
    void Press(int fingerId, Vector2 position);
    void Move(int fingerId, Vector2 position);
    void Release(int fingerId);

    /// The touches of the current frame, in the order the fingers went down.
    const std::vector<Touch>& Touches() const noexcept { return frame_; }

private:
    struct Finger
    {
        int id;
        Vector2 position;
        Vector2 sampledPosition;
        bool down;
        bool new_;
    };
    void Sample();

    World& world_;
    World::HandlerId handler_;
    std::vector<Finger> fingers_;
    std::vector<Touch> frame_;
};

struct Input
{
    Input() = delete;
    /// The current world's touches this frame.
    static int TouchCount();
    /// Throws ArgumentOutOfRangeException for an index outside 0..TouchCount()-1.
    static Touch GetTouch(int index);
};

} // namespace Engine
