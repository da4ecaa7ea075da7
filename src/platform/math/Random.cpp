/*
 * Draws come from one shared Source, which pairs the four-word generator state with a queue of
 * scripted floats. Value() and the integer Range() take a pending scripted number first and step
 * the generator only when there is none; the float Range and the sphere and circle helpers get
 * both through Value(). Reseeding replaces the state and scripting replaces the queue, so neither
 * disturbs the other.
 */
#include "platform/math/Random.h"

#include "platform/math/Mathf.h"

#include <array>
#include <cmath>

namespace Engine
{

namespace
{

using State = std::array<std::uint32_t, 4>;

// k must stay within 1 to 31, since k = 0 would shift right by the full 32 bits, which is
// undefined.
constexpr std::uint32_t RotateLeft(std::uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}

// Advances x in place, so back-to-back calls return successive words of one sequence.
constexpr std::uint64_t SplitMix64(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr State StateFromSeed(std::uint32_t seed)
{
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    State state{static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
                static_cast<std::uint32_t>(b >> 32)};
    // From four zero words the shifts, XORs and rotates of NextUInt give zeros again, so it would
    // return 0 forever.
    if ((state[0] | state[1] | state[2] | state[3]) == 0)
    {
        state[0] = 1; // xoshiro must not start from the all-zero state
    }
    return state;
}

constexpr double kTwoPi = 6.283185307179586476925;

struct Source
{
    State state = StateFromSeed(Random::DefaultSeed);
    std::vector<float> script;
    std::size_t scriptNext = 0;

    bool NextScripted(float& value)
    {
        if (scriptNext >= script.size())
        {
            return false;
        }
        value = script[scriptNext++];
        // Taking the last entry empties the queue at once, so the index is 0 whenever no script is
        // pending.
        if (scriptNext == script.size())
        {
            script.clear();
            scriptNext = 0;
        }
        return true;
    }
};

Source& TheSource()
{
    static Source source;
    return source;
}

} // namespace

void Random::InitState(std::uint32_t seed)
{
    TheSource().state = StateFromSeed(seed);
}

std::uint32_t Random::NextUInt()
{
    State& s = TheSource().state;
    // Both the result and t need s[1] as it was before the XOR steps change it.
    const std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

float Random::Value()
{
    float scripted = 0.0f;
    // A scripted value is returned unclamped, and the generator does not advance.
    if (TheSource().NextScripted(scripted))
    {
        return scripted;
    }
    // 2^24 - 1 is exact in float, so the largest draw gives exactly 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min)
    {
        return min;
    }
    // Widened first because the span can reach 4294967295 (INT_MIN to INT_MAX), which overflows
    // int.
    const std::int64_t span = static_cast<std::int64_t>(maxExclusive) - min;
    float scripted = 0.0f;
    std::int64_t offset = 0;
    if (TheSource().NextScripted(scripted))
    {
        // A scripted 0.5 with Range(0, 5) gives floor(2.5) = 2.
        const double scaled = std::floor(static_cast<double>(scripted) * static_cast<double>(span));
        // NaN and values below 0 take the first slot, values of 1 and above the last.
        offset =
            !(scaled > 0.0) ? 0 : (scaled >= static_cast<double>(span) ? span - 1 : static_cast<std::int64_t>(scaled));
    }
    else
    {
        // The high half of the product is below span: a draw of 0x80000000 with span 6 gives 3.
        offset = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(NextUInt()) * static_cast<std::uint64_t>(span)) >> 32);
    }
    return static_cast<int>(min + offset);
}

float Random::Range(float min, float maxInclusive)
{
    const float v = Value();
    // Weighted form: v = 1 gives exactly maxInclusive and the difference never overflows.
    const float result = v * maxInclusive + (1.0f - v) * min;
    return Mathf::Clamp(result, Mathf::Min(min, maxInclusive), Mathf::Max(min, maxInclusive));
}

Vector3 Random::OnUnitSphere()
{
    // Equal heights of a sphere cover equal areas, so a uniform z is enough. Scripting {0.5, 0}
    // gives z = 0 and angle 0, the point (1, 0, 0).
    const double z = 2.0 * Mathf::Clamp01(Value()) - 1.0;
    const double phi = kTwoPi * Value();
    const double r = std::sqrt(std::fmax(0.0, 1.0 - z * z));
    return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)), static_cast<float>(z)};
}

Vector3 Random::InsideUnitSphere()
{
    // Direction, then a radius with the cube-root law so that volume is filled uniformly.
    const Vector3 direction = OnUnitSphere();
    return direction * static_cast<float>(std::cbrt(Mathf::Clamp01(Value())));
}

Vector2 Random::InsideUnitCircle()
{
    const double phi = kTwoPi * Value();
    // The square root evens out the area: a draw of 0.25 gives radius 0.5, which encloses a
    // quarter of the disc.
    const double r = std::sqrt(Mathf::Clamp01(Value()));
    return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi))};
}

void Random::ScriptValues(std::vector<float> values)
{
    Source& source = TheSource();
    source.script = std::move(values);
    // The old script may have been half read, so the index must restart with the new one.
    source.scriptNext = 0;
}

void Random::ClearScript()
{
    ScriptValues({});
}

} // namespace Engine
