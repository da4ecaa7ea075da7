#pragma once
// The timing vocabulary of clips: how a start value is read, where an audio clip's length comes
// from, how a curve field applies. Stored as 32-bit integers (or member names) in authored data.

#include "platform/core/Enum.h"

#include <cstdint>

namespace Tarn::Corvale::Sequencer::Data
{

enum class TimeUse : std::int32_t
{
    /// The start value is a time on the sequence's clock, seconds from the sequence's start.
    Fixed = 0,
    /// The start value is an offset from the end of the previous clip of the same track (from 0 for
    /// a track's first clip).
    RelativeToPrevious = 1,
};
TARN_ENUM(TimeUse, "Tarn.Corvale.Sequencer.Data.TimeUse", Fixed, RelativeToPrevious)

enum class DurationUse : std::int32_t
{
    /// The length of the audio clip that is played.
    ClipLength = 0,
    /// The authored fixed duration.
    Fixed = 1,
};
TARN_ENUM(DurationUse, "Tarn.Corvale.Sequencer.Data.DurationUse", ClipLength, Fixed)

enum class CurveUse : std::int32_t
{
    /// The curve is not used.
    None = 0,
    /// The curve's value at time 0 is applied once.
    Fixed = 1,
    /// The curve is evaluated on every frame.
    Dynamic = 2,
};
TARN_ENUM(CurveUse, "Tarn.Corvale.Sequencer.Data.CurveUse", None, Fixed, Dynamic)

} // namespace Tarn::Corvale::Sequencer::Data
