/*
 * Connects two buttons and a text to a discrete switch on the panel's first frame. Clicks go to
 * the switch, and its StateChanged comes back to ShowState, so the text also follows moves made
 * elsewhere. Each widget is optional.
 */
#include "input/DiscreteSwitchUI.h"

#include "platform/core/Format.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::UI
{

TARN_DEFINE_TYPE(DiscreteSwitchUI)
{
    type.Field("_switch", &DiscreteSwitchUI::_switch)
        .Field("_increment", &DiscreteSwitchUI::_increment)
        .Field("_decrement", &DiscreteSwitchUI::_decrement)
        .Field("_current", &DiscreteSwitchUI::_current);
}

void DiscreteSwitchUI::OnFirstFrame()
{
    Engine::UIComponent::OnFirstFrame();
    Input::DiscreteSwitch* target = _switch.GetIfPresent();
    if (target == nullptr)
    {
        if (Engine::Text* text = _current.GetIfPresent())
            text->SetText("Invalid");
        return;
    }
    // The listeners hold handles, so a switch destroyed later is skipped rather than reached.
    const Engine::Ref<Input::DiscreteSwitch> handle = target;
    if (Engine::Button* increment = _increment.GetIfPresent())
        increment->OnClick().AddListener(
            [handle]
            {
                if (handle)
                    handle->Increment();
            });
    if (Engine::Button* decrement = _decrement.GetIfPresent())
        decrement->OnClick().AddListener(
            [handle]
            {
                if (handle)
                    handle->Decrement();
            });
    // The text is filled once by hand because StateChanged reports only later moves. If the switch
    // has not had its first frame yet, this shows 0 and its opening StateChanged then corrects it.
    if (_current)
    {
        ShowState(target->Current());
        stateListener_ = target->StateChanged.AddListener([this](int, int current) { ShowState(current); });
    }
}

// This listener captures the panel itself, so it must go before the panel does. The button
// listeners capture only the switch handle and can stay.
void DiscreteSwitchUI::OnDestroy()
{
    if (Input::DiscreteSwitch* target = _switch.GetIfPresent(); target != nullptr && stateListener_)
        target->StateChanged.RemoveListener(*stateListener_);
}

void DiscreteSwitchUI::ShowState(int index)
{
    if (Engine::Text* text = _current.GetIfPresent())
        text->SetText(Engine::Format("State: {0}", index));
}

} // namespace Tarn::Corvale::UI
