#pragma once
// A world with an event system carrying the gaze input module, a camera at the origin looking
// along +z with a physics raycaster, and GazeTarget components that record every pointer event
// they get in the fixture's call log as "<object>.<event>" ("Box.enter", "Box.click", ...).
// Look(yaw, pitch) turns the head and the camera together, as the headset's camera rig does.

#include "support/SceneFixture.h"

#include "input/CorvaleInputModule.h"
#include "input/IVirtualPointerHandler.h"
#include "platform/events/EventSystem.h"
#include "platform/events/PointerEvents.h"
#include "platform/render/Camera.h"

#include <functional>
#include <string>

namespace InputTesting
{

class GazeTarget : public Engine::Component,
                   public Engine::IPointerEnterHandler,
                   public Engine::IPointerExitHandler,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerClickHandler,
                   public Tarn::Corvale::Input::IVirtualPointerHandler
{
    TARN_OBJECT(GazeTarget, Engine::Component, "InputTesting.GazeTarget")

public:
    static inline Testing::CallLog* Calls = nullptr;

    void OnPointerEnter(Engine::PointerEventData* data) override { Record("enter", data); }
    void OnPointerExit(Engine::PointerEventData* data) override { Record("exit", data); }
    void OnPointerDown(Engine::PointerEventData* data) override { Record("down", data); }
    void OnPointerUp(Engine::PointerEventData* data) override { Record("up", data); }
    void OnPointerClick(Engine::PointerEventData* data) override
    {
        Record("click", data);
        if (onClick)
            onClick();
    }

    /// Like a gaze switch: when disabled, take the object out of the gaze's enter target.
    bool clearEnterOnDisable = false;
    /// Runs after a click is recorded.
    std::function<void()> onClick;
    /// Whether the last event came with a pointer record.
    bool lastHadRecord = false;

protected:
    void OnDisable() override;

private:
    void Record(const char* event, const Engine::PointerEventData* data);
};

/// Receives enter and exit only (no click handling), from the gaze or the virtual pointer.
class HoverTarget : public Engine::Component,
                    public Engine::IPointerEnterHandler,
                    public Engine::IPointerExitHandler,
                    public Tarn::Corvale::Input::IVirtualPointerHandler
{
    TARN_OBJECT(HoverTarget, Engine::Component, "InputTesting.HoverTarget")

public:
    void OnPointerEnter(Engine::PointerEventData*) override;
    void OnPointerExit(Engine::PointerEventData*) override;
};

class InputFixture : public Testing::SceneFixture
{
protected:
    static constexpr const char* Trigger = "Fire1";

    InputFixture();
    ~InputFixture() override;

    /// A target object at `position` (world space, or local to `parent`) with a GazeTarget and,
    /// unless `withCollider` is false, a unit box collider.
    GazeTarget& AddTarget(const std::string& name, Engine::Vector3 position, Engine::Transform* parent = nullptr,
                          bool withCollider = true);
    /// Turns the head (and the camera with it) to `yaw` degrees right and `pitch` degrees down.
    void Look(float yaw, float pitch = 0);
    /// Presses and releases the trigger before the next frame.
    void PullTrigger();

    Engine::SceneObject* eventObject = nullptr;
    Engine::EventSystem* events = nullptr;
    Tarn::Corvale::Input::CorvaleInputModule* module = nullptr;
    Engine::Camera* camera = nullptr;
};

} // namespace InputTesting
