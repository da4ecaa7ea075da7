#pragma once
// Transform: position, rotation and scale of a scene object relative to its parent, and the ordered
// hierarchy. World values are derived from the parent chain on each read, so they are never stale.

#include "platform/core/Enum.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/world/Component.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{

class Scene;

enum class Space
{
    World = 0,
    Self = 1,
};
TARN_ENUM(Space, "HostkitEngine.Space", World, Self)

class Transform : public Component
{
    TARN_OBJECT(Transform, Component, "HostkitEngine.Transform")

public:
    Vector3 LocalPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(const Vector3& position) noexcept
    {
        localPosition_ = position;
        Touch();
    }
    Quaternion LocalRotation() const noexcept { return localRotation_; }
    // An all-zero rotation is taken as identity.
    void SetLocalRotation(const Quaternion& rotation) noexcept
    {
        localRotation_ = rotation.OrIdentity();
        Touch();
    }
    Vector3 LocalScale() const noexcept { return localScale_; }
    void SetLocalScale(const Vector3& scale) noexcept
    {
        localScale_ = scale;
        Touch();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& angles) { SetLocalRotation(Quaternion::Euler(angles)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& angles) { SetRotation(Quaternion::Euler(angles)); }
    // Scale in world space, ignoring any skew the parents introduce.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerAngles, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up());

    // Hierarchy. A null parent is the scene root. With `worldPositionStays` the world position,
    // rotation and scale are kept; otherwise the local values are. The object is appended as the
    // parent's last child.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const;
    // Throws ArgumentOutOfRangeException for an index outside the children.
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& parent) const;
    // A descendant by a relative path of child names separated by '/' ("a/b/c"); nullptr when absent.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    /// Counts the changes of the local position, rotation, scale and parent: caches of world values
    /// (colliders) compare it along the parent chain instead of the values.
    std::uint64_t ChangeStamp() const noexcept { return changeStamp_; }

    /// From now on a change of this transform also moves WatchedChangeCount(). Caches over many
    /// objects (the physics tree) watch the transforms they follow, so that one comparison tells
    /// them that none of those moved. Watching is never undone; a stray count only costs a check.
    void WatchChanges() const noexcept { watched_ = true; }
    /// The changes of watched transforms, counted over every world.
    static std::uint64_t WatchedChangeCount() noexcept { return watchedChanges_; }

private:
    void Touch() noexcept
    {
        ++changeStamp_;
        if (watched_)
            ++watchedChanges_;
    }
    static std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject* parent, Scene& scene);

    Vector3 localPosition_ = Vector3::Zero();
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::One();
    std::uint64_t changeStamp_ = 0;
    mutable bool watched_ = false;
    static inline std::uint64_t watchedChanges_ = 0;
};

} // namespace Engine
