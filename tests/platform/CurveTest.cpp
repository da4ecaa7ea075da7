#include "platform/math/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Engine::AnimationCurve;
using Engine::Keyframe;

namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(CurveTest, LinearCurveEvaluatesLinearlyAndHoldsItsEnds)
{
    const AnimationCurve curve = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    for (float t = 1.0f; t <= 3.0f; t += 0.125f)
    {
        EXPECT_NEAR(curve.Evaluate(t), 10.0f + (t - 1.0f) * 5.0f, 1e-5f) << t;
    }
    EXPECT_EQ(curve.Evaluate(0.0f), 10.0f);
    EXPECT_EQ(curve.Evaluate(-1e9f), 10.0f);
    EXPECT_EQ(curve.Evaluate(3.5f), 20.0f);
    EXPECT_EQ(curve.Evaluate(kInf), 20.0f);
    EXPECT_EQ(curve.Length(), 2.0f);
}

TEST(CurveTest, EmptyAndSingleKeyCurvesAreConstant)
{
    const AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.Length(), 0.0f);
    const AnimationCurve single{Keyframe(2.0f, 7.0f, 5.0f, 5.0f)};
    for (float t : {-1.0f, 2.0f, 100.0f})
    {
        EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
    }
    EXPECT_EQ(single.Length(), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(0.0f, 4.0f, 3.0f).Evaluate(1.7f), 3.0f);
}

TEST(CurveTest, SegmentsUseTheLeftOutTangentAndTheRightInTangent)
{
    // The other two tangents are huge: using the wrong pair shows at once.
    const AnimationCurve curve{Keyframe(0.0f, 0.0f, 100.0f, 1.0f), Keyframe(2.0f, 0.0f, -1.0f, 100.0f)};
    // Hermite at s = 0.5 with span 2: h10 * 2 * 1 + h11 * 2 * (-1) = 0.125 * 2 + 0.125 * 2.
    EXPECT_NEAR(curve.Evaluate(1.0f), 0.5f, 1e-6f);
    // Tangents are slopes per unit of time: near the left key the curve rises with slope 1.
    EXPECT_NEAR((curve.Evaluate(1e-3f) - curve.Evaluate(0.0f)) / 1e-3f, 1.0f, 1e-2f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(0.25f) + ease.Evaluate(0.75f), 10.0f, 1e-5f);
    EXPECT_LT(ease.Evaluate(0.01f), 0.01f); // flat at the start
}

TEST(CurveTest, KeysAreKeptInTimeOrder)
{
    AnimationCurve curve{Keyframe(2.0f, 20.0f), Keyframe(0.0f, 0.0f)};
    EXPECT_EQ(curve.keys[0].time, 0.0f);
    EXPECT_EQ(curve.AddKey(1.0f, 5.0f), 1);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 3);
    EXPECT_EQ(curve.AddKey(-1.0f, -10.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 6.0f), 3); // after the key already at that time
    ASSERT_EQ(curve.keys.size(), 6u);
    for (std::size_t i = 1; i < curve.keys.size(); ++i)
    {
        EXPECT_LE(curve.keys[i - 1].time, curve.keys[i].time);
    }
    EXPECT_EQ(curve.Evaluate(2.0f), 20.0f);
    EXPECT_EQ(curve.Length(), 4.0f);
}

TEST(CurveTest, InfiniteTangentMakesAStep)
{
    const AnimationCurve curve{Keyframe(0.0f, 1.0f, 0.0f, kInf), Keyframe(1.0f, 5.0f)};
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(curve.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
}

// Broken authored data must evaluate without hanging, crashing or reading outside the keys; the values
// themselves are unspecified.
TEST(CurveTest, MalformedKeysStillEvaluate)
{
    const AnimationCurve curves[] = {
        AnimationCurve{Keyframe(kNaN, 1.0f), Keyframe(1.0f, 2.0f), Keyframe(kNaN, 3.0f)},
        AnimationCurve{Keyframe(-kInf, 1.0f), Keyframe(kInf, 2.0f)},
        AnimationCurve{Keyframe(0.0f, 1.0f), Keyframe(0.0f, 2.0f), Keyframe(0.0f, 3.0f)},
        AnimationCurve{Keyframe(0.0f, 1.0f, kNaN, kNaN), Keyframe(1.0f, 2.0f, kNaN, kNaN)},
    };
    for (const AnimationCurve& curve : curves)
    {
        for (float t : {kNaN, -kInf, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, kInf})
        {
            (void)curve.Evaluate(t);
        }
        (void)curve.Length();
    }
    // Keys assigned out of order are evaluated as given, without sorting.
    AnimationCurve unsorted;
    unsorted.keys = {Keyframe(3.0f, 1.0f), Keyframe(1.0f, 2.0f), Keyframe(2.0f, 3.0f), Keyframe(0.0f, 4.0f)};
    for (float t = -1.0f; t < 5.0f; t += 0.25f)
    {
        (void)unsorted.Evaluate(t);
    }
    // NaN times sort last, so the valid keys stay usable.
    const AnimationCurve withNaN{Keyframe(kNaN, 9.0f), Keyframe(0.0f, 0.0f, 1.0f, 1.0f),
                                 Keyframe(1.0f, 1.0f, 1.0f, 1.0f)};
    EXPECT_NEAR(withNaN.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_TRUE(std::isnan(withNaN.keys.back().time));
    EXPECT_EQ(withNaN.Evaluate(kNaN), 0.0f);
}

} // namespace
