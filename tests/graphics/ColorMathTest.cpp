/*
 * Checks conversions between RGB, HSL, XYZ, Lab, LCH and YIQ, along with gamma curves, inversion
 * and channel swizzles. Known values pin down the scale of each space, and round trips show that
 * paired conversions undo each other. Comparisons go channel by channel through ExpectNear, with a
 * tolerance chosen for the magnitude and exactness of the values.
 */
#include "graphics/ColorMath.h"
#include "graphics/Swizzle.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Color;
using Engine::Vector4;
using Tarn::GFX::Utils::ColorMath;
using Tarn::GFX::Utils::Swizzle;

namespace ColorMathTests
{

void ExpectNear(const Vector4& actual, const Vector4& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// Goes through the vector form, so alpha is compared as w.
void ExpectNear(const Color& actual, const Color& expected, float tolerance)
{
    ExpectNear(actual.ToVector4(), expected.ToVector4(), tolerance);
}

TEST(ColorMathTest, HslOfGreyAndRedAndBack)
{
    // Grey has no hue or saturation, and both read 0. For red the extremes are 1 and 0, so
    // lightness is (1 + 0) / 2 = 0.5.
    ExpectNear(ColorMath::RGBA2HSLA({0.5f, 0.5f, 0.5f, 1}), {0, 0, 0.5f, 1}, 1e-6f);
    ExpectNear(ColorMath::RGBA2HSLA(Color::Red()), {0, 1, 0.5f, 1}, 1e-6f);
    ExpectNear(ColorMath::HSLA2RGBA({0, 1, 0.5f, 1}), Color::Red(), 1e-6f);
    // A colour with three different channels: lightness is (0.6 + 0.2) / 2 = 0.4 and saturation
    // 0.4 / 0.8 = 0.5. Its alpha must come through unchanged.
    const Color teal(0.2f, 0.6f, 0.55f, 0.25f);
    ExpectNear(ColorMath::HSLA2RGBA(ColorMath::RGBA2HSLA(teal)), teal, 1e-5f);
}

TEST(ColorMathTest, LchHueReadsThreeSixtyForZeroAndFortyFiveOnTheDiagonal)
{
    // With a and b both zero the angle is zero, which is reported as 360, so code testing for a
    // hue of 0 would miss greys.
    EXPECT_FLOAT_EQ(ColorMath::CIE_LabA2CIE_LCHA({50, 0, 0, 1}).z, 360.0f);
    EXPECT_NEAR(ColorMath::CIE_LabA2CIE_LCHA({50, 1, 1, 1}).z, 45.0f, 1e-4f);
}

TEST(ColorMathTest, XyzIsOfLinearisedSrgbScaledToAHundred)
{
    // White lands on the CIELab reference white, so its L is 100 and it has no chroma.
    ExpectNear(ColorMath::RGBA2XyzA(Color::White()), {95.047f, 100.0f, 108.883f, 1}, 0.01f);
    const Vector4 whiteLab = ColorMath::XyzA2CIE_LabA(ColorMath::RGBA2XyzA(Color::White()));
    EXPECT_NEAR(whiteLab.x, 100.0f, 0.01f);
    EXPECT_NEAR(whiteLab.y, 0.0f, 0.01f);
    // Pure red, with the commonly published values.
    const Vector4 redLab = ColorMath::XyzA2CIE_LabA(ColorMath::RGBA2XyzA(Color::Red()));
    ExpectNear(redLab, {53.24f, 80.09f, 67.20f, 1}, 0.05f);
    // The packed form reads the bytes red first.
    ExpectNear(ColorMath::RGBA2XyzA(0xFF0000FFu), ColorMath::RGBA2XyzA(Color::Red()), 1e-4f);
}

TEST(ColorMathTest, RoundTripsThroughXyzAndLch)
{
    // The last colour's channels lie below 0.04045, where the standard sRGB curve is a straight
    // line, so both branches are covered. The alphas 0, 0.5 and 1 must survive as well.
    const Color colours[] = {
        Color::Black(), Color::White(), {0.2f, 0.4f, 0.6f, 0.5f}, {0.01f, 0.9f, 0.3f, 1}, {0.03f, 0.02f, 0.01f, 0}};
    for (const Color& colour : colours)
    {
        SCOPED_TRACE(colour.ToString());
        ExpectNear(ColorMath::XyzA2RGBA(ColorMath::RGBA2XyzA(colour)), colour, 1e-4f);
        ExpectNear(ColorMath::CIE_LCHA2RGBA(ColorMath::RGBA2CIE_LCHA(colour)), colour, 1e-4f);
        // XYZ values run to about 109 instead of 1, hence the wider tolerance.
        ExpectNear(ColorMath::CIE_LabA2XyzA(ColorMath::XyzA2CIE_LabA(ColorMath::RGBA2XyzA(colour))),
                   ColorMath::RGBA2XyzA(colour), 1e-3f);
    }
}

TEST(ColorMathTest, LerpLchKeepsItsEndsAndClampsT)
{
    const Color from(0.9f, 0.2f, 0.1f, 1);
    const Color to(0.1f, 0.3f, 0.8f, 0.5f);
    // Even the ends pass through LCH and back, so they match closely but not exactly.
    ExpectNear(ColorMath::LerpLCH(from, to, 0), from, 1e-4f);
    ExpectNear(ColorMath::LerpLCH(from, to, 1), to, 1e-4f);
    ExpectNear(ColorMath::LerpLCH(from, to, 2), to, 1e-4f);
    // Alpha is interpolated linearly: (1 + 0.5) / 2 = 0.75.
    EXPECT_NEAR(ColorMath::LerpLCH(from, to, 0.5f).a, 0.75f, 1e-6f);
}

TEST(ColorMathTest, GammaApproximations)
{
    EXPECT_EQ(ColorMath::Linear2sRGB({0, 0, 0, 1}).r, 0.0f);
    // A negative channel reads 0, not NaN.
    EXPECT_EQ(ColorMath::Linear2sRGB({-0.5f, 0, 0, 1}).r, 0.0f);
    // White is matched only to a thousandth because the curve is an approximation; alpha skips the
    // curve.
    EXPECT_NEAR(ColorMath::Linear2sRGB({1, 1, 1, 0.3f}).g, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ColorMath::Linear2sRGB({1, 1, 1, 0.3f}).a, 0.3f);
    EXPECT_NEAR(ColorMath::sRGBA2Linear({1, 0.5f, 0, 0.7f}).x, 1.0f, 1e-3f);
    EXPECT_NEAR(ColorMath::sRGBA2Linear({1, 0.5f, 0, 0.7f}).y, 0.2140f, 1e-3f);
    EXPECT_FLOAT_EQ(ColorMath::sRGBA2Linear({1, 0.5f, 0, 0.7f}).w, 0.7f);
}

TEST(ColorMathTest, MatricesCarryAlphaAndYiqRoundTrips)
{
    const Color colour(0.3f, 0.6f, 0.9f, 0.4f);
    const Vector4 yiq = ColorMath::TransformColor(ColorMath::Mat_sRGB2YIQ(), colour);
    EXPECT_FLOAT_EQ(yiq.w, 0.4f);
    // The first row is luma: 0.0897 + 0.3522 + 0.1026 = 0.5445.
    EXPECT_NEAR(yiq.x, 0.299f * 0.3f + 0.587f * 0.6f + 0.114f * 0.9f, 1e-6f);
    // Held only to 0.003, so do not rely on the two matrices being exact inverses.
    ExpectNear(ColorMath::TransformColor(ColorMath::Mat_YIQ2sRGB(), Color(yiq)), colour.ToVector4(), 3e-3f);
    // The flag keeps alpha at 0.4; without it alpha is inverted too, to 1 - 0.4 = 0.6.
    ExpectNear(ColorMath::Invert(colour, true), {0.7f, 0.4f, 0.1f, 0.4f}, 1e-6f);
    ExpectNear(ColorMath::Invert(colour, false), {0.7f, 0.4f, 0.1f, 0.6f}, 1e-6f);
}

TEST(SwizzleTest, RepeatsAndInterleaves)
{
    const Color colour(0.1f, 0.2f, 0.3f, 0.4f);
    // Packing three values leaves alpha at 0, not 1.
    EXPECT_EQ(Swizzle::PackColor(0.2f, 0.4f, 0.6f), Color(0.2f, 0.4f, 0.6f, 0));
    // Each letter names the source channel for that position, so G, A, G, A reads 0.2, 0.4, 0.2,
    // 0.4.
    EXPECT_EQ(Swizzle::GAGA(colour), Color(0.2f, 0.4f, 0.2f, 0.4f));
    EXPECT_EQ(Swizzle::BRBR(colour), Color(0.3f, 0.1f, 0.3f, 0.1f));
    EXPECT_EQ(Swizzle::AAAA(colour), Color(0.4f, 0.4f, 0.4f, 0.4f));
    EXPECT_EQ(Swizzle::XYZ(colour), Engine::Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(Swizzle::WWWW({1, 2, 3, 4}), Vector4(4, 4, 4, 4));
    EXPECT_EQ(Swizzle::YYY({1, 2, 3}), Engine::Vector3(2, 2, 2));
}

} // namespace ColorMathTests
