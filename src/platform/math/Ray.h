#pragma once
// A half line: an origin and a unit direction. Cameras make them through screen points; physics
// casts them against colliders.

#include "platform/math/Vector.h"

namespace Engine
{

struct Ray
{
    Ray() = default;
    /// The direction is normalised; a zero direction stays zero (such a ray hits nothing).
    Ray(const Vector3& rayOrigin, const Vector3& rayDirection) : origin(rayOrigin), direction(rayDirection.Normalized())
    {
    }

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    Vector3 origin;
    Vector3 direction;
};

} // namespace Engine
