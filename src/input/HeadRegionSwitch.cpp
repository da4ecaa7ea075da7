/*
 * Tracks whether the head's angle lies within a region around a centre angle and raises a hook at
 * each crossing. OnEnable starts the listener, takes the first answer from the module's present
 * head rotation and announces it. After that OnHeadRotation raises a hook only when the answer
 * differs from currentlyInside_.
 */
#include "input/HeadRegionSwitch.h"

#include "core/NotifyManager.h"
#include "platform/math/Mathf.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(HeadRegionSwitch)
{
    type.Field("_inside", &HeadRegionSwitch::_inside)
        .Field("_outside", &HeadRegionSwitch::_outside)
        .Field("_orbitAxis", &HeadRegionSwitch::_orbitAxis)
        .Field("_centerAngle", &HeadRegionSwitch::_centerAngle)
        .Field("_spread", &HeadRegionSwitch::_spread);
}

const Core::Notify& HeadRegionSwitch::Log()
{
    return Core::LoggerOf<HeadRegionSwitch>();
}

void HeadRegionSwitch::OnEnable()
{
    // Listening starts before the first hook is raised, so that a listener which disables the switch
    // from inside that hook also ends the listening.
    CorvaleInputModule* module =
        listener_.Start(_input, _orbitAxis, *this, Log(), [this](Engine::Quaternion head) { OnHeadRotation(head); });
    // Start has already logged the reason; currentlyInside_ keeps its earlier value and neither
    // hook is raised.
    if (module == nullptr)
        return;
    currentlyInside_ = IsInside(module->HeadOrientation());
    RaiseRegionHook();
}

void HeadRegionSwitch::OnHeadRotation(const Engine::Quaternion& head)
{
    if (IsInside(head) == currentlyInside_)
        return;
    // The flag changes before the hook is raised, so a listener that reads CurrentlyInside sees
    // the new state.
    currentlyInside_ = !currentlyInside_;
    RaiseRegionHook();
}

void HeadRegionSwitch::OnDisable()
{
    listener_.Stop();
}

bool HeadRegionSwitch::IsInside(const Engine::Quaternion& head) const
{
    // With centre 350 and _spread 20, a head angle of 5 gives offset 15 and is inside, while 15
    // gives 25 and is not. A negative _spread leaves nothing inside.
    return Engine::Mathf::Abs(HeadRotationListener::OffsetFrom(_centerAngle, head, _orbitAxis)) <= _spread;
}

void HeadRegionSwitch::RaiseRegionHook()
{
    if (currentlyInside_)
        _inside.Invoke();
    else
        _outside.Invoke();
}

} // namespace Tarn::Corvale::Input
