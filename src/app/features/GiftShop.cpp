/*
 * Runs the exit to the gift shop as a routine spread over many frames: show and fade in the panel,
 * fill the ring, then act on the device mode. OnFirstFrame prepares the widgets and caches the app
 * data that supplies the address and the device. The flag _headingToGiftShop links the routine to
 * OnApplicationQuit, which opens the address while the flag is set. It is set before the first
 * wait, so quitting during the fade or the countdown opens the address too.
 */
#include "app/features/GiftShop.h"

#include "app/CorvaleApp.h"
#include "core/NotifyManager.h"
#include "platform/services/Application.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

namespace Tarn::Corvale
{

TARN_DEFINE_TYPE(GiftShop)
{
    type.Field("_uiFade", &GiftShop::_uiFade)
        .Field("_countdown", &GiftShop::_countdown)
        .Field("_ui", &GiftShop::_ui)
        .Field("_uiOffset", &GiftShop::_uiOffset)
        .Field("_ring", &GiftShop::_ring)
        .Field("_text", &GiftShop::_text)
        .Field("_sequencePlayer", &GiftShop::_sequencePlayer)
        .Method("GoToGiftShop", &GiftShop::GoToGiftShop);
}

namespace
{
const Core::Notify& GiftShopLog()
{
    return Core::LoggerOf<GiftShop>();
}
} // namespace

void GiftShop::OnFirstFrame()
{
    if (const CorvaleApp* app = CorvaleApp::App())
        _appData = app->Data();
    // Hidden until the exit routine shows it.
    if (Engine::CanvasGroup* panel = _ui.GetIfPresent())
        panel->GetSceneObject().SetActive(false);
    if (Engine::Text* text = _text.GetIfPresent(); text != nullptr && _appData)
        text->SetText(_appData->GiftShopCountdownText());
    if (UI::GazeSwitchUI* ring = _ring.GetIfPresent())
    {
        ring->SetProgress(0);
        ring->SetIcon(nullptr);
    }
}

void GiftShop::GoToGiftShop()
{
    if (_started)
        return;
    _started = true;
    _activeRoutine = StartRoutine(AsyncGoToGiftShop());
}

// Empty when there is no app data.
std::string GiftShop::Address() const
{
    return _appData ? _appData->GiftShopURL() : std::string();
}

Engine::Routine GiftShop::AsyncGoToGiftShop()
{
    _headingToGiftShop = true;
    if (Sequencer::SequencePlayer* player = _sequencePlayer.GetIfPresent())
        player->Play();
    Engine::CanvasGroup* panel = _ui.GetIfPresent();
    if (panel != nullptr)
    {
        panel->GetSceneObject().SetActive(true);
        const CorvaleApp* app = CorvaleApp::App();
        // The parent is set without keeping the world pose, and the offset then applies in the
        // head's space. Without a head the panel keeps its parent and the offset counts from
        // there.
        if (Engine::Transform* head = app != nullptr ? app->MainCamera() : nullptr)
            panel->GetTransform().SetParent(head, false);
        panel->GetTransform().SetLocalPosition(_uiOffset);
    }

    // The reference is tested on every pass, since the panel may be destroyed between frames. With
    // a fade of 2 s, a frame of 0.02 s adds 0.01 to the alpha.
    while (_ui && _ui->Alpha() < 1)
    {
        _ui->SetAlpha(_ui->Alpha() + Engine::Time::DeltaTime() * (1 / _uiFade));
        co_await Engine::NextFrame();
    }

    // Timed from the end of the fade. With a countdown of 5 s the ring stands at 2 / 5 = 0.4 after
    // 2 s; a countdown of 0 skips the loop and with it the division.
    const float start = Engine::Time::GameTime();
    while (_countdown > Engine::Time::GameTime() - start)
    {
        if (_ring)
            _ring->SetProgress((Engine::Time::GameTime() - start) / _countdown);
        co_await Engine::NextFrame();
    }
    // The loop stops short of 1; the ring shows the countdown as complete.
    if (_ring)
        _ring->SetProgress(1);

    // Missing app data counts as an unset device.
    switch (_appData ? _appData->Device() : CorvaleAppData::VRDevice::Unset)
    {
    case CorvaleAppData::VRDevice::GearVR:
        GiftShopLog().Warning(this, "AsyncGoToGiftShop GearVR Quitting");
        // The flag is left set, so OnApplicationQuit opens the address.
        Engine::World::Current().Quit();
        break;
    case CorvaleAppData::VRDevice::Cardboard:
        GiftShopLog().Warning(this, "AsyncGoToGiftShop Cardboard URL: {0}", Address());
        // Lowered before opening, so quitting later does not open the address a second time.
        _headingToGiftShop = false;
        Engine::Application::OpenURL(Address());
        break;
    case CorvaleAppData::VRDevice::Unset:
    case CorvaleAppData::VRDevice::Video360:
        break;
    }
}

void GiftShop::OnApplicationQuit()
{
    GiftShopLog().Warning(this, "OnAppQuit Heading: {0} URL: {1}", _headingToGiftShop, Address());
    if (_headingToGiftShop)
        Engine::Application::OpenURL(Address());
}

} // namespace Tarn::Corvale
