#include "platform/events/PointerEvents.h"

#include "platform/world/Reflect.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <exception>

namespace Engine
{

TARN_DEFINE_EVENT_HANDLER(IPointerEnterHandler)
TARN_DEFINE_EVENT_HANDLER(IPointerExitHandler)
TARN_DEFINE_EVENT_HANDLER(IPointerDownHandler)
TARN_DEFINE_EVENT_HANDLER(IPointerUpHandler)
TARN_DEFINE_EVENT_HANDLER(IPointerClickHandler)
TARN_DEFINE_EVENT_HANDLER(ISelectHandler)
TARN_DEFINE_EVENT_HANDLER(IDeselectHandler)

namespace Detail
{

void LogHandlerFailure(const Object& component)
{
    World::LogEscapedException(&component, std::current_exception());
}

SceneObject* ParentOf(const SceneObject& object)
{
    // A handler may destroy objects of the chain being walked; the walk then ends there.
    if (object.IsDestroyed())
        return nullptr;
    Transform* parent = object.GetTransform().Parent();
    return parent != nullptr ? &parent->GetSceneObject() : nullptr;
}

} // namespace Detail

} // namespace Engine
