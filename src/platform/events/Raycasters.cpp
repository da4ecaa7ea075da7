/*
 * Turns a pointer position into raycast results by casting a camera ray against the physics
 * colliders. Raycasters join the world's event system service when enabled and leave it when
 * disabled; Raycast gets its ray and range from PointerRay, and without a camera it adds nothing.
 */
#include "platform/events/Raycasters.h"

#include "platform/events/EventSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

#include <algorithm>

namespace Engine
{

TARN_DEFINE_TYPE(BaseRaycaster) {}

TARN_DEFINE_TYPE(PhysicsRaycaster) {}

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
    // With a unit direction 60 degrees off the view axis, `along` is 0.5, so a far clip of 100
    // gives a range of 200. A direction that doesn't point forwards gets 0, which avoids a
    // division by zero or a negative range.
    maxDistance = along > 0 ? camera->FarClip() / along : 0.0f;
    return true;
}

void PhysicsRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results)
{
    Ray ray;
    float maxDistance = 0;
    if (!PointerRay(data, ray, maxDistance))
        return;
    Physics::RaycastAll(ray, hits_, maxDistance);
    for (const RaycastHit& hit : hits_)
    {
        // Appended, since the list may already hold the results of other raycasters.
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

} // namespace Engine
