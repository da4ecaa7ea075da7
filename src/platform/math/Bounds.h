#pragma once
// Axis-aligned boxes in 3D, stored as centre and extents (half the size on each axis).
//
// `Bounds{center, extents}` builds one from its fields; FromCenterSize and FromMinMax build one from
// its full size or its corners. Contains and Intersects are inclusive: points and boxes on the surface
// count. Negative extents are kept as given (such a box contains nothing).

#include "platform/math/Vector.h"

#include <iosfwd>
#include <string>

namespace Engine
{

struct Bounds
{
    Vector3 center;
    Vector3 extents;

    static constexpr Bounds FromCenterSize(const Vector3& middle, const Vector3& fullSize)
    {
        return {middle, fullSize * 0.5f};
    }
    static constexpr Bounds FromMinMax(const Vector3& minimum, const Vector3& maximum)
    {
        Bounds bounds;
        bounds.SetMinMax(minimum, maximum);
        return bounds;
    }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void SetSize(const Vector3& value) { extents = value * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMinMax(const Vector3& minimum, const Vector3& maximum)
    {
        extents = (maximum - minimum) * 0.5f;
        center = minimum + extents;
    }

    /// Grows the box just enough to hold the point.
    constexpr void Encapsulate(const Vector3& point)
    {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    /// Grows the box just enough to hold the other box.
    constexpr void Encapsulate(const Bounds& other)
    {
        SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
    }
    /// Adds `amount` to the size on every axis (half of it on each side).
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    /// min <= point <= max on every axis.
    constexpr bool Contains(const Vector3& point) const
    {
        const Vector3 lo = min(), hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    /// True when the boxes share at least one point.
    constexpr bool Intersects(const Bounds& other) const
    {
        const Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
        return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
               hi.z >= otherLo.z;
    }
    /// The point of the box nearest to `point` (the point itself when inside).
    constexpr Vector3 ClosestPoint(const Vector3& point) const
    {
        return Vector3::Min(Vector3::Max(point, min()), max());
    }
    /// The squared distance from the point to the box; 0 inside.
    constexpr float SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

    /// "Center: (0, 0, 0), Extents: (1, 1, 1)".
    std::string ToString() const;

    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

std::ostream& operator<<(std::ostream& out, const Bounds& b);

} // namespace Engine
