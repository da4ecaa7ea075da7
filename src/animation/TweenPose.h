#pragma once
// Small pose helpers the transform tweens share: placing a transform in world or local space, and
// the transform a tween modifies when its authored one is unset.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

namespace Tarn::Corvale::Animation
{

/// Sets the local position (Self) or the world position (World).
inline void PlacePosition(Engine::Transform& transform, Engine::Space space, const Engine::Vector3& position)
{
    if (space == Engine::Space::Self)
        transform.SetLocalPosition(position);
    else
        transform.SetPosition(position);
}

/// Reads the local position (Self) or the world position (World).
inline Engine::Vector3 ReadPosition(const Engine::Transform& transform, Engine::Space space)
{
    return space == Engine::Space::Self ? transform.LocalPosition() : transform.Position();
}

/// Sets the local rotation (Self) or the world rotation (World).
inline void PlaceRotation(Engine::Transform& transform, Engine::Space space, const Engine::Quaternion& rotation)
{
    if (space == Engine::Space::Self)
        transform.SetLocalRotation(rotation);
    else
        transform.SetRotation(rotation);
}

/// The transform in `slot` while it is present; otherwise the owner's own transform, stored there.
inline Engine::Transform& ModifiedTransform(Engine::Ref<Engine::Transform>& slot, const Engine::Component& owner)
{
    if (Engine::Transform* transform = slot.GetIfPresent())
        return *transform;
    Engine::Transform& own = owner.GetTransform();
    slot = own;
    return own;
}

} // namespace Tarn::Corvale::Animation
