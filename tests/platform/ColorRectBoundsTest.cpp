/*
 * Pins the arithmetic and edge rules of the colour, rectangle and bounds value types with small
 * tables and hand-computed results. Colour tests cover conversion between float and byte channels,
 * packing and interpolation. Rectangle tests separate half-open containment from strict overlap,
 * and bounds tests show that containment and intersection there include the surface. Nothing is
 * shared between tests, so each can run alone.
 */
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

#include <gtest/gtest.h>

#include <limits>

using Engine::Bounds;
using Engine::Color;
using Engine::Color32;
using Engine::Rect;
using Engine::RectOffset;
using Engine::Vector2;
using Engine::Vector3;

namespace
{

TEST(ColorTest, Color32ConversionRoundsAndClamps)
{
    struct Case
    {
        float channel;
        int expected;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 128}, // 127.5 ties to even
        {10.0f / 255.0f, 10},
        {0.25f, 64}, // 63.75
        {0.002f, 1}, // 0.51
        {-1.0f, 0},
        {2.0f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.channel);
        // The value under test goes into red and alpha, which shows that alpha converts by the
        // same rule as a colour channel. Blue stays at 1.
        const Color32 converted(Color(c.channel, 0.0f, 1.0f, c.channel));
        EXPECT_EQ(converted.r, c.expected);
        EXPECT_EQ(converted.a, c.expected);
        EXPECT_EQ(converted.b, 255);
    }
    // Every byte survives a trip through the float colour.
    for (int v = 0; v < 256; ++v)
    {
        const auto byte = static_cast<std::uint8_t>(v);
        // Green gets 255 - v, which differs from v for every byte, so a mix-up of green with red
        // or blue would show.
        const Color32 original(byte, static_cast<std::uint8_t>(255 - v), byte, 7);
        ASSERT_EQ(Color32(Color(original)), original) << v;
    }
}

TEST(ColorTest, PackedFormHoldsRedInTheLowestByte)
{
    const Color32 c(0x11, 0x22, 0x33, 0x44);
    // Red 0x11 sits in bits 0 to 7, green and blue follow, and alpha 0x44 takes the top byte.
    EXPECT_EQ(c.Packed(), 0x44332211u);
    EXPECT_EQ(Color32::FromPacked(0x44332211u), c);
    EXPECT_EQ(Color32::FromPacked(0xFF000000u), Color32(0, 0, 0, 255));
}

TEST(ColorTest, ArithmeticAndInterpolation)
{
    const Color a(0.25f, 0.5f, 0.75f, 1.0f);
    const Color b(0.75f, 0.5f, 0.25f, 0.0f);
    // Lerp limits its factor to the range 0 to 1, so 2 returns the end colour and, below, -1
    // returns the start colour.
    EXPECT_EQ(Color::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Color::Lerp(a, b, -1.0f), a);
    // Going twice the way from black to white gives 0 + (1 - 0) * 2 = 2 per colour channel. Alpha
    // is 1 at both ends and stays 1.
    EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color::White(), 2.0f), Color(2.0f, 2.0f, 2.0f, 1.0f));
    EXPECT_EQ(Color::White() * Color(0.5f, 0.25f, 0.0f, 1.0f), Color(0.5f, 0.25f, 0.0f, 1.0f));
    // Division scales alpha along with the colour channels.
    EXPECT_EQ(Color::White() / 2.0f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Alpha takes part in the sum: 1 + 1 - 1 = 1. Red and green each keep 1, since black has zero
    // colour channels.
    EXPECT_EQ(Color::Red() + Color::Green() - Color::Black(), Color(1.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(Color(), Color::Clear());
    // Halfway to 255 is 127.5, which becomes 128 as in the float conversion. Halfway to 10 is
    // exactly 5.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 10, 0, 255), 0.5f), Color32(128, 5, 0, 128));
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 1.0f).ToString(), "RGBA(1, 0.5, 0, 1)");
    EXPECT_EQ(Color32(255, 128, 0, 255).ToString(), "RGBA(255, 128, 0, 255)");
}

TEST(RectTest, ContainsIsHalfOpen)
{
    const Rect r(1.0f, 2.0f, 3.0f, 4.0f); // x in [1, 4), y in [2, 6)
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{1.0f, 2.0f}, true},    {{3.999f, 5.999f}, true}, {{4.0f, 3.0f}, false}, {{2.0f, 6.0f}, false},
        {{0.999f, 3.0f}, false}, {{2.0f, 1.999f}, false},  {{2.5f, 4.0f}, true},  {{4.0f, 6.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point);
        EXPECT_EQ(r.Contains(c.point), c.inside);
    }
    // The point lies between the edges of this rectangle, but a negative width makes the range
    // from 0 up to -2 empty.
    EXPECT_FALSE(Rect(0.0f, 0.0f, -2.0f, 2.0f).Contains({-1.0f, 1.0f}));
    // A zero size gives the range [0, 0), which holds no point, not even its own corner.
    EXPECT_FALSE(Rect(0.0f, 0.0f, 0.0f, 0.0f).Contains({0.0f, 0.0f}));
}

TEST(RectTest, OverlapsIsStrict)
{
    const Rect r(0.0f, 0.0f, 10.0f, 10.0f);
    struct Case
    {
        Rect other;
        bool overlaps;
    };
    // Sharing an edge or a corner does not count: the rectangle starting at x = 10 touches without
    // overlapping, while the one at 9.99 reaches inside. Containment either way round does count.
    const Case cases[] = {
        {{5.0f, 5.0f, 10.0f, 10.0f}, true},  {{2.0f, 2.0f, 1.0f, 1.0f}, true},    {{-5.0f, -5.0f, 20.0f, 20.0f}, true},
        {{10.0f, 0.0f, 5.0f, 10.0f}, false}, {{0.0f, 10.0f, 10.0f, 5.0f}, false}, {{-5.0f, 0.0f, 5.0f, 10.0f}, false},
        {{10.0f, 10.0f, 1.0f, 1.0f}, false}, {{9.99f, 9.99f, 1.0f, 1.0f}, true},  {{20.0f, 0.0f, 1.0f, 1.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.other);
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps);
        // Swapping the two rectangles must not change the answer.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
    }
}

TEST(RectTest, EdgeSettersKeepTheOppositeEdge)
{
    Rect r(0.0f, 0.0f, 10.0f, 20.0f);
    r.SetXMin(2.0f);
    r.SetYMin(-5.0f);
    // The right edge stays at 10, so the width becomes 10 - 2 = 8. The upper y edge stays at 20,
    // so the height becomes 20 + 5 = 25.
    EXPECT_EQ(r, Rect(2.0f, -5.0f, 8.0f, 25.0f));
    r.SetXMax(4.0f);
    r.SetYMax(5.0f);
    EXPECT_EQ(r, Rect(2.0f, -5.0f, 2.0f, 10.0f));
    EXPECT_EQ(r.center(), Vector2(3.0f, 0.0f));
    r.SetCenter({0.0f, 0.0f});
    // Moving the centre keeps the size: half of 2 by 10 on each side of zero puts the corner at
    // (-1, -5).
    EXPECT_EQ(r, Rect(-1.0f, -5.0f, 2.0f, 10.0f));
    EXPECT_EQ(Rect::MinMaxRect(1.0f, 2.0f, 4.0f, 8.0f), Rect(1.0f, 2.0f, 3.0f, 6.0f));
    // The union spans x from 0 to 4 and y from -2 to 1, including the gap between the two
    // rectangles.
    EXPECT_EQ(Rect::Union(Rect(0.0f, 0.0f, 1.0f, 1.0f), Rect(3.0f, -2.0f, 1.0f, 1.0f)), Rect(0.0f, -2.0f, 4.0f, 3.0f));
}

TEST(RectTest, OffsetGrowsAndShrinksEachSide)
{
    const RectOffset offset(40, 40, 160, 40);
    const Rect r(100.0f, 200.0f, 300.0f, 400.0f);
    // The first and third offsets move the minimum corner: 100 - 40 = 60 and 200 - 160 = 40. The
    // size grows by both sides: 300 + 80 = 380 and 400 + 200 = 600.
    EXPECT_EQ(offset.Add(r), Rect(60.0f, 40.0f, 380.0f, 600.0f));
    EXPECT_EQ(offset.Remove(offset.Add(r)), r);
    // Negative offsets shrink: the corner moves in by 4 and 38, the width loses 8 and the height
    // loses 42.
    EXPECT_EQ(RectOffset(-4, -4, -38, -4).Add(r), Rect(104.0f, 238.0f, 292.0f, 358.0f));
}

TEST(BoundsTest, EncapsulateGrowsJustEnough)
{
    // The second value is the half size, so this box runs from -1 to 1 on each axis.
    Bounds b{Vector3::Zero(), Vector3::One()};
    b.Encapsulate(Vector3(3.0f, 0.0f, -2.0f));
    EXPECT_EQ(b.min(), Vector3(-1.0f, -1.0f, -2.0f));
    EXPECT_EQ(b.max(), Vector3(3.0f, 1.0f, 1.0f));
    b.Encapsulate(Vector3(0.5f, 0.5f, 0.5f)); // already inside: no change
    EXPECT_EQ(b.max(), Vector3(3.0f, 1.0f, 1.0f));
    // A full size of 2 around y = 10 covers 9 to 11, so the upper y limit is the one that moves.
    b.Encapsulate(Bounds::FromCenterSize({0.0f, 10.0f, 0.0f}, {2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(b.min(), Vector3(-1.0f, -1.0f, -2.0f));
    EXPECT_EQ(b.max(), Vector3(3.0f, 11.0f, 1.0f));
    EXPECT_EQ(b.size(), Vector3(4.0f, 12.0f, 3.0f));
    b.Expand(2.0f);
    // Expand adds its amount to the full size, which moves each face by half of it: -1 becomes -2
    // and -2 becomes -3.
    EXPECT_EQ(b.min(), Vector3(-2.0f, -2.0f, -3.0f));
}

TEST(BoundsTest, ContainmentIsInclusiveAndDistancesMeasureTheOutside)
{
    const Bounds b = Bounds::FromMinMax({-1.0f, -2.0f, -3.0f}, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(b.center, Vector3::Zero());
    EXPECT_EQ(b.extents, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(b.Contains({1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(b.Contains({0.0f, -2.0f, 0.0f}));
    EXPECT_FALSE(b.Contains({1.001f, 0.0f, 0.0f}));
    EXPECT_EQ(b.SqrDistance({0.5f, 0.5f, 0.5f}), 0.0f);
    // The point is 4 - 1 = 3 outside in x, 6 - 2 = 4 outside in y and inside in z, which gives 9 +
    // 16 = 25 without a square root.
    EXPECT_EQ(b.SqrDistance({4.0f, 6.0f, 0.0f}), 9.0f + 16.0f);
    // Each axis is limited to the box on its own, so z = 0.5, already within range, passes through
    // unchanged.
    EXPECT_EQ(b.ClosestPoint({4.0f, -6.0f, 0.5f}), Vector3(1.0f, -2.0f, 0.5f));
    EXPECT_TRUE(b.Intersects(Bounds::FromMinMax({1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f}))); // touching faces
    EXPECT_FALSE(b.Intersects(Bounds::FromMinMax({1.5f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f})));
}

} // namespace
