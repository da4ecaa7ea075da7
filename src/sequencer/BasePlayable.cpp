#include "sequencer/BasePlayable.h"

#include "core/NotifyManager.h"
#include "sequencer/SequencePlayable.h"

namespace Tarn::Corvale::Sequencer
{

const Core::Notify& BasePlayable::Log()
{
    return Core::LoggerOf<SequencePlayable>();
}

void BasePlayable::SetState(PlayState value)
{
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
    _state = OnPlayStateChanged(value);
}

} // namespace Tarn::Corvale::Sequencer
