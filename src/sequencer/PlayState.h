#pragma once
// PlayState: where a playable (a sequence run, a track or a clip) is in its life.

#include "platform/core/Enum.h"

#include <cstdint>

namespace Tarn::Corvale::Sequencer
{

enum class PlayState : std::int32_t
{
    /// Built or reset, not yet started.
    Uninitalized = 0,
    /// Running.
    Playing = 1,
    /// Suspended; time does not advance for it.
    Paused = 2,
    /// Done; its end effects are applied.
    Finished = 3,
};
TARN_ENUM(PlayState, "Tarn.Corvale.Sequencer.PlayState", Uninitalized, Playing, Paused, Finished)

} // namespace Tarn::Corvale::Sequencer
