/*
 * Prints live values into text widgets, one overlay per kind of value. An update looks up its
 * widget, then whatever objects it reads, and rebuilds the whole string. The overlays that disable
 * themselves do so for lack of a widget only; a missing transform or camera is looked for again on
 * the next update. LightmapDebug also changes what it shows, by moving its renderer to another
 * light map on a timer.
 */
#include "app/features/DebugOverlays.h"

#include "app/CorvaleApp.h"
#include "core/TarnMath.h"
#include "graphics/CameraProperties.h"
#include "platform/core/Format.h"
#include "platform/math/Mathf.h"
#include "platform/render/LightmapSettings.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

#include <cmath>

namespace Tarn::Corvale::UI
{

TARN_DEFINE_TYPE(DebugOverlay) {}

TARN_DEFINE_TYPE(WriteTransformUI)
{
    type.Field("_text", &WriteTransformUI::_text)
        .Field("_which", &WriteTransformUI::_which)
        .Field("_prepend", &WriteTransformUI::_prepend);
}

TARN_DEFINE_TYPE(WriteTransformDeltaUI)
{
    type.Field("_text", &WriteTransformDeltaUI::_text)
        .Field("_headTransform", &WriteTransformDeltaUI::_headTransform)
        .Field("_neckTransform", &WriteTransformDeltaUI::_neckTransform)
        .Field("_prepend", &WriteTransformDeltaUI::_prepend);
}

TARN_DEFINE_TYPE(WriteCameraPropertiesUI)
{
    type.Field("_text", &WriteCameraPropertiesUI::_text)
        .Field("left", &WriteCameraPropertiesUI::left)
        .Field("right", &WriteCameraPropertiesUI::right);
}

TARN_DEFINE_TYPE(FPS) {}

TARN_DEFINE_TYPE(LightmapDebug)
{
    // Increment is registered by name because OnFirstFrame schedules it by the same string; the
    // two must match.
    type.Field("ren", &LightmapDebug::ren)
        .Field("text", &LightmapDebug::text)
        .Method("Increment", &LightmapDebug::Increment);
}

void WriteTransformUI::OnUpdate()
{
    Engine::Text* text = _text.GetIfPresent();
    if (text == nullptr)
    {
        SetEnabled(false);
        return;
    }
    const Engine::Transform* which = _which.GetIfPresent();
    // The text stays as it was, and the next update tries again.
    if (which == nullptr)
        return;
    const Engine::Vector3 p = which->Position();
    const Engine::Vector3 e = which->EulerAngles();
    // Heading, pitch and roll are the y, x and z angles, hence the changed order of the arguments.
    text->SetText(Engine::Format("{0} :\nX {1:N3} | Y {2:N3} | Z {3:N3}\nH {4:N3} | P {5:N3} | R {6:N3}", _prepend, p.x,
                                 p.y, p.z, e.y, e.x, e.z));
}

void WriteTransformDeltaUI::OnUpdate()
{
    Engine::Text* text = _text.GetIfPresent();
    if (text == nullptr)
    {
        SetEnabled(false);
        return;
    }
    const Engine::Transform* head = _headTransform.GetIfPresent();
    const Engine::Transform* neck = _neckTransform.GetIfPresent();
    if (head == nullptr || neck == nullptr)
        return;
    // This offset runs along the world axes, so it changes when head and neck turn together; the
    // local one below stays the same as long as the head keeps its place relative to the neck.
    const Engine::Vector3 w = head->Position() - neck->Position();
    // The head in the neck's own space: the world point taken into the neck's local space.
    const Engine::Vector3 l = neck->InverseTransformPoint(head->Position());
    text->SetText(
        Engine::Format("{0} :\nW X {1:N3} | Y {2:N3} | Z {3:N3} | d {4:N3}\nL X {5:N3} | Y {6:N3} | Z {7:N3} | "
                       "d {8:N3}",
                       _prepend, w.x, w.y, w.z, w.Magnitude(), l.x, l.y, l.z, l.Magnitude()));
}

void WriteCameraPropertiesUI::OnUpdate()
{
    Engine::Text* text = _text.GetIfPresent();
    if (text == nullptr)
    {
        SetEnabled(false);
        return;
    }
    const Engine::Camera* leftEye = left.GetIfPresent();
    const Engine::Camera* rightEye = right.GetIfPresent();
    if (leftEye == nullptr || rightEye == nullptr)
    {
        text->SetText("No Cameras Detected.");
        return;
    }
    // The optics are worked out from the projection matrices, so the numbers describe the
    // projection each eye has at this moment.
    const auto l = GFX::CameraProperties::FromProjection(leftEye->ProjectionMatrix());
    const auto r = GFX::CameraProperties::FromProjection(rightEye->ProjectionMatrix());
    const CorvaleApp* app = CorvaleApp::App();
    const CorvaleAppData* data = app != nullptr ? app->Data() : nullptr;
    // The numbers appear only when the app has its data and a device is set. The app is tested
    // first, so without it the device message never shows.
    if (data == nullptr)
        text->SetText("CorvaleApp Not Detected.");
    else if (data->Device() == CorvaleAppData::VRDevice::Unset)
        text->SetText("Unset Device.");
    else
        text->SetText(Engine::Format(
            "Left Eye:\nFOV {0} | Aspect {1} | Min {2} | Max {3}\nRight Eye:\nFOV {4} | Aspect "
            "{5} | Min {6} | Max {7}",
            l.fieldOfView, l.aspect, l.nearClip, l.farClip, r.fieldOfView, r.aspect, r.nearClip, r.farClip));
}

void FPS::OnCreate()
{
    // Looked up once, at creation; OnLateUpdate switches the overlay off if the reference is
    // empty.
    _text = GetComponent<Engine::Text>();
}

void FPS::OnLateUpdate()
{
    Engine::Text* text = _text.GetIfPresent();
    if (text == nullptr)
    {
        SetEnabled(false);
        return;
    }
    // Real time, so a slowed or paused game clock does not read as a low frame rate; a frame of no
    // length says nothing about the rate (and 1/0 would poison the estimate).
    const float dt = Engine::Time::UnscaledDeltaTime();
    // The weight grows with the length of the frame, so long frames count for more. From an
    // estimate of 60, a frame of 0.1 s gives a rate of 10 and a weight of 0.1 / 0.6 = 0.167; the
    // estimate falls to about 51.7 and shows as 52.
    if (dt > 0)
        _fps += (1 / dt - _fps) * Engine::Mathf::Clamp01(dt / (dt + 0.5f));
    text->SetText(std::to_string(Engine::Mathf::RoundToInt(_fps)));
}

void LightmapDebug::OnFirstFrame()
{
    InvokeRepeating("Increment", 3, 3);
}

void LightmapDebug::OnUpdate()
{
    Engine::Text* widget = text.GetIfPresent();
    // A missing widget skips this update but leaves the overlay enabled, so the light maps go on
    // cycling.
    if (widget == nullptr)
        return;
    const Engine::MeshRenderer* renderer = ren.GetIfPresent();
    // Without a renderer the second line is empty, but the light-map and frame counts still show.
    const std::string line =
        renderer != nullptr ? Engine::Format("{0} {1}", renderer->Name(), renderer->LightmapIndex()) : std::string();
    widget->SetText(
        Engine::Format("{0} {1}\n{2}", Engine::LightmapSettings::Count(), Engine::Time::FrameCount(), line));
}

void LightmapDebug::Increment()
{
    Engine::MeshRenderer* renderer = ren.GetIfPresent();
    const int count = Engine::LightmapSettings::Count();
    // With a count of 0 the modulo below would have nothing to divide by.
    if (renderer == nullptr || count == 0)
        return;
    // Wraps at the end: with 4 light maps, index 3 gives 4 modulo 4 = 0.
    renderer->SetLightmapIndex(Core::TarnMath::Modulo(renderer->LightmapIndex() + 1, count));
}

void LightmapDebug::Reset()
{
    text = GetComponent<Engine::Text>();
}

} // namespace Tarn::Corvale::UI
