#pragma once
// GazeIncrementer: while looked at, raises `_increment` every frame (starting in the frame of entry)
// with `_rate` times the frame time, for example to push a threshold switch. Leaving stops it at once.

#include "input/IContinuousSwitch.h"
#include "input/PointerHighlight.h"
#include "platform/events/PointerEvents.h"
#include "platform/world/Component.h"
#include "platform/world/Routine.h"

namespace Tarn::Corvale::Input
{

class GazeIncrementer : public Engine::Component,
                        public Engine::IPointerEnterHandler,
                        public Engine::IPointerExitHandler,
                        public IPointerHighlightHandler
{
    TARN_OBJECT(GazeIncrementer, Engine::Component, "Tarn.Corvale.Input.GazeIncrementer")

public:
    void OnPointerEnter(Engine::PointerEventData* eventData) override;
    void OnPointerExit(Engine::PointerEventData* eventData) override;

    SwitchProgressChanged& Increment() noexcept { return _increment; }
    void SetRate(float rate) noexcept { _rate = rate; }

private:
    Engine::Routine IncrementRoutine();

    SwitchProgressChanged _increment;
    float _rate = 1;
    Engine::RoutineHandle routine_;
};

} // namespace Tarn::Corvale::Input
