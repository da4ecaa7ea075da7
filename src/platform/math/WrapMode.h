#pragma once
// WrapMode: what happens when a move or a playhead leaves its range. `Once` and `Clamp` are the same
// value; stored data may name either.

#include "platform/core/Enum.h"

#include <cstdint>

namespace Engine
{

enum class WrapMode : std::int32_t
{
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};
TARN_ENUM(WrapMode, "HostkitEngine.WrapMode", Default, Once, Clamp, Loop, PingPong, ClampForever)

} // namespace Engine
