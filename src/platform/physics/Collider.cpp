#include "platform/physics/Collider.h"

#include "platform/world/Reflect.h"
#include "platform/world/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

TARN_DEFINE_TYPE(Collider) {}

TARN_DEFINE_TYPE(BoxCollider)
{
    type.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}

TARN_DEFINE_TYPE(SphereCollider)
{
    type.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
}

namespace
{

Vector3 Abs(const Vector3& v)
{
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// A ray starting inside the shape hits at its own origin, facing back along the ray.
void HitFromInside(const Collider& collider, const Ray& ray, RaycastHit& hit)
{
    hit.collider = const_cast<Collider*>(&collider);
    hit.point = ray.origin;
    hit.normal = -ray.direction;
    hit.distance = 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Collider

// A NaN anywhere would slip through the comparisons of the shape tests and report a hit.
bool Collider::IsCastable(const Ray& ray, float maxDistance) noexcept
{
    return ray.direction.SqrMagnitude() > 0 && std::isfinite(ray.origin.x) && std::isfinite(ray.origin.y) &&
           std::isfinite(ray.origin.z) && std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y) &&
           std::isfinite(ray.direction.z) && maxDistance >= 0;
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const
{
    if (!IsCastable(ray, maxDistance))
        return false;
    UpdateWorldShape();
    return CastWorldShape(ray, maxDistance, hit);
}

void Collider::OnEnable()
{
    shapeStale_ = true;
    joined_ = &World::Current().Service<PhysicsWorld>();
    joined_->Add(*this);
}

void Collider::OnDisable()
{
    if (joined_ != nullptr)
        joined_->Remove(*this);
    joined_ = nullptr;
}

bool Collider::ChainChanged() const
{
    if (shapeStale_ || chain_.empty())
        return true;
    // The recorded pointers are safe to follow up to the first changed stamp: an unchanged stamp
    // means an unchanged parent, and the first link is the collider's own transform.
    for (const Link& link : chain_)
        if (link.transform->ChangeStamp() != link.stamp)
            return true;
    return false;
}

void Collider::RecordChain() const
{
    chain_.clear();
    for (const Transform* transform = &GetTransform(); transform != nullptr; transform = transform->Parent())
    {
        transform->WatchChanges();
        chain_.push_back({transform, transform->ChangeStamp()});
    }
}

void Collider::UpdateWorldShape() const
{
    if (!ChainChanged())
        return;
    RecordChain();
    shapeStale_ = false;
    worldBounds_ = RefreshWorldShape(GetTransform().LocalToWorldMatrix());
    // The bounds only filter rays before the exact test: a little slack keeps rounding from
    // turning away a ray that grazes the shape.
    const Vector3 reach = Vector3::Max(Abs(worldBounds_.center), worldBounds_.extents);
    const float slack = 1e-5f * std::max({1.0f, reach.x, reach.y, reach.z});
    worldBounds_.Expand(2 * slack);
}

// ---------------------------------------------------------------------------------------------
// BoxCollider

void BoxCollider::SetCenter(Vector3 center) noexcept
{
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) noexcept
{
    size_ = size;
    ShapeChanged();
}

Bounds BoxCollider::RefreshWorldShape(const Matrix4x4& localToWorld) const
{
    // Box space: the object's local axes (scaled), origin at the box centre. Casting there turns
    // the box into an axis-aligned one, and distances along the mapped ray stay world distances
    // because the map is affine.
    const Matrix4x4 boxToWorld = localToWorld * Matrix4x4::Translate(center_);
    worldToBox_ = boxToWorld.Inverse();
    solid_ = !(worldToBox_ == Matrix4x4::Zero());
    halfSize_ = {std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f, std::fabs(size_.z) * 0.5f};

    // Each world axis spans the box's half sizes along the mapped local axes.
    Bounds bounds{boxToWorld.GetPosition(), {}};
    const float half[3] = {halfSize_.x, halfSize_.y, halfSize_.z};
    float extents[3] = {};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            extents[row] += std::fabs(boxToWorld(row, column)) * half[column];
    bounds.extents = {extents[0], extents[1], extents[2]};
    return bounds;
}

bool BoxCollider::CastWorldShape(const Ray& ray, float maxDistance, RaycastHit& hit) const
{
    if (!solid_)
        return false;

    const Vector3 localOrigin = worldToBox_.MultiplyPoint3x4(ray.origin);
    const Vector3 localDirection = worldToBox_.MultiplyVector(ray.direction);
    const float origin[3] = {localOrigin.x, localOrigin.y, localOrigin.z};
    const float direction[3] = {localDirection.x, localDirection.y, localDirection.z};
    const float half[3] = {halfSize_.x, halfSize_.y, halfSize_.z};

    float enter = -Physics::Infinity;
    float exit = Physics::Infinity;
    int enterAxis = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (direction[axis] == 0)
        {
            if (origin[axis] < -half[axis] || origin[axis] > half[axis])
                return false;
            continue;
        }
        const float inverse = 1.0f / direction[axis];
        const float toLow = (-half[axis] - origin[axis]) * inverse;
        const float toHigh = (half[axis] - origin[axis]) * inverse;
        const float near = std::min(toLow, toHigh);
        const float far = std::max(toLow, toHigh);
        if (near > enter)
        {
            enter = near;
            enterAxis = axis;
        }
        exit = std::min(exit, far);
    }
    if (enter > exit || exit < 0)
        return false;
    if (enter <= 0)
    {
        HitFromInside(*this, ray, hit);
        return true;
    }
    if (!(enter <= maxDistance))
        return false;

    // The outward normal of a face is the gradient of its box coordinate: that row of the
    // world-to-box map, turned against the ray.
    const Vector4 row = worldToBox_.GetRow(enterAxis);
    const Vector3 gradient{row.x, row.y, row.z};
    hit.collider = const_cast<BoxCollider*>(this);
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    hit.normal = (direction[enterAxis] > 0 ? -gradient : gradient).Normalized();
    return true;
}

// ---------------------------------------------------------------------------------------------
// SphereCollider

void SphereCollider::SetCenter(Vector3 center) noexcept
{
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) noexcept
{
    radius_ = radius;
    ShapeChanged();
}

Bounds SphereCollider::RefreshWorldShape(const Matrix4x4& localToWorld) const
{
    worldCenter_ = localToWorld.MultiplyPoint3x4(center_);
    float largestScale = 0;
    for (int column = 0; column < 3; ++column)
    {
        const Vector4 axis = localToWorld.GetColumn(column);
        largestScale = std::max(largestScale, Vector3(axis).Magnitude());
    }
    worldRadius_ = std::fabs(radius_) * largestScale;
    return {worldCenter_, {worldRadius_, worldRadius_, worldRadius_}};
}

bool SphereCollider::CastWorldShape(const Ray& ray, float maxDistance, RaycastHit& hit) const
{
    if (!(worldRadius_ > 0))
        return false;

    const Vector3 offset = ray.origin - worldCenter_;
    const float along = Vector3::Dot(offset, ray.direction);
    const float outside = offset.SqrMagnitude() - worldRadius_ * worldRadius_;
    if (outside <= 0)
    {
        HitFromInside(*this, ray, hit);
        return true;
    }
    if (along > 0)
        return false;
    const float discriminant = along * along - outside;
    if (discriminant < 0)
        return false;
    const float distance = -along - std::sqrt(discriminant);
    if (!(distance <= maxDistance))
        return false;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = (hit.point - worldCenter_).Normalized();
    return true;
}

} // namespace Engine
