#pragma once
// Colliders: shapes on scene objects that physics raycasts hit. A collider takes part only while it
// is live (enabled and its object active in the hierarchy). Its shape is given in the object's local
// space and follows the transform's position, rotation and scale, and those of its parents.
//
// Each collider keeps its shape in world space and refreshes it when a cast finds that its
// transform, a parent or the shape itself changed. The transforms of those chains are watched
// (Transform::WatchChanges), so the world's casts only look at each collider after one of them moved.

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector.h"
#include "platform/physics/Physics.h"
#include "platform/world/Component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine
{

class Transform;

class Collider : public Component
{
    TARN_OBJECT(Collider, Component, "HostkitEngine.Collider")

public:
    /// Casts against this collider alone, live or not. The ray's direction is unit length, as Ray
    /// makes it; a zero direction hits nothing. Fills `hit` only when it returns true. Rays that
    /// cannot hit (a zero or non-finite direction, a non-finite origin, a negative or NaN limit) are
    /// refused; otherwise the world-space shape is brought up to date and cast against.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

protected:
    /// Shape setters call it, so that the next cast refreshes the world-space shape.
    void ShapeChanged() noexcept
    {
        shapeStale_ = true;
        if (joined_ != nullptr)
            joined_->TreeChanged();
    }
    /// Recomputes the world-space shape from the object's local-to-world matrix; returns the
    /// world-space box around it.
    virtual Bounds RefreshWorldShape(const Matrix4x4& localToWorld) const = 0;
    /// Casts against the world-space shape (up to date, the ray castable).
    virtual bool CastWorldShape(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    // One transform of the chain from the collider's own up to the root, with its change stamp as
    // last seen.
    struct Link
    {
        const Transform* transform;
        std::uint64_t stamp;
    };
    static bool IsCastable(const Ray& ray, float maxDistance) noexcept;
    /// Brings the world-space shape and bounds up to date when the transform, a parent, the parent
    /// chain or the shape changed since the last refresh.
    void UpdateWorldShape() const;
    bool ChainChanged() const;
    void RecordChain() const;

    mutable std::vector<Link> chain_;
    mutable Bounds worldBounds_;
    mutable bool shapeStale_ = true;
    PhysicsWorld* joined_ = nullptr;
    std::size_t listIndex_ = 0;
};

/// A box, `size` across, centred on `center` (both in local space). A negative size counts as its
/// magnitude; a zero size on an axis gives a flat box that rays crossing it still hit.
class BoxCollider : public Collider
{
    TARN_OBJECT(BoxCollider, Collider, "HostkitEngine.BoxCollider")

public:
    Vector3 Center() const noexcept { return center_; }
    void SetCenter(Vector3 center) noexcept;
    Vector3 Size() const noexcept { return size_; }
    void SetSize(Vector3 size) noexcept;

protected:
    Bounds RefreshWorldShape(const Matrix4x4& localToWorld) const override;
    bool CastWorldShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();

    // World to box space (the box's axes, origin at its centre) as three rows of an affine map.
    mutable Matrix4x4 worldToBox_;
    mutable Vector3 halfSize_;
    // False while the transform squashes the box flat (a zero scale): nothing hits it then.
    mutable bool solid_ = false;
};

/// A sphere of `radius` around `center` (local space). It stays a sphere under non-uniform scale:
/// its radius grows with the largest of the transform's axis scales.
class SphereCollider : public Collider
{
    TARN_OBJECT(SphereCollider, Collider, "HostkitEngine.SphereCollider")

public:
    Vector3 Center() const noexcept { return center_; }
    void SetCenter(Vector3 center) noexcept;
    float Radius() const noexcept { return radius_; }
    void SetRadius(float radius) noexcept;

protected:
    Bounds RefreshWorldShape(const Matrix4x4& localToWorld) const override;
    bool CastWorldShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;

    mutable Vector3 worldCenter_;
    mutable float worldRadius_ = 0;
};

} // namespace Engine
