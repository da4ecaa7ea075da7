#pragma once
// CorvaleAppData: the application configuration asset held by the application root: the device mode
// the build runs in, the asset index, the gift-shop address and the per-device countdown text. Its
// commands are offered in the authoring tool's context menu and can be targets of event hooks.

#include "assets/Index.h"
#include "platform/core/Enum.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarn::Corvale
{

class CorvaleAppData : public Engine::Object
{
    TARN_OBJECT(CorvaleAppData, Engine::Object, "Tarn.Corvale.CorvaleAppData")

public:
    enum class VRDevice : std::int32_t
    {
        Unset = 0,
        Cardboard = 1,
        GearVR = 2,
        Video360 = 3,
    };
    TARN_NESTED_ENUM(VRDevice, "Tarn.Corvale.CorvaleAppData.VRDevice", Unset, Cardboard, GearVR, Video360)

    VRDevice Device() const noexcept { return _vrDevice; }
    AssetManagement::Index* Index() const noexcept { return _index.GetIfPresent(); }
    const std::string& GiftShopURL() const noexcept { return _giftShopURL; }
    /// The entry for the device's numeric value, or "<no text found for device {0}>" with the
    /// device's name when there is no such entry.
    std::string GiftShopCountdownText() const;

    /// For configurations built in code (tools, tests).
    void SetDevice(VRDevice device) noexcept { _vrDevice = device; }
    void SetGiftShopURL(std::string url) { _giftShopURL = std::move(url); }
    void SetGiftShopCountdownText(std::vector<std::string> texts) { _giftShopCountdownText = std::move(texts); }

    /// "Toggle VR Mode": switches stereo (headset) rendering.
    void ToggleVRMode();
    /// "Recenter": takes the current head orientation as forward.
    void Recenter();
    /// "Toggle Head Track Debug": unless the device is Video360, switches the scene object of the
    /// application's head-track debug canvas between active and inactive.
    void ToggleHeadTrackDebug();
    /// "Toggle Camera Properties Debug": the same for the camera-properties debug canvas.
    void ToggleCameraPropertiesDebug();
    /// A target for event hooks: logs `msg` in development builds; does nothing in release builds.
    void LogMessage(std::string msg);
    /// When `_break` is set, asks the engine to pause play (a debugging aid); otherwise nothing.
    void Break();

private:
    VRDevice _vrDevice = VRDevice::Unset;
    Engine::Ref<AssetManagement::Index> _index;
    std::string _giftShopURL;
    std::vector<std::string> _giftShopCountdownText;
    bool _break = false;
};

} // namespace Tarn::Corvale
