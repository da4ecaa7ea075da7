#pragma once
// Instantiate: live copies of object templates and of live hierarchies.
//
// A copy is deep: every scene object, transform and component below the source is copied. References
// that point inside the copied hierarchy point to the copies; references that point outside (assets,
// other scene objects) are kept. The root's name gets "(Clone)" appended. The copy goes under
// `parent`, or at the root of the world's active scene. With a position or rotation the root is
// placed there in world space (an all-zero rotation is the identity); otherwise a template keeps its
// stored local values, and a live copy without a parent keeps the source's world pose.
//
// The created and enabled steps of the copies run before Instantiate returns (when no other
// World::LifecycleBatch is open), after every field of every copy is set. An inactive source root
// gives an inactive copy whose steps wait for its activation.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/world/Component.h"

#include <concepts>
#include <optional>

namespace Engine
{

class ObjectTemplate;
class SceneObject;
class Transform;

/// Throws InvalidOperationException when the template holds no stored hierarchy.
SceneObject& Instantiate(const ObjectTemplate& source, Transform* parent = nullptr,
                         std::optional<Vector3> position = std::nullopt,
                         std::optional<Quaternion> rotation = std::nullopt);
SceneObject& Instantiate(const SceneObject& source, Transform* parent = nullptr,
                         std::optional<Vector3> position = std::nullopt,
                         std::optional<Quaternion> rotation = std::nullopt);
/// Copies the hierarchy of the component's scene object (or the template a prototype belongs to)
/// and returns the copy of the component.
Component& InstantiateComponent(const Component& source, Transform* parent = nullptr,
                                std::optional<Vector3> position = std::nullopt,
                                std::optional<Quaternion> rotation = std::nullopt);

template <class T>
requires std::derived_from<T, Component> T& Instantiate(const T& source, Transform* parent = nullptr,
                                                        std::optional<Vector3> position = std::nullopt,
                                                        std::optional<Quaternion> rotation = std::nullopt)
{
    return static_cast<T&>(InstantiateComponent(source, parent, position, rotation));
}

} // namespace Engine
