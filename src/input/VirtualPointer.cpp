/*
 * Drives handlers by direct calls and remembers the entered one in a weak reference, so exits can
 * be paired with enters.
 */
#include "input/VirtualPointer.h"

#include "app/CorvaleApp.h"
#include "platform/events/PointerEvents.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(VirtualPointer) {}

void VirtualPointer::EnterPointer(IVirtualPointerHandler* handler)
{
    if (IVirtualPointerHandler* previous = target.GetIfPresent())
        previous->OnPointerExit(nullptr);
    // Stored between the two calls, so Target() already names the new handler during its enter.
    // Entering the same handler again sends it an exit, then an enter.
    target = handler;
    if (handler != nullptr)
        handler->OnPointerEnter(nullptr);
}

void VirtualPointer::ExitPointer()
{
    if (IVirtualPointerHandler* handler = target.GetIfPresent())
        handler->OnPointerExit(nullptr);
    target.Reset();
}

void VirtualPointer::ClickPointer(IVirtualPointerHandler* handler)
{
    // A click neither needs nor changes the current target.
    if (auto* clickable = dynamic_cast<Engine::IPointerClickHandler*>(handler))
        clickable->OnPointerClick(nullptr);
}

VirtualPointer* AppVirtualPointer() noexcept
{
    CorvaleApp* app = CorvaleApp::App();
    return app != nullptr ? dynamic_cast<VirtualPointer*>(app->VirtualPointer()) : nullptr;
}

} // namespace Tarn::Corvale::Input
