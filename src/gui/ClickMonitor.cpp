#include "gui/ClickMonitor.h"

#include "platform/world/World.h"

namespace Tarn::Core::ImmediateGui
{

void ClickMonitor::Down(Engine::Vector2 position)
{
    _downTime = Engine::Time::RealtimeSinceStartup();
    _downPos = position;
}

int ClickMonitor::Up(Engine::Vector2 position)
{
    const float now = Engine::Time::RealtimeSinceStartup();
    const bool still = (position - _downPos).Magnitude() < _maxTravel;
    // A pending click that waited longer than the interval is over: this release starts afresh.
    if (_clickCount == 1 && now - _upTime >= _maxInterval)
        _clickCount = 0;
    if (_clickCount == 0)
    {
        if (now - _downTime < _maxInterval && still)
        {
            _clickCount = 1;
            _upTime = now;
            return 1;
        }
        return 0;
    }
    _clickCount = 0;
    return still ? 2 : 0;
}

} // namespace Tarn::Core::ImmediateGui
