/*
 * Defines the highlight handler's event type and lists it as implemented by PointerHighlight.
 */
#include "input/PointerHighlight.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_EVENT_HANDLER(IPointerHighlightHandler)

TARN_DEFINE_TYPE(PointerHighlight)
{
    type.Implements<IPointerHighlightHandler>();
}

} // namespace Tarn::Corvale::Input
