#pragma once
// Raycasters find what lies under a pointer. Each live raycaster is in its world's list
// (EventSystemService), and EventSystem::RaycastAll asks every one of them, then sorts the results
// nearest first. Raycasters cast the ray of their camera through the pointer's position
// (Camera::ScreenPointToRay, pixels from the bottom-left) from the camera's position up to its far
// clipping plane, and report distances from the camera's position.
//
//   PhysicsRaycaster  on a camera's object: live colliders (Physics::RaycastAll); a result per
//                     collider hit, on the collider's object.
// The graphic raycaster of world-space canvases is in ui/GraphicRaycaster.h.

#include "platform/events/PointerEvents.h"
#include "platform/physics/Physics.h"
#include "platform/world/Component.h"

#include <vector>

namespace Engine
{

class Camera;
struct Ray;

class BaseRaycaster : public Component
{
    TARN_OBJECT(BaseRaycaster, Component, "HostkitEngine.BaseRaycaster")

public:
    /// Appends the hits under the pointer's position to `results` (in any order; RaycastAll sorts).
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    /// The camera whose rays this raycaster casts, or null.
    virtual Camera* EventCamera() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// The ray through the pointer and how far along it the camera sees; false without a camera.
    bool PointerRay(const PointerEventData& data, Ray& ray, float& maxDistance) const;
};

class PhysicsRaycaster : public BaseRaycaster
{
    TARN_OBJECT(PhysicsRaycaster, BaseRaycaster, "HostkitEngine.PhysicsRaycaster")

public:
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    /// The camera on the same object, else the main camera.
    Camera* EventCamera() const override;

private:
    // Reused from cast to cast, so a steady cast allocates nothing.
    std::vector<RaycastHit> hits_;
};

} // namespace Engine
