/*
 * Carries out the parts of a component that depend on its scene object and world. A component
 * starts without an owner: reading its name and enabling it tolerate that, while SetName and
 * GetTransform go through GetSceneObject(), which throws.
 */
#include "platform/world/Component.h"

#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <atomic>

namespace Engine
{

namespace
{
// Atomic, so components constructed on different threads still get distinct creation numbers.
std::atomic<std::uint64_t> nextSequence{1};
const std::string noName;
} // namespace

TARN_DEFINE_TYPE(Component) {}

Component::Component() : sequence_(nextSequence++) {}

Component::~Component() = default;

const std::string& Component::Name() const noexcept
{
    // Name() returns a reference, so the ownerless case needs a string that outlives the call.
    return owner_ ? owner_->Name() : noName;
}

void Component::SetName(std::string name)
{
    GetSceneObject().SetName(std::move(name));
}

void Component::ThrowDetached()
{
    throw NullReferenceException("The component is not attached to a scene object.");
}

Transform& Component::GetTransform() const
{
    return GetSceneObject().GetTransform();
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // The flag is already updated when the world hears of the change. Without an owner, or once
    // destroyed, the component only records it.
    if (owner_ != nullptr && !IsDestroyed())
        World::Current().EnableChanged(*this);
}

std::string Component::ToString() const
{
    return Name() + " (" + GetType().FullName() + ")";
}

} // namespace Engine
