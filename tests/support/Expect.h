#pragma once
// Shared expectations on engine values.

#include "platform/math/Vector.h"

#include <gtest/gtest.h>

namespace Testing
{

/// Each component of `actual` within `tolerance` of `expected`'s.
inline void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << actual << " vs " << expected;
}

} // namespace Testing
