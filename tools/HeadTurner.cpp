#include "HeadTurner.h"

#include "app/CorvaleApp.h"
#include "platform/render/Camera.h"
#include "platform/world/Headset.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <algorithm>

namespace Corvale::Tools
{

Engine::Quaternion HeadTurner::FromYawPitch(float yawDegrees, float pitchDegrees)
{
    // A positive turn about the right axis tips the view down, so pitch upward is its negative.
    return Engine::Quaternion::Euler(-pitchDegrees, yawDegrees, 0);
}

Engine::Quaternion HeadTurner::Facing(const Engine::Transform& view, const Engine::Vector3& point)
{
    const Engine::Vector3 direction = point - view.Position();
    if (direction.Normalized() == Engine::Vector3())
        return view.LocalRotation();
    const Engine::Quaternion world = Engine::Quaternion::LookRotation(direction);
    const Engine::Transform* parent = view.Parent();
    return parent == nullptr ? world : Engine::Quaternion::Inverse(parent->Rotation()) * world;
}

Engine::Transform* HeadTurner::View(Engine::World& world)
{
    if (const auto* app = Tarn::Corvale::CorvaleApp::App())
        if (Engine::Transform* camera = app->MainCamera())
            return camera;
    if (Engine::World::CurrentOrNull() != &world)
        return nullptr;
    Engine::Camera* camera = Engine::Camera::Main();
    return camera == nullptr ? nullptr : &camera->GetSceneObject().GetTransform();
}

bool HeadTurner::TurnToward(Engine::Headset& headset, const Engine::Quaternion& goal, double seconds,
                            float degreesPerSecond)
{
    const Engine::Quaternion current = headset.HeadLocalRotation();
    const float step = static_cast<float>(std::max(0.0, seconds)) * degreesPerSecond;
    const Engine::Quaternion next = Engine::Quaternion::RotateTowards(current, goal, step);
    // The headset reads the tracked rotation through the recentre correction; setting the identity
    // shows what that correction is, so the tracked rotation can be chosen to read back as `next`.
    headset.SetHeadLocalRotation(Engine::Quaternion::Identity());
    const Engine::Quaternion correction = headset.HeadLocalRotation();
    headset.SetHeadLocalRotation(Engine::Quaternion::Inverse(correction) * next);
    return Engine::Quaternion::Angle(headset.HeadLocalRotation(), goal) < 0.01f;
}

void HeadTurner::Tap(Engine::Headset& headset, const std::string& button)
{
    headset.PressButton(button);
    tapped_.push_back(button);
}

void HeadTurner::ReleaseTaps(Engine::Headset& headset)
{
    for (const std::string& button : tapped_)
        headset.ReleaseButton(button);
    tapped_.clear();
}

} // namespace Corvale::Tools
