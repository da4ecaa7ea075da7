/*
 * Runs a per-frame routine between pointer enter and pointer exit, feeding listeners amounts
 * scaled by frame time.
 */
#include "input/helpers/GazeIncrementer.h"

#include "app/TarnRoutine.h"
#include "platform/world/Reflect.h"
#include "platform/world/World.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(GazeIncrementer)
{
    type.Field("_increment", &GazeIncrementer::_increment)
        .Field("_rate", &GazeIncrementer::_rate)
        .Implements<Engine::IPointerEnterHandler>()
        .Implements<Engine::IPointerExitHandler>()
        .Implements<IPointerHighlightHandler>();
}

void GazeIncrementer::OnPointerEnter(Engine::PointerEventData*)
{
    // Replacing the routine keeps a repeated enter without an exit from doubling the increments.
    TarnRoutine::ReplaceRoutine(*this, routine_, IncrementRoutine());
}

void GazeIncrementer::OnPointerExit(Engine::PointerEventData*)
{
    TarnRoutine::HaltRoutine(*this, routine_);
}

Engine::Routine GazeIncrementer::IncrementRoutine()
{
    while (true)
    {
        // At rate 2, a frame of 0.02 s sends 0.04, so the total grows by about 2 per second at
        // whatever frame rate.
        _increment.Invoke(_rate * Engine::Time::DeltaTime());
        co_await Engine::NextFrame();
    }
}

} // namespace Tarn::Corvale::Input
