/*
 * Follows screen views and events from the dispatcher to a client that keeps them in memory, where
 * the tests can read them back. The dispatcher adds the device as a custom dimension to the first
 * view it sends, taking the text from the application's data or the editor flag. The tests
 * therefore need a live application object holding that data, and a client set on the dispatcher.
 */
#include "support/SceneFixture.h"

#include "app/AnalyticDispatcher.h"
#include "app/AppTypes.h"
#include "app/CorvaleApp.h"
#include "platform/services/Application.h"

#include <gtest/gtest.h>

namespace
{

using Tarn::Corvale::CorvaleApp;
using Tarn::Corvale::CorvaleAppData;
using Tarn::Corvale::Analytics::AnalyticDef;
using Tarn::Corvale::Analytics::AnalyticDispatcher;
using Dimensions = std::map<int, std::string>;
using Strings = std::vector<std::string>;

class AnalyticDispatcherTest : public Testing::SceneFixture
{
protected:
    // The members below are initialised before this body runs, so the dispatcher and client
    // already exist here and only have to be connected.
    AnalyticDispatcherTest()
    {
        Tarn::Corvale::RegisterAppTypes();
        Engine::SceneObject& root = Create("App");
        // Kept inactive while the component is added, so that the application has its data before
        // it becomes active.
        root.SetActive(false);
        root.AddComponent<CorvaleApp>().SetData(&data);
        root.SetActive(true);
        dispatcher.SetClient(&client);
    }

    CorvaleAppData data;
    // Must stay above the next two members, whose initialisers add components to it.
    Engine::SceneObject& holder = Create("Analytics");
    AnalyticDispatcher& dispatcher = holder.AddComponent<AnalyticDispatcher>();
    Engine::RecordingAnalyticsClient& client = holder.AddComponent<Engine::RecordingAnalyticsClient>();
};

TEST_F(AnalyticDispatcherTest, OnlyTheFirstScreenViewCarriesTheDevice)
{
    data.SetDevice(CorvaleAppData::VRDevice::Cardboard);
    dispatcher.LogScreen("Intro");
    dispatcher.LogScreen("Forest");
    ASSERT_EQ(client.ScreenViews().size(), 2u);
    EXPECT_EQ(client.ScreenViews()[0].ScreenName(), "Intro");
    // The device goes under dimension index 1.
    EXPECT_EQ(client.ScreenViews()[0].CustomDimensions(), (Dimensions{{1, "Cardboard"}}));
    EXPECT_EQ(client.ScreenViews()[1].ScreenName(), "Forest");
    EXPECT_TRUE(client.ScreenViews()[1].CustomDimensions().empty());
    EXPECT_EQ(log.Infos(),
              (Strings{"Analytics: screen view 'Intro' [1=Cardboard]", "Analytics: screen view 'Forest'"}));
}

TEST_F(AnalyticDispatcherTest, DeviceTextPerMode)
{
    const std::pair<CorvaleAppData::VRDevice, const char*> cases[] = {
        {CorvaleAppData::VRDevice::Unset, "Unset"},
        {CorvaleAppData::VRDevice::Cardboard, "Cardboard"},
        {CorvaleAppData::VRDevice::GearVR, "GearVR"},
        {CorvaleAppData::VRDevice::Video360, "Video360"}};
    for (const auto& [device, text] : cases)
    {
        data.SetDevice(device);
        EXPECT_EQ(Tarn::Corvale::Analytics::DeviceDimensionText(), text);
    }
    // The last device set was Video360, so this shows that the editor flag wins over the device.
    Engine::Application::SetEditor(true);
    EXPECT_EQ(Tarn::Corvale::Analytics::DeviceDimensionText(), "Editor");
    // The flag is shared by the whole process and would otherwise leak into later tests.
    Engine::Application::SetEditor(false);
}

TEST_F(AnalyticDispatcherTest, WithoutAClientNothingIsSentAndTheDimensionWaitsForTheFirstSentView)
{
    dispatcher.SetClient(nullptr);
    AnalyticDef tap;
    tap.SetName("Tap");
    // A view that is not sent does not use up the device dimension, so the next one that is sent
    // still carries it.
    dispatcher.LogScreen("Intro");
    dispatcher.LogEvent(&tap);
    EXPECT_EQ(
        log.Errors(),
        (Strings{
            "[Tarn.Corvale.Analytics.AnalyticDispatcher]: Google Analytics not specified. LogScreen Intro not sent.",
            "[Tarn.Corvale.Analytics.AnalyticDispatcher]: Google Analytics not specified. LogEvent Tap not sent."}));
    dispatcher.SetClient(&client);
    dispatcher.LogScreen("Forest");
    ASSERT_EQ(client.ScreenViews().size(), 1u);
    // The text is "Unset" because this test never sets a device.
    EXPECT_EQ(client.ScreenViews()[0].CustomDimensions(), (Dimensions{{1, "Unset"}}));
}

TEST_F(AnalyticDispatcherTest, AnEventReusesItsHitUntilAFieldChanges)
{
    AnalyticDef tap;
    tap.SetCategory("Gaze");
    tap.SetAction("Fire");
    tap.SetLabel("Door");
    tap.SetValue(3);
    // Keeps the address of the built hit, so that the check after two sends can tell reuse from an
    // equal copy.
    const Engine::EventHit* first = &tap.Builder();
    dispatcher.LogEvent(&tap);
    dispatcher.LogEvent(&tap);
    EXPECT_EQ(&tap.Builder(), first);
    ASSERT_EQ(client.Events().size(), 2u);
    EXPECT_EQ(client.Events()[1].ToString(), "event 'Gaze' 'Fire' 'Door' 3");
    // A changed field must reach the next hit, so the cached one may not be returned with its old
    // value of 3.
    tap.SetValue(4);
    EXPECT_EQ(tap.Builder().Value(), 4);
}

TEST_F(AnalyticDispatcherTest, TheRecordingClientKeepsTheLatestHitsAndCountsThemAll)
{
    // Ten more than the client keeps, so exactly the ten oldest must go.
    const std::size_t sent = Engine::RecordingAnalyticsClient::KeptHits + 10;
    for (std::size_t i = 0; i < sent; ++i)
    {
        client.SendScreenView(Engine::ScreenViewHit());
        // The index serves as the value and shows which events are left.
        client.SendEvent(Engine::EventHit().SetValue(static_cast<std::int64_t>(i)));
    }
    // The counts include hits that have been dropped, while the lists stop at KeptHits.
    EXPECT_EQ(client.ScreenViewCount(), sent);
    EXPECT_EQ(client.EventCount(), sent);
    ASSERT_EQ(client.Events().size(), Engine::RecordingAnalyticsClient::KeptHits);
    EXPECT_EQ(client.ScreenViews().size(), Engine::RecordingAnalyticsClient::KeptHits);
    // Values 0 to 9 are gone, so the oldest event kept has value 10.
    EXPECT_EQ(client.Events().front().Value(), 10);
    EXPECT_EQ(client.Events().back().Value(), static_cast<std::int64_t>(sent - 1));
}

} // namespace
