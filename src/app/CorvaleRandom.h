#pragma once
// CorvaleRandom: the application's draw from the engine's random source.

namespace Tarn::Corvale
{

struct CorvaleRandom
{
    /// A uniformly distributed float from 0 to 1 (both included), one draw of the engine's source.
    static float Random();
};

} // namespace Tarn::Corvale
