#pragma once
// The engine's one process-wide source of random numbers, seedable so that headless runs and tests repeat.
//
// The generator is xoshiro128** (32-bit outputs, 128-bit state), seeded by expanding the 32-bit seed with
// SplitMix64. It is written out here, so a seed gives the same sequence on every machine and library
// version. Until InitState is called the seed is DefaultSeed. Use from the frame thread only.
//
// Tests can script the next values of Value(): ScriptValues({0.5f, 1.0f}) makes the next two draws of
// Value(), and of everything built on it (Range, the sphere and circle helpers), use 0.5 and then 1,
// after which draws come from the generator again. NextUInt always comes from the generator.

#include "platform/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class Random
{
public:
    Random() = delete;

    static constexpr std::uint32_t DefaultSeed = 0x5EED;

    /// Restarts the generator from `seed`. A pending script is kept.
    static void InitState(std::uint32_t seed);
    /// The next raw 32-bit output of the generator.
    static std::uint32_t NextUInt();
    /// Uniform in [0, 1] with both ends included: the top 24 bits of a draw divided by 2^24 - 1.
    static float Value();
    /// Uniform integer in [min, maxExclusive); min when maxExclusive <= min. From the generator it is
    /// NextUInt scaled by 64-bit multiplication (one draw, no retry loop); a scripted value v gives
    /// min + floor(v * (maxExclusive - min)), clamped into the range.
    static int Range(int min, int maxExclusive);
    /// Uniform float between min and maxInclusive, both reachable.
    static float Range(float min, float maxInclusive);
    /// A uniform point of the unit sphere's surface (two draws of Value()).
    static Vector3 OnUnitSphere();
    /// A uniform point inside the unit ball (three draws of Value()).
    static Vector3 InsideUnitSphere();
    /// A uniform point inside the unit disc (two draws of Value()).
    static Vector2 InsideUnitCircle();

    /// The next Value() draws return these, in order; then the generator resumes. Replaces any script.
    static void ScriptValues(std::vector<float> values);
    /// Drops what is left of a script.
    static void ClearScript();
};

} // namespace Engine
