#pragma once
// CorvaleInputModule: the gaze pointer. The user points by turning their head; this input module
// keeps one pointer record (id GazePointerId()) at a fixed spot of the view, `_hotspot` in viewport
// coordinates ((0.5, 0.5) is the centre), and each frame, while it is the event system's active
// module, Process() runs in the Input phase:
//   1. polls the back button (no action is bound to it);
//   2. reads the tracked head rotation into HeadOrientation;
//   3. gaze step: places the record at the hotspot (in eye-texture pixels while stereo rendering is
//      on, else in screen pixels) and raycasts it through every raycaster, nearest first;
//   4. trigger step: a press of `_triggerButton` sends pointer-down at once to what the gaze is on;
//      `_triggerDelay` seconds of real (unscaled) time later it sends pointer-up to the pressed
//      object and, when the gaze is still on the same click handler, a click. Presses during that
//      time are ignored, also when the press hit nothing;
//   5. move step: exits and enters by the nearest-common-ancestor rule, so an object whose
//      descendant becomes the target stays entered;
//   6. raises HeadOrientationChange with the head rotation, then GazeChange with the gaze record.
// Listeners run synchronously inside Process(); handlers and listeners may disable or destroy the
// objects involved, or hand the input to another module (the rest of the frame's steps are then
// skipped, since deactivation drops the gaze record). The gaze record lives from the first Process() until the module
// is deactivated (deactivation sends every record its exits and clears the selection). The step allocates nothing once
// its result list has grown to the scene's size.

#include "app/CorvaleAppData.h"
#include "core/Notify.h"
#include "platform/core/EventHook.h"
#include "platform/events/InputModule.h"
#include "platform/events/PointerEvents.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

#include <map>
#include <string>
#include <vector>

namespace Tarn::Corvale::Input
{

/// Raised every frame with the head rotation.
using RotationUpdateEvent = Engine::EventHook<Engine::Quaternion>;
/// Raised every frame with the gaze pointer record.
using GazeChangeEvent = Engine::EventHook<Engine::PointerEventData*>;

class CorvaleInputModule : public Engine::PointerInputModule
{
    TARN_OBJECT(CorvaleInputModule, Engine::PointerInputModule, "Tarn.Corvale.Input.CorvaleInputModule")

public:
    CorvaleInputModule();
    ~CorvaleInputModule() override;

    /// The module's logger ("Tarn.Corvale.Input.CorvaleInputModule").
    static const Core::Notify& Log();
    /// Id of the gaze pointer record, made once from "Gaze" by the engine's name-to-id hash. Never
    /// one of the mouse ids (negative) and far above the touch ids.
    static int GazePointerId();

    /// Raised in Process() with HeadOrientation, after the pointer events of the frame.
    RotationUpdateEvent HeadOrientationChange;
    /// Raised in Process() with the gaze record, after HeadOrientationChange.
    GazeChangeEvent GazeChange;

    /// The head rotation of the current frame (the identity before the first Process()).
    const Engine::Quaternion& HeadOrientation() const noexcept { return headOrientation_; }

    /// When the gaze record exists and its enter target is `oldEnterTarget`, clears the enter
    /// target, so that the next move step enters the object under the gaze afresh. A switch calls it
    /// when it is disabled while the gaze is on it.
    void RemoveFromPointerEnter(Engine::SceneObject* oldEnterTarget);
    /// The gaze record's raycast results of the current frame, nearest first (empty before the
    /// module was activated).
    const std::vector<Engine::RaycastResult>& GetGazeRaycastResults() const;

    /// (azimuth, elevation) in radians of the direction `v`: azimuth = atan(z / x), plus pi when x
    /// is negative, an x of exactly 0 counting as the smallest positive float; elevation = asin(y).
    static Engine::Vector2 NormalizedCartesianToSpherical(const Engine::Vector3& v);
    /// The tracked head's local rotation, from the current world's headset.
    static Engine::Quaternion DetermineHeadOrientation();

    void ActivateModule() override;
    void Process() override;

    // Authored settings, for scenes built in code.
    const std::string& TriggerButton() const noexcept { return _triggerButton; }
    void SetTriggerButton(std::string name) { _triggerButton = std::move(name); }
    const std::string& BackButton() const noexcept { return _backButton; }
    void SetBackButton(std::string name) { _backButton = std::move(name); }
    Engine::Vector2 Hotspot() const noexcept { return _hotspot; }
    void SetHotspot(Engine::Vector2 hotspot) noexcept { _hotspot = hotspot; }
    float TriggerDelay() const noexcept { return _triggerDelay; }
    void SetTriggerDelay(float seconds) noexcept { _triggerDelay = seconds; }

private:
    Engine::PointerEventData& ProcessGaze(const Engine::Quaternion& headOrientation);
    void ProcessTrigger(Engine::PointerEventData& pointer);
    void Press(Engine::PointerEventData& pointer);
    void Release(Engine::PointerEventData& pointer);
    // Whether `gaze` is still this module's gaze record (deactivation during a delivery drops it).
    bool Holds(const Engine::PointerEventData& gaze);

    Engine::Ref<CorvaleAppData> _appData;
    std::string _triggerButton;
    std::string _backButton;
    Engine::Vector2 _hotspot{0.5f, 0.5f};
    float _triggerDelay = 0;

    Engine::Vector2 _lastHeadPose;
    std::map<int, std::vector<Engine::RaycastResult>> _raycastResultsCache;
    Engine::Quaternion headOrientation_;
    Engine::BaseEventData selectionEvent_;
};

/// The application root's input module, when the root is present and wired with one.
CorvaleInputModule* AppInputModule() noexcept;

} // namespace Tarn::Corvale::Input
