#pragma once
// Colours: Color with float channels (nominally 0 to 1, not clamped) and Color32 with 8-bit channels.
//
// Color32 <- Color clamps each channel to [0, 1] and rounds channel * 255 to the nearest byte (ties to
// even; NaN gives 0). Color <- Color32 divides by 255. The packed 32-bit form holds red in the lowest
// byte, then green, blue and alpha in the highest.

#include "platform/math/Vector.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace Engine
{

struct Color32;

struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    /// (0, 0, 0, 0).
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    /// Each channel divided by 255.
    explicit constexpr Color(const Color32& c);

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Grey() { return Gray(); }

    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t)
    {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    /// t clamped to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t)
    {
        return LerpUnclamped(from, to, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }

    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    /// "RGBA(1, 0.5, 0, 1)", channels in the engine's general float format.
    std::string ToString() const;
};

struct Color32
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_)
    {
    }
    /// Each channel clamped to [0, 1] and rounded from channel * 255.
    explicit Color32(const Color& c);

    /// Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
    constexpr std::uint32_t Packed() const
    {
        return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
               (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
    }
    static constexpr Color32 FromPacked(std::uint32_t packed)
    {
        return {static_cast<std::uint8_t>(packed & 0xFFu), static_cast<std::uint8_t>((packed >> 8) & 0xFFu),
                static_cast<std::uint8_t>((packed >> 16) & 0xFFu), static_cast<std::uint8_t>(packed >> 24)};
    }

    /// Interpolates the channels as floats, t clamped, each rounded to the nearest byte.
    static Color32 Lerp(const Color32& from, const Color32& to, float t);

    /// "RGBA(255, 128, 0, 255)".
    std::string ToString() const;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

constexpr Color::Color(const Color32& c)
    : r(static_cast<float>(c.r) / 255.0f), g(static_cast<float>(c.g) / 255.0f), b(static_cast<float>(c.b) / 255.0f),
      a(static_cast<float>(c.a) / 255.0f)
{
}

constexpr Color operator+(const Color& x, const Color& y)
{
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y)
{
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Channel by channel.
constexpr Color operator*(const Color& x, const Color& y)
{
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& c, float s)
{
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, const Color& c)
{
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator/(const Color& c, float s)
{
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
constexpr Color& operator+=(Color& x, const Color& y)
{
    return x = x + y;
}
constexpr Color& operator-=(Color& x, const Color& y)
{
    return x = x - y;
}
constexpr Color& operator*=(Color& x, const Color& y)
{
    return x = x * y;
}
constexpr Color& operator*=(Color& c, float s)
{
    return c = c * s;
}
constexpr Color& operator/=(Color& c, float s)
{
    return c = c / s;
}
/// Exact channel comparison.
constexpr bool operator==(const Color& x, const Color& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

std::ostream& operator<<(std::ostream& out, const Color& c);
std::ostream& operator<<(std::ostream& out, const Color32& c);

} // namespace Engine
