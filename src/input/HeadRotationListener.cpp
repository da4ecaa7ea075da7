/*
 * Ties a head switch to the head rotation hook of one input module. Start drops any earlier
 * registration, checks the axis, finds the module and stores it with the listener token; Stop
 * needs that pair to unregister. OffsetFrom is the angle arithmetic that the head switches share.
 */
#include "input/HeadRotationListener.h"

#include "platform/math/Mathf.h"

#include <cstdint>
#include <utility>

namespace Tarn::Corvale::Input
{

CorvaleInputModule* HeadRotationListener::Start(Engine::Ref<CorvaleInputModule>& input, OrbitAxis axis,
                                                const Engine::Object& owner, const Core::Notify& log,
                                                RotationUpdateEvent::Listener onRotation)
{
    Stop();
    // A stored axis number that names no axis would make every head rotation throw inside the input
    // module's frame step, cutting short what the module does after it.
    if (axis != OrbitAxis::X && axis != OrbitAxis::Y && axis != OrbitAxis::Z)
    {
        log.Error(&owner, "Orbit axis {0} is not an axis; the switch does not follow the head.",
                  static_cast<std::int32_t>(axis));
        return nullptr;
    }
    // The fallback is written into the caller's reference, so a later Start uses the same module
    // as long as it is present.
    if (!input)
        input = AppInputModule();
    CorvaleInputModule* module = input.GetIfPresent();
    if (module == nullptr)
    {
        log.Warning(&owner, "No input module to follow the head with.");
        return nullptr;
    }
    module_ = module;
    token_ = module->HeadOrientationChange.AddListener(std::move(onRotation));
    return module;
}

void HeadRotationListener::Stop()
{
    if (CorvaleInputModule* module = module_.GetIfPresent())
        module->HeadOrientationChange.RemoveListener(token_);
    // Clearing both fields makes a repeated Stop do nothing, which matters because Start and the
    // destructor call it too.
    module_.Reset();
    token_ = {};
}

float HeadRotationListener::OffsetFrom(float centerAngle, const Engine::Quaternion& head, OrbitAxis axis)
{
    // From centre 350 to a head angle of 10 the result is 20, not -340, so callers need no
    // wrap-around handling of their own.
    return Engine::Mathf::DeltaAngle(centerAngle, Animation::OrbitPointTween::OrbitAxisAngle(head, axis));
}

} // namespace Tarn::Corvale::Input
