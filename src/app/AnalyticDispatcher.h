#pragma once
// AnalyticDispatcher: the application's Analytics service. It reports the screens the user reaches
// and authored events through the analytics client wired to it. The device mode travels as custom
// dimension 1 with the first screen view of the application's life only.

#include "app/AnalyticDef.h"
#include "platform/services/Analytics.h"
#include "platform/world/Component.h"

#include <optional>
#include <string>

namespace Tarn::Corvale::Analytics
{

class AnalyticDispatcher : public Engine::Component
{
    TARN_OBJECT(AnalyticDispatcher, Engine::Component, "Tarn.Corvale.Analytics.AnalyticDispatcher")

public:
    static constexpr int DIMENSION_VR_DEVICE = 1;

    /// Without a client: logs "Google Analytics not specified. LogScreen {0} not sent." and sends nothing.
    void LogScreen(const std::string& screenName);
    /// Without a client: logs "Google Analytics not specified. LogEvent {0} not sent.". A missing event
    /// (an authored hook whose asset is gone) sends nothing.
    void LogEvent(AnalyticDef* analytic);

    void SetClient(Engine::AnalyticsClient* client) { _googleAnalytics = client; }

private:
    Engine::Ref<Engine::AnalyticsClient> _googleAnalytics;
    std::optional<Engine::ScreenViewHit> _appViewHitBuilder;
    bool _sentSessionScope = false;
};

/// The device text of the first screen view: "Editor" inside the authoring editor, else the
/// configured device mode's name.
std::string DeviceDimensionText();

} // namespace Tarn::Corvale::Analytics
