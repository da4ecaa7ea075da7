#pragma once
// HeadRotationListener: how a head switch follows the head. While the switch is enabled it listens to
// the HeadOrientationChange hook of one input module, which raises it once per frame in the Input
// phase; the switch starts it when enabled and stops it when disabled.

#include "animation/OrbitPointTween.h"
#include "core/Notify.h"
#include "input/CorvaleInputModule.h"
#include "platform/core/EventHook.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"

namespace Tarn::Corvale::Input
{

class HeadRotationListener
{
public:
    using OrbitAxis = Animation::OrbitPointTween::OrbitAxis;

    HeadRotationListener() = default;
    HeadRotationListener(const HeadRotationListener&) = delete;
    HeadRotationListener& operator=(const HeadRotationListener&) = delete;
    ~HeadRotationListener() { Stop(); }

    /// Listens to `input` when it is present, otherwise to the application root's input module, which
    /// is then remembered in `input`; `onRotation` gets every head rotation. Returns the module, or null
    /// when nothing is listened to: an `axis` that names no axis logs an error through `log`, a missing
    /// module a warning (both with `owner` as context). Stops any earlier listening first.
    CorvaleInputModule* Start(Engine::Ref<CorvaleInputModule>& input, OrbitAxis axis, const Engine::Object& owner,
                              const Core::Notify& log, RotationUpdateEvent::Listener onRotation);
    /// Stops listening; nothing when not listening or when the module is gone.
    void Stop();

    /// The shortest angle difference in degrees, in (-180, 180], from `centerAngle` to the head's angle
    /// about `axis` (the Euler angle of that axis).
    static float OffsetFrom(float centerAngle, const Engine::Quaternion& head, OrbitAxis axis);

private:
    Engine::Ref<CorvaleInputModule> module_;
    Engine::ListenerToken token_;
};

} // namespace Tarn::Corvale::Input
