/*
 * Passes screen views and authored events to the wired client, and logs an error and sends nothing
 * when no client is present. LogScreen reuses one hit object, so what is set on it stays for later
 * sends unless cleared, while LogEvent sends the hit that the AnalyticDef holds. _sentSessionScope
 * records that a screen view has carried the device text.
 */
#include "app/AnalyticDispatcher.h"

#include "app/CorvaleApp.h"
#include "core/NotifyManager.h"
#include "platform/services/Application.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Analytics
{

TARN_DEFINE_TYPE(AnalyticDispatcher)
{
    type.Field("_googleAnalytics", &AnalyticDispatcher::_googleAnalytics)
        .Method("LogScreen", &AnalyticDispatcher::LogScreen)
        .Method("LogEvent", &AnalyticDispatcher::LogEvent);
}

std::string DeviceDimensionText()
{
    // Tested first, so an editor run reports "Editor" whatever device is configured.
    if (Engine::Application::IsEditor())
        return "Editor";
    const CorvaleApp* app = CorvaleApp::App();
    const CorvaleAppData* data = app != nullptr ? app->Data() : nullptr;
    // Every device mode reports its own name, the flat 360-degree video mode included.
    return Engine::EnumName(data != nullptr ? data->Device() : CorvaleAppData::VRDevice::Unset);
}

void AnalyticDispatcher::LogScreen(const std::string& screenName)
{
    Engine::AnalyticsClient* client = _googleAnalytics.GetIfPresent();
    if (client == nullptr)
    {
        Core::LoggerOf<AnalyticDispatcher>().ErrorOnce(this, "Google Analytics not specified. LogScreen {0} not sent.",
                                                       screenName);
        return;
    }
    Engine::ScreenViewHit& hit = _appViewHitBuilder ? *_appViewHitBuilder : _appViewHitBuilder.emplace();
    hit.SetScreenName(screenName);
    // A call that returned early for lack of a client leaves the flag false, so the device text
    // waits for the first view handed to a client.
    const bool firstView = !_sentSessionScope;
    if (firstView)
        hit.SetCustomDimension(DIMENSION_VR_DEVICE, DeviceDimensionText());
    client->SendScreenView(hit);
    if (firstView)
    {
        // The next view reuses this hit, so the dimension would go out again if it stayed set.
        hit.ClearCustomDimensions();
        _sentSessionScope = true;
    }
}

void AnalyticDispatcher::LogEvent(AnalyticDef* analytic)
{
    if (analytic == nullptr)
        return;
    Engine::AnalyticsClient* client = _googleAnalytics.GetIfPresent();
    if (client == nullptr)
    {
        Core::LoggerOf<AnalyticDispatcher>().ErrorOnce(this, "Google Analytics not specified. LogEvent {0} not sent.",
                                                       analytic->Name());
        return;
    }
    client->SendEvent(analytic->Builder());
}

} // namespace Tarn::Corvale::Analytics
