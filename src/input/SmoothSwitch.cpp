#include "input/SmoothSwitch.h"

#include "app/TarnRoutine.h"
#include "platform/math/Mathf.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(SmoothSwitch)
{
    type.Field("_switchProgress", &SmoothSwitch::_switchProgress)
        .Field("_smoothCenter", &SmoothSwitch::_smoothCenter)
        .Field("_approachingCenterSmoothTime", &SmoothSwitch::_approachingCenterSmoothTime)
        .Field("_approachingCenterMaxVelocity", &SmoothSwitch::_approachingCenterMaxVelocity)
        .Field("_leavingCenterSmoothTime", &SmoothSwitch::_leavingCenterSmoothTime)
        .Field("_leavingCenterMaxVelocity", &SmoothSwitch::_leavingCenterMaxVelocity)
        .Field("_closeEnoughMovement", &SmoothSwitch::_closeEnoughMovement)
        .Method("SetTarget", &SmoothSwitch::SetTarget);
}

void SmoothSwitch::OnFirstFrame()
{
    _current = _smoothCenter;
    _target = _smoothCenter;
}

void SmoothSwitch::OnEnable()
{
    if (!Engine::Mathf::Approximately(_target, _current))
        StartMovement();
}

void SmoothSwitch::SetTarget(float target)
{
    if (Engine::Mathf::Approximately(target, _target))
        return;
    _target = target;
    // A routine cannot start on an inactive object; the enabled step starts it once the object is
    // active again.
    if (GetSceneObject().ActiveInHierarchy())
        StartMovement();
}

void SmoothSwitch::StartMovement()
{
    TarnRoutine::ReplaceRoutine(*this, movement_, Movement());
}

Engine::Routine SmoothSwitch::Movement()
{
    while (true)
    {
        if (Engine::Mathf::Abs(_current - _target) <= _closeEnoughMovement)
        {
            _velocity = 0;
            _current = _target;
            // Cleared before the report, whose listeners may start the next movement in this handle.
            movement_.Reset();
            _switchProgress.Invoke(_current);
            co_return;
        }
        // Towards the centre when the target lies on the same side of the value as the centre.
        const bool approaching = (_current <= _target) == (_smoothCenter >= _current);
        const float smoothTime = approaching ? _approachingCenterSmoothTime : _leavingCenterSmoothTime;
        const float maxVelocity = approaching ? _approachingCenterMaxVelocity : _leavingCenterMaxVelocity;
        _current =
            Engine::Mathf::SmoothDamp(_current, _target, _velocity, smoothTime, maxVelocity, Engine::Time::DeltaTime());
        _switchProgress.Invoke(_current);
        co_await Engine::NextFrame();
    }
}

void SmoothSwitch::Reset()
{
    _smoothCenter = 0.5f;
    _approachingCenterSmoothTime = 0.5f;
    _approachingCenterMaxVelocity = 9;
    _leavingCenterSmoothTime = 3;
    _leavingCenterMaxVelocity = 3;
    _closeEnoughMovement = Engine::Mathf::Epsilon;
}

} // namespace Tarn::Corvale::Input
