/*
 * Finds which graphics of a world-space canvas the pointer's ray hits and appends a result for
 * each. Raycast first gathers the eligible graphics in hierarchy order, then tests them from last
 * to first. Hits are not sorted by distance here, only left in topmost-first order.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

namespace Engine
{

TARN_DEFINE_TYPE(GraphicRaycaster)
{
    type.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics_);
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results)
{
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled() || canvas->GetRenderMode() != RenderMode::WorldSpace)
        return;
    Ray ray;
    float maxDistance = 0;
    if (!PointerRay(data, ray, maxDistance))
        return;

    // A member buffer reused between calls; without the clear, graphics from the previous raycast,
    // perhaps destroyed since, would be tested again.
    graphics_.clear();
    GetSceneObject().VisitDepthFirst(false,
                                     [this, canvas](const SceneObject& object)
                                     {
                                         for (const auto& component : object.Components())
                                         {
                                             auto* graphic = dynamic_cast<Graphic*>(component.get());
                                             // Comparing GetCanvas with this canvas leaves out
                                             // graphics below a nested live canvas, which belong
                                             // to that one.
                                             if (graphic != nullptr && !graphic->IsDestroyed() &&
                                                 graphic->IsActiveAndEnabled() && graphic->RaycastTarget() &&
                                                 graphic->GetCanvas() == canvas)
                                                 graphics_.push_back(graphic);
                                         }
                                     });
    // Backwards: the last drawn is on top, so it leads among results at the same distance.
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it)
    {
        const Graphic& graphic = **it;
        const Vector3 forward = graphic.GetTransform().Forward();
        // A graphic is seen from the front when the ray runs along its forward axis. For a ray
        // towards (0, 0, 1), forward (0, 0, 1) gives 1 and is kept, (0, 0, -1) gives -1 and is
        // skipped, and edge-on gives 0 and is skipped too.
        if (ignoreReversedGraphics_ && Vector3::Dot(ray.direction, forward) <= 0)
            continue;
        if (!CanvasGroup::GroupsAllowRaycasts(graphic))
            continue;
        float distance = 0;
        Vector3 point;
        if (!graphic.Raycast(ray, maxDistance, distance, point))
            continue;
        // Added only once the hit is certain, after whatever the caller's list already holds.
        RaycastResult& result = results.emplace_back();
        result.sceneObject = &graphic.GetSceneObject();
        result.module = this;
        result.distance = distance;
        result.worldPosition = point;
        // Points out of the front face, even when a reversed graphic was hit from behind.
        result.worldNormal = -forward;
        result.screenPosition = data.position;
    }
}

Camera* GraphicRaycaster::EventCamera() const
{
    if (Canvas* canvas = GetComponent<Canvas>())
        if (Camera* camera = canvas->WorldCamera())
            return camera;
    return Camera::Main();
}

} // namespace Engine
