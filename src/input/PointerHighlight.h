#pragma once
// The highlight mark of the gaze cursor: an object that carries a live component implementing
// IPointerHighlightHandler, or lies below one, counts as highlightable
// (Engine::ExecuteEvents::GetEventHandler<IPointerHighlightHandler>(hit) finds the mark).
// PointerHighlight is a component with no fields whose only role is to carry the mark.

#include "platform/events/PointerEvents.h"
#include "platform/world/Component.h"

namespace Tarn::Corvale::Input
{

class IPointerHighlightHandler : public virtual Engine::IEventSystemHandler
{
    TARN_EVENT_HANDLER(IPointerHighlightHandler, "Tarn.Corvale.Input.IPointerHighlightHandler")
};

class PointerHighlight : public Engine::Component, public IPointerHighlightHandler
{
    TARN_OBJECT(PointerHighlight, Engine::Component, "Tarn.Corvale.Input.PointerHighlight")
};

} // namespace Tarn::Corvale::Input
