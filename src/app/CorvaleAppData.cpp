/*
 * Carries out the configuration asset's commands and looks up its countdown text. The headset and
 * pause commands act on the current World, while the debug toggles find their canvases through
 * CorvaleApp::App and do nothing when no application is registered.
 */
#include "app/CorvaleAppData.h"

#include "platform/world/World.h"

#include "app/CorvaleApp.h"
#include "platform/core/Format.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale
{

TARN_DEFINE_TYPE(CorvaleAppData)
{
    type.Field("_vrDevice", &CorvaleAppData::_vrDevice)
        .Field("_index", &CorvaleAppData::_index)
        .Field("_giftShopURL", &CorvaleAppData::_giftShopURL)
        .Field("_giftShopCountdownText", &CorvaleAppData::_giftShopCountdownText)
        .Field("_break", &CorvaleAppData::_break)
        .Method("ToggleVRMode", &CorvaleAppData::ToggleVRMode)
        .Method("Recenter", &CorvaleAppData::Recenter)
        .Method("ToggleHeadTrackDebug", &CorvaleAppData::ToggleHeadTrackDebug)
        .Method("ToggleCameraPropertiesDebug", &CorvaleAppData::ToggleCameraPropertiesDebug)
        .Method("LogMessage", &CorvaleAppData::LogMessage)
        .Method("Break", &CorvaleAppData::Break);
}

namespace
{
constexpr const char* NO_TEXT_FOUND = "<no text found for device {0}>";

// Flips the scene object that carries the canvas, not the component itself. An unwired canvas is
// ignored.
void ToggleDebugCanvas(Engine::Component* canvas)
{
    if (canvas == nullptr)
        return;
    Engine::SceneObject& object = canvas->GetSceneObject();
    object.SetActive(!object.ActiveSelf());
}
} // namespace

std::string CorvaleAppData::GiftShopCountdownText() const
{
    // The enum value is the position in the list, so the order of the texts must follow VRDevice.
    // With two texts and GearVR, the test 2 < 2 fails and the result is "<no text found for device
    // GearVR>".
    const auto index = static_cast<std::int32_t>(_vrDevice);
    if (index >= 0 && static_cast<std::size_t>(index) < _giftShopCountdownText.size())
        return _giftShopCountdownText[static_cast<std::size_t>(index)];
    return Engine::Format(NO_TEXT_FOUND, Engine::EnumName(_vrDevice));
}

void CorvaleAppData::ToggleVRMode()
{
    Engine::Headset& headset = Engine::World::Current().GetHeadset();
    // Reads the headset's own state instead of keeping a copy, so the switch is right even after
    // other code changed it.
    headset.SetStereoEnabled(!headset.StereoEnabled());
}

void CorvaleAppData::Recenter()
{
    Engine::World::Current().GetHeadset().Recenter();
}

void CorvaleAppData::Break()
{
    // _break starts false and has no setter, so it is turned on through its reflected field.
    if (_break)
        Engine::World::Current().RequestPause();
}

void CorvaleAppData::ToggleHeadTrackDebug()
{
    if (_vrDevice == VRDevice::Video360)
        return;
    if (const CorvaleApp* app = CorvaleApp::App())
        ToggleDebugCanvas(app->HeadTrackDebug());
}

void CorvaleAppData::ToggleCameraPropertiesDebug()
{
    if (_vrDevice == VRDevice::Video360)
        return;
    if (const CorvaleApp* app = CorvaleApp::App())
        ToggleDebugCanvas(app->CameraPropertiesDebug());
}

void CorvaleAppData::LogMessage(std::string msg)
{
    // The message is passed as an argument, not as the format, so braces inside it are not taken
    // for placeholders.
    CorvaleApp::Log().Debug(this, "{0}", msg);
}

} // namespace Tarn::Corvale
