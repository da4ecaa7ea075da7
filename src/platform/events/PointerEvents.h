#pragma once
// Pointer events: the records an input module fills in, the raycast results it reads, the handler
// interfaces that components implement to receive events, and the helpers that deliver them.
//
//   if (SceneObject* clicked = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit))
//       ExecuteEvents::Execute<IPointerClickHandler>(clicked, &pointer);
//
// Delivery rules:
// - Only live components receive (enabled, on an object active in the hierarchy, enabled step run);
//   liveness is checked again just before each call, so a handler that disables another component
//   of the same object keeps it from being called.
// - Components of one object are called in component order. A component added during a delivery is
//   not called by it.
// - An exception escaping a handler is logged at error level with the component as context, and
//   the delivery goes on with the next component.
// - Handlers may pass a null record: the virtual pointer calls the same methods with none.
//
// A handler interface derives from IEventSystemHandler (virtually, so that one component may
// implement several) and is declared with TARN_EVENT_HANDLER / TARN_DEFINE_EVENT_HANDLER so that the
// type registry knows it derives from IEventSystemHandler. An interface that carries a method for
// Execute names its record type `EventData` and gives a static `Send(handler, data)`; marker
// interfaces (without methods) can still be looked up with GetEventHandler.

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Vector.h"
#include "platform/world/Component.h"
#include "platform/world/SceneObject.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{

class BaseRaycaster;

/// Declares a handler interface's type accessor; TARN_DEFINE_EVENT_HANDLER goes in its .cpp.
#define TARN_EVENT_HANDLER(Interface, FullNameText)                                                                    \
public:                                                                                                                \
    static constexpr std::string_view TypeFullName = FullNameText;                                                     \
    static const ::Engine::TypeInfo& StaticType();                                                                     \
                                                                                                                       \
private:

/// Defines the type accessor of a handler interface: an interface type deriving from
/// IEventSystemHandler. Needs "platform/world/Reflect.h".
#define TARN_DEFINE_EVENT_HANDLER(Interface)                                                                           \
    const ::Engine::TypeInfo& Interface::StaticType()                                                                  \
    {                                                                                                                  \
        static const ::Engine::TypeInfo info = ::Engine::Detail::MakeHandlerType<Interface>();                         \
        return info;                                                                                                   \
    }

enum class InputButton : std::int32_t
{
    Left = 0,
    Right = 1,
    Middle = 2,
};

/// One thing a raycaster found under a pointer.
struct RaycastResult
{
    /// The object hit (the collider's or the graphic's object); unset for an empty result.
    Ref<SceneObject> sceneObject;
    /// The raycaster that found it.
    Ref<BaseRaycaster> module;
    /// From the ray's origin (the camera's position), in world units.
    float distance = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    /// The pointer position the ray was cast through.
    Vector2 screenPosition;
    /// Position in the list before sorting; results at the same distance keep this order.
    int index = 0;

    /// A result names an object that is still present.
    bool IsValid() const noexcept { return sceneObject.IsPresent(); }
    void Clear() noexcept { *this = RaycastResult(); }
};

/// The base of every event record: a flag that a handler has taken the event.
class BaseEventData
{
public:
    virtual ~BaseEventData() = default;

    bool used = false;
    void Use() noexcept { used = true; }
    /// Clears the used flag; input modules call it once per frame before filling a record in.
    void Reset() noexcept { used = false; }
};

/// The state of one pointer (the gaze, a touch, a mouse button), kept by its input module by id
/// from frame to frame. Positions are in pixels, origin bottom-left.
class PointerEventData : public BaseEventData
{
public:
    explicit PointerEventData(int id = 0) : pointerId(id) {}

    int pointerId;
    Vector2 position;
    /// Movement since the last frame, in the module's units.
    Vector2 delta;
    InputButton button = InputButton::Left;

    /// What lies under the pointer this frame (the nearest result with an object), or empty.
    RaycastResult currentRaycast;

    /// The object the pointer is in; its ancestors below the common ancestor with the last one are
    /// in `hovered` too.
    Ref<SceneObject> enterTarget;
    /// Every object that has been sent an enter and not yet the matching exit.
    std::vector<Ref<SceneObject>> hovered;

    /// The object that took the press (its down handler, else its click handler), or none.
    Ref<SceneObject> pressTarget;
    /// The object under the pointer when it was pressed, whether it handles anything or not.
    Ref<SceneObject> rawPressTarget;
    RaycastResult pressRaycast;
    Vector2 pressPosition;
    /// Real time (unscaled seconds) of the press.
    double clickTime = 0;
    bool eligibleForClick = false;

    bool dragging = false;
    Ref<SceneObject> dragTarget;
    bool useDragThreshold = true;
};

/// The base of every handler interface.
class IEventSystemHandler
{
    TARN_INTERFACE(IEventSystemHandler, "HostkitEngine.IEventSystemHandler")

public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler
{
    TARN_EVENT_HANDLER(IPointerEnterHandler, "HostkitEngine.IPointerEnterHandler")

public:
    using EventData = PointerEventData;
    /// The pointer came into this object or one of its descendants.
    virtual void OnPointerEnter(PointerEventData* eventData) = 0;
    static void Send(IPointerEnterHandler& handler, PointerEventData* data) { handler.OnPointerEnter(data); }
};

class IPointerExitHandler : public virtual IEventSystemHandler
{
    TARN_EVENT_HANDLER(IPointerExitHandler, "HostkitEngine.IPointerExitHandler")

public:
    using EventData = PointerEventData;
    /// The pointer left this object and its descendants.
    virtual void OnPointerExit(PointerEventData* eventData) = 0;
    static void Send(IPointerExitHandler& handler, PointerEventData* data) { handler.OnPointerExit(data); }
};

class IPointerDownHandler : public virtual IEventSystemHandler
{
    TARN_EVENT_HANDLER(IPointerDownHandler, "HostkitEngine.IPointerDownHandler")

public:
    using EventData = PointerEventData;
    virtual void OnPointerDown(PointerEventData* eventData) = 0;
    static void Send(IPointerDownHandler& handler, PointerEventData* data) { handler.OnPointerDown(data); }
};

class IPointerUpHandler : public virtual IEventSystemHandler
{
    TARN_EVENT_HANDLER(IPointerUpHandler, "HostkitEngine.IPointerUpHandler")

public:
    using EventData = PointerEventData;
    virtual void OnPointerUp(PointerEventData* eventData) = 0;
    static void Send(IPointerUpHandler& handler, PointerEventData* data) { handler.OnPointerUp(data); }
};

class IPointerClickHandler : public virtual IEventSystemHandler
{
    TARN_EVENT_HANDLER(IPointerClickHandler, "HostkitEngine.IPointerClickHandler")

public:
    using EventData = PointerEventData;
    virtual void OnPointerClick(PointerEventData* eventData) = 0;
    static void Send(IPointerClickHandler& handler, PointerEventData* data) { handler.OnPointerClick(data); }
};

class ISelectHandler : public virtual IEventSystemHandler
{
    TARN_EVENT_HANDLER(ISelectHandler, "HostkitEngine.ISelectHandler")

public:
    using EventData = BaseEventData;
    /// This object became the event system's selection.
    virtual void OnSelect(BaseEventData* eventData) = 0;
    static void Send(ISelectHandler& handler, BaseEventData* data) { handler.OnSelect(data); }
};

class IDeselectHandler : public virtual IEventSystemHandler
{
    TARN_EVENT_HANDLER(IDeselectHandler, "HostkitEngine.IDeselectHandler")

public:
    using EventData = BaseEventData;
    /// This object stopped being the event system's selection.
    virtual void OnDeselect(BaseEventData* eventData) = 0;
    static void Send(IDeselectHandler& handler, BaseEventData* data) { handler.OnDeselect(data); }
};

namespace Detail
{
// The component as a live handler of H, or null.
template <class H> H* LiveHandler(Component* component) noexcept
{
    if (component == nullptr || component->IsDestroyed() || !component->IsActiveAndEnabled())
        return nullptr;
    return dynamic_cast<H*>(component);
}
// Logs the exception being handled with the component as context.
void LogHandlerFailure(const Object& component);
// The parent object, or null at the root or for a destroyed object.
SceneObject* ParentOf(const SceneObject& object);
// The type of a handler interface: an interface that derives from IEventSystemHandler.
template <class I> TypeInfo MakeHandlerType()
{
    TypeInfo built(std::string(I::TypeFullName), nullptr, typeid(I), true, true, nullptr);
    TypeBuilder<I>(built).template Implements<IEventSystemHandler>();
    return built;
}
} // namespace Detail

namespace ExecuteEvents
{

/// Whether `object` carries a live component implementing H.
template <class H> bool CanHandleEvent(const SceneObject& object)
{
    for (const auto& component : object.Components())
        if (Detail::LiveHandler<H>(component.get()) != nullptr)
            return true;
    return false;
}

/// The first object from `start` up through its ancestors that can handle H; null when none (or
/// when `start` is null).
template <class H> SceneObject* GetEventHandler(SceneObject* start)
{
    for (SceneObject* object = start; object != nullptr; object = Detail::ParentOf(*object))
        if (CanHandleEvent<H>(*object))
            return object;
    return nullptr;
}

/// Sends H's event to every live component of `target` implementing H. True when at least one
/// handler was there when the delivery started.
template <class H> bool Execute(SceneObject* target, typename H::EventData* data)
{
    if (target == nullptr || !IsPresent(target))
        return false;
    // Index loop over a count fixed at the start: components added by a handler are not called.
    const auto& components = target->Components();
    const std::size_t count = components.size();
    bool found = false;
    for (std::size_t i = 0; i < count && i < components.size(); ++i)
    {
        H* handler = Detail::LiveHandler<H>(components[i].get());
        if (handler == nullptr)
            continue;
        found = true;
        try
        {
            H::Send(*handler, data);
        }
        catch (...)
        {
            Detail::LogHandlerFailure(*components[i]);
        }
    }
    return found;
}

/// Sends H's event to the first object from `start` up its ancestors that handles it; returns that
/// object, or null when none handles it.
template <class H> SceneObject* ExecuteHierarchy(SceneObject* start, typename H::EventData* data)
{
    SceneObject* handler = GetEventHandler<H>(start);
    if (handler != nullptr)
        Execute<H>(handler, data);
    return handler;
}

} // namespace ExecuteEvents

} // namespace Engine
