#pragma once
// A world for the tween tests: the animation types registered, tweens added on fresh scene objects,
// and vector and rotation comparisons with a float tolerance.

#include "support/SceneFixture.h"

#include "animation/AnimationTypes.h"

#include "platform/math/Curve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/world/SceneObject.h"

#include "support/Expect.h"

#include <gtest/gtest.h>

namespace TweenTests
{

using Testing::ExpectNear;

/// The same rotation (q and -q are).
inline void ExpectSameRotation(const Engine::Quaternion& actual, const Engine::Quaternion& expected)
{
    EXPECT_LT(Engine::Quaternion::Angle(actual, expected), 0.01f) << actual << " vs " << expected;
}

class TweenFixture : public Testing::SceneFixture
{
protected:
    TweenFixture() { Tarn::Corvale::Animation::RegisterAnimationTypes(); }

    template <class T> T& AddTween(std::string name = "Tween", Engine::Transform* parent = nullptr)
    {
        return Create(std::move(name), parent).AddComponent<T>();
    }

    static Engine::AnimationCurve Linear() { return Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f); }
};

} // namespace TweenTests
