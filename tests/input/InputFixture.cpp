/*
 * Builds the small world the input tests share: an event system with the input module, and a
 * camera that casts rays into the scene. Targets append their pointer events to one call log
 * through the static GazeTarget::Calls, which the fixture sets on construction and clears on
 * destruction.
 */
#include "input/InputFixture.h"

#include "input/InputTypes.h"
#include "platform/events/Raycasters.h"
#include "platform/physics/Collider.h"
#include "platform/world/Reflect.h"

namespace InputTesting
{

TARN_DEFINE_TYPE(GazeTarget) {}
TARN_DEFINE_TYPE(HoverTarget) {}

void GazeTarget::Record(const char* event, const Engine::PointerEventData* data)
{
    lastHadRecord = data != nullptr;
    if (Calls != nullptr)
        Calls->Add(GetSceneObject().Name() + "." + event);
}

void GazeTarget::OnDisable()
{
    // Lets a test have a target drop itself from the module's entered objects while it is being
    // disabled.
    if (clearEnterOnDisable)
        if (auto* input = Engine::EventSystem::Current())
            if (auto* gaze = dynamic_cast<Tarn::Corvale::Input::CorvaleInputModule*>(input->CurrentInputModule()))
                gaze->RemoveFromPointerEnter(&GetSceneObject());
}

void HoverTarget::OnPointerEnter(Engine::PointerEventData*)
{
    GazeTarget::Calls->Add(GetSceneObject().Name() + ".enter");
}

void HoverTarget::OnPointerExit(Engine::PointerEventData*)
{
    GazeTarget::Calls->Add(GetSceneObject().Name() + ".exit");
}

InputFixture::InputFixture()
{
    Tarn::Corvale::Input::RegisterInputTypes();
    GazeTarget::Calls = &calls;

    eventObject = &Create("EventSystem");
    events = &eventObject->AddComponent<Engine::EventSystem>();
    module = &eventObject->AddComponent<Tarn::Corvale::Input::CorvaleInputModule>();
    module->SetTriggerButton(Trigger);

    Engine::SceneObject& cameraObject = Create("Camera");
    camera = &cameraObject.AddComponent<Engine::Camera>();
    cameraObject.AddComponent<Engine::PhysicsRaycaster>();
}

InputFixture::~InputFixture()
{
    // The pointer is static and would outlive this fixture's log; once it is null, Record drops
    // any later event.
    GazeTarget::Calls = nullptr;
}

GazeTarget& InputFixture::AddTarget(const std::string& name, Engine::Vector3 position, Engine::Transform* parent,
                                    bool withCollider)
{
    Engine::SceneObject& object = Create(name, parent);
    object.GetTransform().SetLocalPosition(position);
    if (withCollider)
        object.AddComponent<Engine::BoxCollider>();
    return object.AddComponent<GazeTarget>();
}

void InputFixture::Look(float yaw, float pitch)
{
    // Head and camera turn together, so the head rotation and the camera's rays agree.
    const Engine::Quaternion rotation = Engine::Quaternion::Euler(pitch, yaw, 0);
    world.GetHeadset().SetHeadLocalRotation(rotation);
    camera->GetTransform().SetRotation(rotation);
}

void InputFixture::PullTrigger()
{
    // Press and release happen with no frame between them.
    world.GetHeadset().PressButton(Trigger);
    world.GetHeadset().ReleaseButton(Trigger);
}

} // namespace InputTesting
