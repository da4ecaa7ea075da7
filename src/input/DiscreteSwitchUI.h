#pragma once
// DiscreteSwitchUI: a debug panel for a discrete switch: an increment and a decrement button and a
// text "State: <index>" that follows every state change; "Invalid" without a switch.
// Namespace Tarn::Corvale::UI.

#include "input/DiscreteSwitch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include <optional>

namespace Tarn::Corvale::UI
{

class DiscreteSwitchUI : public Engine::UIComponent
{
    TARN_OBJECT(DiscreteSwitchUI, Engine::UIComponent, "Tarn.Corvale.UI.DiscreteSwitchUI")

public:
    /// For panels built in code (before the first frame).
    void Wire(Input::DiscreteSwitch* target, Engine::Button* increment, Engine::Button* decrement,
              Engine::Text* current)
    {
        _switch = target;
        _increment = increment;
        _decrement = decrement;
        _current = current;
    }

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void ShowState(int index);

    Engine::Ref<Input::DiscreteSwitch> _switch;
    Engine::Ref<Engine::Button> _increment;
    Engine::Ref<Engine::Button> _decrement;
    Engine::Ref<Engine::Text> _current;
    std::optional<Engine::ListenerToken> stateListener_;
};

} // namespace Tarn::Corvale::UI
