/*
 * Turns head rotation and one button into pointer events for whatever the gaze rests on. Process
 * refreshes the single gaze record by raycast first, so the press, release and move steps after it
 * work on this frame's hit. A press and its delayed release happen in different frames, and
 * eligibleForClick on the record tells which of the two is due. Event handlers can make the module
 * drop the record, and Holds is how the steps find that out.
 */
#include "input/CorvaleInputModule.h"

#include "app/CorvaleApp.h"
#include "core/NotifyManager.h"
#include "platform/events/EventSystem.h"
#include "platform/math/Mathf.h"
#include "platform/render/Shader.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "platform/world/World.h"

#include <algorithm>
#include <cmath>

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(CorvaleInputModule)
{
    type.Field("_appData", &CorvaleInputModule::_appData)
        .Field("_triggerButton", &CorvaleInputModule::_triggerButton)
        .Field("_backButton", &CorvaleInputModule::_backButton)
        .Field("_hotspot", &CorvaleInputModule::_hotspot)
        .Field("_triggerDelay", &CorvaleInputModule::_triggerDelay)
        .Field("HeadOrientationChange", &CorvaleInputModule::HeadOrientationChange)
        .Field("GazeChange", &CorvaleInputModule::GazeChange);
}

namespace
{
// GetGazeRaycastResults returns a reference, so its empty answer needs an object that outlives the
// call.
const std::vector<Engine::RaycastResult> NoResults;
}

CorvaleInputModule::CorvaleInputModule() = default;
CorvaleInputModule::~CorvaleInputModule() = default;

const Core::Notify& CorvaleInputModule::Log()
{
    return Core::LoggerOf<CorvaleInputModule>();
}

int CorvaleInputModule::GazePointerId()
{
    static const int id = Engine::Shader::PropertyToID("Gaze");
    return id;
}

// The arctangent alone covers only half a turn, so a negative x adds pi and the azimuth runs from
// -pi/2 to 3pi/2. Straight ahead, (0, 0, 1), has its x replaced by the tiny epsilon, which makes
// the quotient huge and gives (pi/2, 0) instead of a division by zero.
Engine::Vector2 CorvaleInputModule::NormalizedCartesianToSpherical(const Engine::Vector3& v)
{
    Engine::Vector3 direction = v.Normalized();
    if (direction.x == 0.0f)
        direction.x = Engine::Mathf::Epsilon;
    float azimuth = std::atan(direction.z / direction.x);
    if (direction.x < 0.0f)
        azimuth += 3.1415927f;
    // Rounding in the normalisation can leave y a hair beyond 1, where asin has no value.
    const float elevation = std::asin(std::clamp(direction.y, -1.0f, 1.0f));
    return {azimuth, elevation};
}

Engine::Quaternion CorvaleInputModule::DetermineHeadOrientation()
{
    return Engine::World::Current().GetHeadset().HeadLocalRotation();
}

void CorvaleInputModule::ActivateModule()
{
    Super::ActivateModule();
    // Keep the list's storage from an earlier activation: the gaze step fills it every frame.
    std::vector<Engine::RaycastResult> gazeResults = std::move(_raycastResultsCache[GazePointerId()]);
    gazeResults.clear();
    // Drops the lists of other pointer ids; the gaze list was moved out beforehand and goes back
    // in empty, with its capacity intact.
    _raycastResultsCache.clear();
    _raycastResultsCache.emplace(GazePointerId(), std::move(gazeResults));

    if (Engine::EventSystem* eventSystem = GetEventSystem())
    {
        // A selection that already exists survives activation; the event system's first selected
        // object is only the fallback.
        Engine::SceneObject* toSelect = eventSystem->CurrentSelected();
        if (toSelect == nullptr)
            toSelect = eventSystem->FirstSelected();
        eventSystem->SetSelected(toSelect, &selectionEvent_);
    }
}

void CorvaleInputModule::Process()
{
    const Engine::Headset& headset = Engine::World::Current().GetHeadset();
    // The back button is polled, but no action is bound to it.
    static_cast<void>(headset.GetButtonDown(_backButton));

    // Stored before any event goes out, so a handler that reads HeadOrientation() gets this
    // frame's rotation.
    headOrientation_ = DetermineHeadOrientation();
    Engine::PointerEventData& gaze = ProcessGaze(headOrientation_);
    // A handler or listener may hand the input to another module (a click that moves the story on
    // to a focus change); deactivation drops the gaze record, so the frame's work ends there.
    ProcessTrigger(gaze);
    if (!Holds(gaze))
        return;
    ProcessMove(gaze);
    if (!Holds(gaze))
        return;

    HeadOrientationChange.Invoke(headOrientation_);
    if (Holds(gaze))
        GazeChange.Invoke(&gaze);
}

bool CorvaleInputModule::Holds(const Engine::PointerEventData& gaze)
{
    // Only addresses are compared, so the check is valid even when the argument refers to a record
    // already dropped. The false argument keeps the lookup from creating a new record in its
    // place.
    return GetPointerData(GazePointerId(), false).data == &gaze;
}

Engine::PointerEventData& CorvaleInputModule::ProcessGaze(const Engine::Quaternion& headOrientation)
{
    const Engine::Vector3 forward = headOrientation * Engine::Vector3::Forward();
    const Engine::Vector2 pose = NormalizedCartesianToSpherical(forward);

    const Engine::PointerLookup lookup = GetPointerData(GazePointerId(), true);
    Engine::PointerEventData& gaze = *lookup.data;
    gaze.Reset();

    const Engine::Headset& headset = Engine::World::Current().GetHeadset();
    const bool stereo = headset.StereoEnabled();
    const float width = static_cast<float>(stereo ? headset.EyeTextureWidth() : headset.ScreenWidth());
    const float height = static_cast<float>(stereo ? headset.EyeTextureHeight() : headset.ScreenHeight());

    // A record made this frame takes the current pose as its reference, so its first delta is zero
    // rather than a jump from an old pose.
    if (lookup.created)
        _lastHeadPose = pose;
    gaze.delta = _lastHeadPose - pose;
    // The hotspot is a fraction of the view: (0.5, 0.5) on a 1440 x 1600 eye texture gives (720,
    // 800).
    gaze.position = {_hotspot.x * width, _hotspot.y * height};
    gaze.button = Engine::InputButton::Left;

    std::vector<Engine::RaycastResult>& results = _raycastResultsCache[GazePointerId()];
    results.clear();
    if (Engine::EventSystem* eventSystem = GetEventSystem())
        eventSystem->RaycastAll(gaze, results);
    gaze.currentRaycast = FindFirstRaycast(results);
    return gaze;
}

void CorvaleInputModule::ProcessTrigger(Engine::PointerEventData& pointer)
{
    if (!pointer.eligibleForClick)
    {
        // The function returns after a press, so even with a delay of 0 the release comes in the
        // next frame at the earliest.
        if (Engine::World::Current().GetHeadset().GetButtonDown(_triggerButton))
            Press(pointer);
        return;
    }
    // Measured in single precision, as the delay is authored: a delay of 0.1 s ends on the sixth
    // frame at 60 frames a second, not one frame later for want of a nanosecond.
    const auto elapsed = static_cast<float>(Engine::World::Current().Clock().unscaledTime - pointer.clickTime);
    if (elapsed >= _triggerDelay)
        Release(pointer);
}

void CorvaleInputModule::Press(Engine::PointerEventData& pointer)
{
    // Set before anything is hit-tested or delivered, so a press on empty space also occupies the
    // trigger until Release clears it.
    pointer.eligibleForClick = true;
    pointer.delta = Engine::Vector2::Zero();
    pointer.dragging = false;
    pointer.useDragThreshold = true;
    pointer.pressPosition = pointer.position;
    pointer.pressRaycast = pointer.currentRaycast;
    Engine::SceneObject* hit = pointer.currentRaycast.sceneObject.GetIfPresent();

    DeselectIfSelectionChanged(hit, &pointer);

    Engine::SceneObject* pressed = Engine::ExecuteEvents::ExecuteHierarchy<Engine::IPointerDownHandler>(hit, &pointer);
    if (!Holds(pointer))
        return;
    // With no pointer-down handler, the click handler found from the hit object upwards becomes
    // the press target, so that Release can still match it and send a click.
    if (pressed == nullptr)
        pressed = Engine::ExecuteEvents::GetEventHandler<Engine::IPointerClickHandler>(hit);
    pointer.pressTarget = pressed;
    pointer.rawPressTarget = hit;
    // The delay is counted from here, after the pointer-down handlers have run.
    pointer.clickTime = Engine::World::Current().Clock().unscaledTime;
    pointer.dragTarget.Reset();
}

void CorvaleInputModule::Release(Engine::PointerEventData& pointer)
{
    Engine::SceneObject* pressed = pointer.pressTarget.GetIfPresent();
    Engine::ExecuteEvents::Execute<Engine::IPointerUpHandler>(pressed, &pointer);
    if (!Holds(pointer))
        return;

    // The up handlers may have disabled or destroyed things: look again at both ends.
    Engine::SceneObject* over = pointer.currentRaycast.sceneObject.GetIfPresent();
    Engine::SceneObject* clickHandler = Engine::ExecuteEvents::GetEventHandler<Engine::IPointerClickHandler>(over);
    pressed = pointer.pressTarget.GetIfPresent();
    // The click needs the pressed object itself to be the click handler under the gaze now. If a
    // child took pointer-down and only its parent handles clicks, the two differ and no click is
    // sent.
    if (pressed != nullptr && pressed == clickHandler)
    {
        Engine::ExecuteEvents::Execute<Engine::IPointerClickHandler>(pressed, &pointer);
        if (!Holds(pointer))
            return;
    }

    // Cleared only after the up and click deliveries; from the next frame on, the trigger button
    // is polled again.
    pointer.eligibleForClick = false;
    pointer.pressTarget.Reset();
    pointer.rawPressTarget.Reset();
    pointer.dragTarget.Reset();
    pointer.dragging = false;

    over = pointer.currentRaycast.sceneObject.GetIfPresent();
    if (over != pointer.enterTarget.GetIfPresent())
    {
        // Leaving for null first and then entering the new target makes two separate deliveries,
        // and the exit handlers may drop the record in between.
        HandlePointerExitAndEnter(pointer, nullptr);
        if (Holds(pointer))
            HandlePointerExitAndEnter(pointer, over);
    }
}

void CorvaleInputModule::RemoveFromPointerEnter(Engine::SceneObject* oldEnterTarget)
{
    const Engine::PointerLookup lookup = GetPointerData(GazePointerId(), false);
    // Only the record is changed, and no exit event is sent. An enter target that has moved on to
    // another object is left alone.
    if (lookup.data != nullptr && lookup.data->enterTarget.GetIfPresent() == oldEnterTarget)
        lookup.data->enterTarget.Reset();
}

const std::vector<Engine::RaycastResult>& CorvaleInputModule::GetGazeRaycastResults() const
{
    const auto found = _raycastResultsCache.find(GazePointerId());
    return found != _raycastResultsCache.end() ? found->second : NoResults;
}

// Gives null without an application root, and also when the root's input is unset or is a
// different kind of module, since the cast then fails; callers must check the result.
CorvaleInputModule* AppInputModule() noexcept
{
    CorvaleApp* app = CorvaleApp::App();
    return app != nullptr ? dynamic_cast<CorvaleInputModule*>(app->Input()) : nullptr;
}

} // namespace Tarn::Corvale::Input
