/*
 * Turns a pointer position into results on colliders and world-space graphics. Enabling a
 * raycaster adds it to the current world's EventSystemService, and disabling removes it again. A
 * cast starts in PointerRay, which asks the overridden EventCamera for a camera and derives the
 * ray and its reach; without a camera the cast adds nothing. Both Raycast methods append to the
 * caller's list and leave what is already in it.
 */
#include "platform/Raycasters.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Collider.h"
#include "platform/EventSystem.h"
#include "platform/Graphic.h"
#include "platform/Reflect.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <algorithm>

namespace Engine
{

TARN_DEFINE_TYPE(BaseRaycaster) {}

TARN_DEFINE_TYPE(PhysicsRaycaster) {}

TARN_DEFINE_TYPE(GraphicRaycaster)
{
    type.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics_);
}

void BaseRaycaster::OnEnable()
{
    World::Current().Service<EventSystemService>().Add(*this);
}

void BaseRaycaster::OnDisable()
{
    World::Current().Service<EventSystemService>().Remove(*this);
}

bool BaseRaycaster::PointerRay(const PointerEventData& data, Ray& ray, float& maxDistance) const
{
    Camera* camera = EventCamera();
    if (camera == nullptr)
        return false;
    ray = camera->ScreenPointToRay(Vector3(data.position.x, data.position.y, 0));
    // The far plane is FarClip away along the view axis; an oblique ray reaches it later.
    const float along = Vector3::Dot(ray.direction, camera->GetTransform().Forward());
    // With a unit direction, `along` is the cosine of the angle to the view axis: at 60 degrees
    // and a FarClip of 100, the reach is 100 / 0.5 = 200. A ray that does not point forward gets a
    // reach of 0, and the division by zero is avoided.
    maxDistance = along > 0 ? camera->FarClip() / along : 0.0f;
    return true;
}

void PhysicsRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results)
{
    Ray ray;
    float maxDistance = 0;
    if (!PointerRay(data, ray, maxDistance))
        return;
    // Everything in hits_ becomes a result below, so this relies on RaycastAll replacing the hits
    // of the previous cast.
    Physics::RaycastAll(ray, hits_, maxDistance);
    for (const RaycastHit& hit : hits_)
    {
        RaycastResult& result = results.emplace_back();
        result.sceneObject = &hit.collider->GetSceneObject();
        result.module = this;
        result.distance = hit.distance;
        result.worldPosition = hit.point;
        result.worldNormal = hit.normal;
        result.screenPosition = data.position;
    }
}

Camera* PhysicsRaycaster::EventCamera() const
{
    Camera* own = GetComponent<Camera>();
    return own != nullptr ? own : Camera::Main();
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

    // The raw pointers are gathered anew for each cast, so one left from an earlier cast is not
    // followed after its graphic is gone.
    graphics_.clear();
    GetSceneObject().VisitDepthFirst(false,
                                     [this, canvas](const SceneObject& object)
                                     {
                                         for (const auto& component : object.Components())
                                         {
                                             auto* graphic = dynamic_cast<Graphic*>(component.get());
                                             // Comparing canvases leaves out graphics that sit
                                             // below this object but belong to another canvas.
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
        // A graphic's forward points away from a viewer in front of it, so a positive dot product
        // means the front is seen. Edge-on graphics, at exactly 0, are skipped too.
        if (ignoreReversedGraphics_ && Vector3::Dot(ray.direction, forward) <= 0)
            continue;
        if (!CanvasGroup::GroupsAllowRaycasts(graphic))
            continue;
        float distance = 0;
        Vector3 point;
        if (!graphic.Raycast(ray, maxDistance, distance, point))
            continue;
        RaycastResult& result = results.emplace_back();
        result.sceneObject = &graphic.GetSceneObject();
        result.module = this;
        result.distance = distance;
        result.worldPosition = point;
        // Negated so that the normal points towards the front viewer.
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
