#pragma once
// Contracts of the objects that the virtual pointer can drive.
//   IVirtualPointerHandler   receives enter and exit from the virtual pointer. Its two methods have
//                            the form of the engine's enter and exit handlers, so a component that
//                            implements those too gets real gaze and virtual notifications through
//                            the same two overrides. The virtual pointer passes no record (null).
//   IVideo360PointerHandler  adds nothing: it marks switches that the flat 360-degree video mode
//                            can drive.

#include "platform/core/TypeInfo.h"
#include "platform/events/PointerEvents.h"

#include <string_view>

namespace Tarn::Corvale::Input
{

class IVirtualPointerHandler
{
    TARN_INTERFACE(IVirtualPointerHandler, "Tarn.Corvale.Input.IVirtualPointerHandler")

public:
    virtual ~IVirtualPointerHandler() = default;
    /// The pointer came onto this object; `eventData` is null when the virtual pointer sends it.
    virtual void OnPointerEnter(Engine::PointerEventData* eventData) = 0;
    /// The pointer left this object; `eventData` is null when the virtual pointer sends it.
    virtual void OnPointerExit(Engine::PointerEventData* eventData) = 0;
};

class IVideo360PointerHandler : public virtual IVirtualPointerHandler
{
public:
    static constexpr std::string_view TypeFullName = "Tarn.Corvale.Input.IVideo360PointerHandler";
    /// Knows that it extends IVirtualPointerHandler.
    static const Engine::TypeInfo& StaticType();
};

} // namespace Tarn::Corvale::Input
