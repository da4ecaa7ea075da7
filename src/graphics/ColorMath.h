#pragma once
// ColorMath: colours between RGB and the XYZ, CIELab, LCH, HSL and YIQ spaces, gamma conversions and
// perceptual interpolation through LCH. Colour-space values travel in Vector4s whose w is the alpha,
// passed through unchanged.
//
// XYZ is the standard one: the sRGB channels are linearised (the exact sRGB curve), multiplied by the
// sRGB (D65) matrix and scaled to 100, so white is (95.047, 100, 108.883), the CIELab reference white.
// XyzA2RGBA is the exact inverse, so RGB -> XYZ -> Lab -> LCH and back returns the colour.
// sRGBA2Linear and Linear2sRGB are the fast shader approximations; they are not inverses of each other.

#include "platform/core/Enum.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector.h"

#include <cstdint>

namespace Tarn::GFX::Utils
{

enum class ColorSpace : std::int32_t
{
    RGB = 0,
    Xyz = 1,
    CIELab = 2,
    LCH = 3,
    YIQ = 4,
    HSL = 5,
};
TARN_ENUM(ColorSpace, "Tarn.GFX.Utils.ColorSpace", RGB, Xyz, CIELab, LCH, YIQ, HSL)

class ColorMath
{
public:
    ColorMath() = delete;

    /// Colour matrices: the 3x3 in the upper left, (0, 0, 0, 1) as last row and column.
    static const Engine::Matrix4x4& Mat_sRGB2Xyz();
    static const Engine::Matrix4x4& Mat_Xyz2sRGB();
    static const Engine::Matrix4x4& Mat_sRGB2YIQ();
    static const Engine::Matrix4x4& Mat_YIQ2sRGB();

    /// (1 - r, 1 - g, 1 - b, a kept or inverted too).
    static Engine::Color Invert(const Engine::Color& input, bool keepAlpha);
    /// mat * (r, g, b, a).
    static Engine::Vector4 TransformColor(const Engine::Matrix4x4& mat, const Engine::Color& color);

    static Engine::Vector4 RGBA2XyzA(const Engine::Color& color);
    /// A packed colour (red in the lowest byte, then green, blue, alpha).
    static Engine::Vector4 RGBA2XyzA(std::uint32_t packed);
    static Engine::Color XyzA2RGBA(const Engine::Vector4& xyza);
    static Engine::Vector4 XyzA2CIE_LabA(const Engine::Vector4& xyza);
    static Engine::Vector4 CIE_LabA2XyzA(const Engine::Vector4& laba);
    /// Hue in degrees in (0, 360]: a hue of 0 reads 360.
    static Engine::Vector4 CIE_LabA2CIE_LCHA(const Engine::Vector4& laba);
    static Engine::Vector4 CIE_LCHA2CIE_LabA(const Engine::Vector4& lcha);
    static Engine::Vector4 RGBA2CIE_LCHA(const Engine::Color& rgba);
    static Engine::Color CIE_LCHA2RGBA(const Engine::Vector4& lcha);
    /// Both colours to LCH, interpolated component by component (the hue as a plain number) with t
    /// clamped to [0, 1], and back.
    static Engine::Color LerpLCH(const Engine::Color& a, const Engine::Color& b, float t);

    static Engine::Vector4 sRGBA2Linear(const Engine::Color& c);
    /// Negative channels give 0.
    static Engine::Color Linear2sRGB(const Engine::Vector4& v);

    /// Hue, saturation and lightness, each in [0, 1].
    static Engine::Vector4 RGBA2HSLA(const Engine::Color& rgba);
    static Engine::Color HSLA2RGBA(const Engine::Vector4& hsla);
    static float Hue2RGBComponent(float f1, float f2, float hue);
};

} // namespace Tarn::GFX::Utils
