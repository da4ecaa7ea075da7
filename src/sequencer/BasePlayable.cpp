/*
 * Runs the state changes of a playable: SetState drops a repeated request, and otherwise hands the
 * value to the subclass and stores what comes back.
 */
#include "sequencer/BasePlayable.h"

#include "core/NotifyManager.h"
#include "platform/core/Exceptions.h"
#include "sequencer/SequencePlayable.h"

#include <string>

namespace Tarn::Corvale::Sequencer
{

const Core::Notify& BasePlayable::Log()
{
    return Core::LoggerOf<SequencePlayable>();
}

void BasePlayable::RequireKnownState(PlayState value)
{
    const auto number = static_cast<std::int32_t>(value);
    // Only the two ends are compared, so a number between them passes without being matched to an
    // enumerator.
    if (number < static_cast<std::int32_t>(PlayState::Uninitalized) ||
        number > static_cast<std::int32_t>(PlayState::Finished))
        throw Engine::ArgumentOutOfRangeException("value", std::to_string(number));
}

void BasePlayable::SetState(PlayState value)
{
    // While a change runs, `_state` still reads the old value, so a nested request to go back to
    // it is dropped too. A nested change to a third value runs in full, but the outer call then
    // overwrites its result.
    if (value == _state || (changing_ && value == changingTo_))
        return;
    // Restores the outer change's marks when a nested change (or an error) leaves.
    struct Mark
    {
        BasePlayable& playable;
        bool wasChanging;
        PlayState wasChangingTo;
        ~Mark()
        {
            playable.changing_ = wasChanging;
            playable.changingTo_ = wasChangingTo;
        }
    } mark{*this, changing_, changingTo_};
    changing_ = true;
    changingTo_ = value;
    // If this throws, `_state` keeps its old value and `mark` still restores the marks.
    _state = OnPlayStateChanged(value);
}

} // namespace Tarn::Corvale::Sequencer
