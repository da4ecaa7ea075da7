/*
 * Converts float colours to bytes, blends byte colours and prints both kinds. Conversion and
 * blending both round through Mathf::Round, so exact halves go to the even byte.
 */
#include "platform/math/Color.h"

#include "platform/math/Mathf.h"

#include <ostream>

namespace Engine
{

namespace
{

// Written so that NaN falls into the first branch: a float-to-byte conversion of NaN is undefined.
std::uint8_t ToByte(float channel)
{
    if (!(channel > 0.0f))
    {
        return 0;
    }
    // Infinity stops here too, so the cast below only sees products from 0 to 255. A channel of
    // 0.5 gives 127.5, which rounds to 128.
    if (channel >= 1.0f)
    {
        return 255;
    }
    return static_cast<std::uint8_t>(Mathf::Round(channel * 255.0f));
}

} // namespace

std::string Color::ToString() const
{
    return "RGBA" + FormatTuple({r, g, b, a});
}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t)
{
    const float s = Mathf::Clamp01(t);
    // Blending 10 to 20 at 0.25 gives 12.5, stored as 12.
    auto channel = [s](std::uint8_t x, std::uint8_t y)
    { return static_cast<std::uint8_t>(Mathf::Round(Mathf::LerpUnclamped(x, y, s))); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

std::string Color32::ToString() const
{
    return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
           std::to_string(a) + ")";
}

std::ostream& operator<<(std::ostream& out, const Color& c)
{
    return out << c.ToString();
}

std::ostream& operator<<(std::ostream& out, const Color32& c)
{
    return out << c.ToString();
}

} // namespace Engine
