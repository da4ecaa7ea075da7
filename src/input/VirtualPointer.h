#pragma once
// VirtualPointer: delivers enter, exit and click straight to a chosen handler, as if the user had
// looked at it. Story nodes use it where the gaze cannot reach (the flat 360-degree video mode) or
// must be overridden: enter a switch (EnterPointer), trigger it (EnterPointer, then ClickPointer on
// the same switch), leave it (ExitPointer). The application root exposes one as its VirtualPointer
// service (see AppVirtualPointer()).
//
// The handler methods are called directly, with no pointer record (null), whether the handler's
// component is live or not; a handler whose object has been destroyed is skipped.

#include "input/IVirtualPointerHandler.h"
#include "platform/core/Object.h"
#include "platform/world/Component.h"

namespace Tarn::Corvale::Input
{

class VirtualPointer : public Engine::Component
{
    TARN_OBJECT(VirtualPointer, Engine::Component, "Tarn.Corvale.Input.VirtualPointer")

public:
    /// Sends the current target (if any) an exit, makes `handler` the target and sends it an enter.
    /// A null `handler` only leaves the current target.
    void EnterPointer(IVirtualPointerHandler* handler);
    /// Sends the current target an exit and forgets it; nothing without a target.
    void ExitPointer();
    /// Sends `handler` a click when it also handles clicks; otherwise nothing.
    void ClickPointer(IVirtualPointerHandler* handler);

    /// The handler the pointer is on while its object is present, otherwise null.
    IVirtualPointerHandler* Target() const noexcept { return target.GetIfPresent(); }

protected:
    Engine::Ref<IVirtualPointerHandler> target;
};

/// The application root's virtual pointer service, when the root is present and wired with one.
VirtualPointer* AppVirtualPointer() noexcept;

} // namespace Tarn::Corvale::Input
