#pragma once
// Raycasters find what lies under a pointer. Each live raycaster is in its world's list
// (EventSystemService), and EventSystem::RaycastAll asks every one of them, then sorts the results
// nearest first. Both raycasters here cast the ray of their camera through the pointer's position
// (Camera::ScreenPointToRay, pixels from the bottom-left) from the camera's position up to its far
// clipping plane, and report distances from the camera's position.
//
//   PhysicsRaycaster  on a camera's object: live colliders (Physics::RaycastAll); a result per
//                     collider hit, on the collider's object.
//   GraphicRaycaster  on a world-space canvas's object: the canvas's live graphics that are raycast
//                     targets, under canvas groups that block raycasts, by their rectangles
//                     (Graphic.h). Graphics seen from behind are skipped unless
//                     `ignoreReversedGraphics` is off. Graphics at the same distance (one plane)
//                     come topmost first: later in the hierarchy, depth-first, draws on top.

#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/PointerEvents.h"

#include <vector>

namespace Engine
{

class Camera;
class Graphic;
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

class GraphicRaycaster : public BaseRaycaster
{
    TARN_OBJECT(GraphicRaycaster, BaseRaycaster, "HostkitEngine.GraphicRaycaster")

public:
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    /// The canvas's world camera when it has one, else the main camera.
    Camera* EventCamera() const override;

    /// Persisted `ignoreReversedGraphics`, default true.
    bool IgnoreReversedGraphics() const noexcept { return ignoreReversedGraphics_; }
    void SetIgnoreReversedGraphics(bool ignore) noexcept { ignoreReversedGraphics_ = ignore; }

private:
    bool ignoreReversedGraphics_ = true;
    std::vector<Graphic*> graphics_;
};

} // namespace Engine
