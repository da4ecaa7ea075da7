#pragma once
// ClickMonitor: tells single from double clicks by the real time and the travel between press and
// release. Up() gives 1 for a short press that moved less than the travel, and 2 when such a press
// is released within the interval after the release of a single click. A single click that waits
// longer than the interval expires, so a tap after a pause is a new single click.

#include "platform/math/Vector.h"

namespace Tarn::Core::ImmediateGui
{

class ClickMonitor
{
public:
    ClickMonitor(float maxClickInterval, float maxClickTravel)
        : _maxInterval(maxClickInterval), _maxTravel(maxClickTravel)
    {
    }

    void Down(Engine::Vector2 position);
    /// 0 (no click), 1 (single click) or 2 (double click).
    int Up(Engine::Vector2 position);

private:
    float _maxInterval;
    float _maxTravel;
    float _upTime = 0.0f;
    float _downTime = 0.0f;
    Engine::Vector2 _downPos;
    int _clickCount = 0;
};

} // namespace Tarn::Core::ImmediateGui
