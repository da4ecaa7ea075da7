/*
 * Converts colours through a chain of spaces: RGB is linearised and multiplied into XYZ, then
 * becomes Lab and then LCH, with a matching step back for each. LerpLCH runs the whole chain both
 * ways around one interpolation. The HSL pair and the fast gamma pair stand apart from that chain
 * and work on the channels directly. The functions keep no state beyond constant matrices built on
 * first use.
 */
#include "graphics/ColorMath.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace Tarn::GFX::Utils
{

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Vector4;

namespace
{
// These equal the row sums of the sRGB to XYZ matrix times 100, so RGB white gives ratios of 1 and
// lands on L = 100 with a and b at about 0.
constexpr float LabWhiteX = 95.047f;
constexpr float LabWhiteY = 100.0f;
constexpr float LabWhiteZ = 108.883f;
constexpr float LabEpsilon = 0.008856f;
constexpr float LabSlope = 7.787f;
// This is 16/116, so a ratio of 0 gives L = 116 * 16/116 - 16 = 0.
constexpr float LabOffset = 0.13793103f;
constexpr float XyzScale = 100.0f;

Matrix4x4 ColourMatrix(Vector4 row0, Vector4 row1, Vector4 row2)
{
    // Starting from identity leaves the last row as (0, 0, 0, 1); with rows whose w is 0, alpha
    // neither changes nor leaks into the colour.
    Matrix4x4 m = Matrix4x4::Identity();
    m.SetRow(0, row0);
    m.SetRow(1, row1);
    m.SetRow(2, row2);
    return m;
}

// The exact sRGB transfer curve and its inverse, per channel.
float SrgbToLinearChannel(float c)
{
    // Negative input takes the linear branch, so pow does not see a negative base.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float LinearToSrgbChannel(float c)
{
    // XYZ values outside the RGB gamut can give negative channels here; they stay negative through
    // the linear branch rather than turning into NaN.
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

float LabForward(float t)
{
    // Cube root above the threshold and a straight line below it; both give about 0.2069 at
    // 0.008856, so the curve has no visible jump.
    return t > LabEpsilon ? std::cbrt(t) : LabSlope * t + LabOffset;
}
float LabInverse(float t)
{
    const float cube = t * t * t;
    // The cube is the ratio LabForward started from, so testing it picks the same branch: 0.5
    // gives 0.125, while 0.13793103 falls to the line and gives 0.
    return cube > LabEpsilon ? cube : (t - LabOffset) / LabSlope;
}
} // namespace

const Matrix4x4& ColorMath::Mat_sRGB2Xyz()
{
    static const Matrix4x4 m =
        ColourMatrix({0.4124564f, 0.3575761f, 0.1804375f, 0}, {0.2126729f, 0.7151522f, 0.072175f, 0},
                     {0.0193339f, 0.119192f, 0.9503041f, 0});
    return m;
}

const Matrix4x4& ColorMath::Mat_Xyz2sRGB()
{
    static const Matrix4x4 m =
        ColourMatrix({3.240454f, -1.537138f, -0.4985314f, 0}, {-0.969266f, 1.876011f, 0.041556f, 0},
                     {0.0556434f, -0.2040259f, 1.057225f, 0});
    return m;
}

const Matrix4x4& ColorMath::Mat_sRGB2YIQ()
{
    static const Matrix4x4 m =
        ColourMatrix({0.299f, 0.587f, 0.114f, 0}, {0.596f, -0.274f, -0.321f, 0}, {0.211f, -0.523f, 0.311f, 0});
    return m;
}

const Matrix4x4& ColorMath::Mat_YIQ2sRGB()
{
    static const Matrix4x4 m = ColourMatrix({1, 0.956f, 0.621f, 0}, {1, -0.272f, -0.647f, 0}, {1, -1.107f, 1.705f, 0});
    return m;
}

Color ColorMath::Invert(const Color& input, bool keepAlpha)
{
    return {1 - input.r, 1 - input.g, 1 - input.b, keepAlpha ? input.a : 1 - input.a};
}

Vector4 ColorMath::TransformColor(const Matrix4x4& mat, const Color& color)
{
    return mat * color.ToVector4();
}

Vector4 ColorMath::RGBA2XyzA(const Color& color)
{
    // Alpha is not gamma encoded and skips the curve.
    const Color linear(SrgbToLinearChannel(color.r), SrgbToLinearChannel(color.g), SrgbToLinearChannel(color.b),
                       color.a);
    const Vector4 xyz = TransformColor(Mat_sRGB2Xyz(), linear);
    return {xyz.x * XyzScale, xyz.y * XyzScale, xyz.z * XyzScale, color.a};
}

Vector4 ColorMath::RGBA2XyzA(std::uint32_t packed)
{
    return RGBA2XyzA(Color(Engine::Color32::FromPacked(packed)));
}

Color ColorMath::XyzA2RGBA(const Vector4& xyza)
{
    // The scale of 100 must come off before the matrix and the curve, which expect channels around
    // 0 to 1.
    const Vector4 scaled(xyza.x / XyzScale, xyza.y / XyzScale, xyza.z / XyzScale, xyza.w);
    const Vector4 linear = Mat_Xyz2sRGB() * scaled;
    return {LinearToSrgbChannel(linear.x), LinearToSrgbChannel(linear.y), LinearToSrgbChannel(linear.z), xyza.w};
}

Vector4 ColorMath::XyzA2CIE_LabA(const Vector4& xyza)
{
    const float fx = LabForward(xyza.x / LabWhiteX);
    const float fy = LabForward(xyza.y / LabWhiteY);
    const float fz = LabForward(xyza.z / LabWhiteZ);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz), xyza.w};
}

Vector4 ColorMath::CIE_LabA2XyzA(const Vector4& laba)
{
    // Lightness is undone first because a and b hold only differences from fy.
    const float fy = (laba.x + 16) / 116;
    const float fx = fy + laba.y / 500;
    const float fz = fy - laba.z / 200;
    return {LabInverse(fx) * LabWhiteX, LabInverse(fy) * LabWhiteY, LabInverse(fz) * LabWhiteZ, laba.w};
}

Vector4 ColorMath::CIE_LabA2CIE_LCHA(const Vector4& laba)
{
    const float chroma = std::sqrt(laba.y * laba.y + laba.z * laba.z);
    const float h = std::atan2(laba.z, laba.y);
    const float pi = Engine::Mathf::PI;
    // atan2 gives -180 to 180 degrees; a negative angle wraps upward, so -90 becomes 360 - 90 =
    // 270.
    const float hue = h > 0 ? h / pi * 180 : 360 - std::fabs(h) / pi * 180;
    return {laba.x, chroma, hue, laba.w};
}

Vector4 ColorMath::CIE_LCHA2CIE_LabA(const Vector4& lcha)
{
    const float radians = lcha.z * 0.017453292f;
    return {lcha.x, lcha.y * std::cos(radians), lcha.y * std::sin(radians), lcha.w};
}

Vector4 ColorMath::RGBA2CIE_LCHA(const Color& rgba)
{
    return CIE_LabA2CIE_LCHA(XyzA2CIE_LabA(RGBA2XyzA(rgba)));
}

Color ColorMath::CIE_LCHA2RGBA(const Vector4& lcha)
{
    return XyzA2RGBA(CIE_LabA2XyzA(CIE_LCHA2CIE_LabA(lcha)));
}

Color ColorMath::LerpLCH(const Color& a, const Color& b, float t)
{
    // Hue does not take the shorter way round: halfway between 350 and 10 is 180, not 0.
    return CIE_LCHA2RGBA(Vector4::Lerp(RGBA2CIE_LCHA(a), RGBA2CIE_LCHA(b), t));
}

Vector4 ColorMath::sRGBA2Linear(const Color& c)
{
    // A cubic in place of pow. Its coefficients add up to about 1, so 0 and 1 map to themselves.
    const auto channel = [](float v) { return v * (v * (v * 0.30530602f + 0.6821711f) + 0.012522878f); };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

// The power curve is used without a linear toe, so very small positive values would come out below
// 0; the outer fmax holds them at 0.
Color ColorMath::Linear2sRGB(const Vector4& v)
{
    // pow of a negative base is NaN, which max(NaN, 0) would keep: negative channels read 0.
    const auto channel = [](float x)
    { return x > 0 ? std::fmax(1.055f * std::pow(x, 0.41666666f) - 0.055f, 0.0f) : 0.0f; };
    return {channel(v.x), channel(v.y), channel(v.z), v.w};
}

Vector4 ColorMath::RGBA2HSLA(const Color& rgba)
{
    const float minimum = std::fmin(rgba.r, std::fmin(rgba.g, rgba.b));
    const float maximum = std::fmax(rgba.r, std::fmax(rgba.g, rgba.b));
    const float lightness = (minimum + maximum) / 2;
    const float delta = maximum - minimum;
    // Greys leave here with hue and saturation 0; going on would divide by a delta of 0.
    if (delta == 0)
        return {0, 0, lightness, rgba.a};

    const float saturation = lightness < 0.5f ? delta / (minimum + maximum) : delta / (2 - maximum - minimum);
    // Gives 1/2 for the largest channel and 2/3 for the smallest; the halves cancel when two
    // shares are subtracted. For (1, 0.5, 0), dB - dG = 0.6667 - 0.5833 = 0.0833, or 30 degrees.
    const auto share = [&](float channel) { return ((maximum - channel) / 6 + delta / 2) / delta; };
    const float dR = share(rgba.r);
    const float dG = share(rgba.g);
    const float dB = share(rgba.b);
    float hue = 0;
    // Exact comparison works because maximum is a copy of one of the channels. On a tie red wins
    // over green, and green over blue.
    if (rgba.r == maximum)
        hue = dB - dG;
    else if (rgba.g == maximum)
        hue = 1.0f / 3.0f + dR - dB;
    else
        hue = 2.0f / 3.0f + dG - dR;
    // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.0833, which wraps to 0.9167.
    if (hue < 0)
        hue += 1;
    else if (hue > 1)
        hue -= 1;
    return {hue, saturation, lightness, rgba.a};
}

Color ColorMath::HSLA2RGBA(const Vector4& hsla)
{
    const float hue = hsla.x;
    const float saturation = hsla.y;
    const float lightness = hsla.z;
    if (saturation == 0)
        return {lightness, lightness, lightness, hsla.w};
    const float t2 = lightness < 0.5f ? lightness * (1 + saturation) : lightness + saturation - saturation * lightness;
    // t2 is the highest channel value and t1 the lowest, and their mean is the lightness.
    // Saturation 1 and lightness 0.5 give 1 and 0.
    const float t1 = 2 * lightness - t2;
    return {Hue2RGBComponent(t1, t2, hue + 1.0f / 3.0f), Hue2RGBComponent(t1, t2, hue),
            Hue2RGBComponent(t1, t2, hue - 1.0f / 3.0f), hsla.w};
}

float ColorMath::Hue2RGBComponent(float f1, float f2, float hue)
{
    // One turn is enough for a hue in [0, 1] shifted by a third either way.
    if (hue < 0)
        hue += 1;
    else if (hue > 1)
        hue -= 1;
    // Over one turn the channel climbs from f1 to f2 in the first sixth, holds f2 to one half,
    // falls back by two thirds and then stays at f1. With f1 0 and f2 1, a hue of 1/12 gives 0.5.
    if (6 * hue < 1)
        return f1 + (f2 - f1) * 6 * hue;
    if (2 * hue < 1)
        return f2;
    if (3 * hue < 2)
        return f1 + (f2 - f1) * (2.0f / 3.0f - hue) * 6;
    return f1;
}

} // namespace Tarn::GFX::Utils
