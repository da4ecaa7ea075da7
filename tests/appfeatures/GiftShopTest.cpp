/*
 * Walks a GiftShop component through its fade and countdown for three device settings and checks
 * the panel, the ring, the log and the addresses opened. Make builds the scene and returns the
 * component; a test then calls GoToGiftShop and lets StepSeconds move time on. The application
 * service's list of opened addresses outlives a single test, so the fixture resets it before and
 * after each one.
 */
#include "app/features/GiftShop.h"

#include "app/features/AppFeatureTypes.h"
#include "support/SceneFixture.h"

#include "app/CorvaleApp.h"
#include "core/NotifyManager.h"
#include "platform/services/Application.h"
#include "platform/ui/Image.h"

using Device = Tarn::Corvale::CorvaleAppData::VRDevice;
using Strings = std::vector<std::string>;
using Tarn::Corvale::GiftShop;

namespace GiftShopTests
{

class GiftShopTest : public Testing::SceneFixture
{
protected:
    static constexpr const char* Url = "https://shop.example.com/";

    void SetUp() override
    {
        Tarn::Corvale::RegisterAppFeatureTypes();
        Tarn::Core::NotifyManager::ResetForTests();
        Engine::Application::ResetForTests();
    }
    void TearDown() override { Engine::Application::ResetForTests(); }

    // An application root whose configuration has the address, a camera and an exit with a 1 s fade
    // and a 5 s countdown, stepped to its first frame.
    GiftShop& Make(Device device, std::string url = Url)
    {
        data.SetDevice(device);
        data.SetGiftShopURL(std::move(url));
        // The Cardboard test expects the second of these texts.
        data.SetGiftShopCountdownText({"unset", "phone", "headset", "video"});
        Engine::SceneObject& root = Create("App");
        // The root stays inactive until the data and the camera are set, so the application never
        // starts without them.
        root.SetActive(false);
        auto& app = root.AddComponent<Tarn::Corvale::CorvaleApp>();
        app.SetData(&data);
        app.SetMainCamera(&camera.GetTransform());
        root.SetActive(true);

        Engine::SceneObject& ring = Create("Ring", &panel.GetTransform());
        ringUI.SetRing(&ring.AddComponent<Engine::Image>());
        auto& shop = Create("Shop").AddComponent<GiftShop>();
        shop.Wire(&group, &ringUI, &text, nullptr);
        // The waits in the tests follow from these numbers: the visit ends 1 + 5 = 6 s after
        // GoToGiftShop, so stepping 7 s outlasts it.
        shop.SetTiming(1, 5);
        Step();
        return shop;
    }
    float Ring() const { return ringUI.Ring()->FillAmount(); }

    Tarn::Corvale::CorvaleAppData data;
    Engine::SceneObject& camera = Create("Camera");
    Engine::SceneObject& panel = Create("Panel");
    // Members are initialised in the order they are declared, so panel has to stand above the
    // components that are added to it.
    Engine::CanvasGroup& group = panel.AddComponent<Engine::CanvasGroup>();
    Engine::Text& text = panel.AddComponent<Engine::Text>();
    Tarn::Corvale::UI::GazeSwitchUI& ringUI =
        Create("Countdown", &panel.GetTransform()).AddComponent<Tarn::Corvale::UI::GazeSwitchUI>();
};

TEST_F(GiftShopTest, ThePhoneViewerCountsDownThenOpensTheAddressOnce)
{
    GiftShop& shop = Make(Device::Cardboard);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(text.GetText(), "phone");
    // Starting from 0 makes the later check for an alpha of 1 prove that the fade ran.
    group.SetAlpha(0);

    shop.GoToGiftShop();
    // A second call during a visit must change nothing: the address and the log line are each
    // expected once below.
    shop.GoToGiftShop();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(panel.GetTransform().Parent(), &camera.GetTransform()) << "the panel moves with the head";
    StepSeconds(1.05);
    EXPECT_EQ(group.Alpha(), 1.0f);
    // Now 3.55 s have passed, 2.55 s of them in the countdown: 2.55 / 5 = 0.51, within the
    // tolerance around one half.
    StepSeconds(2.5);
    EXPECT_NEAR(Ring(), 0.5f, 0.03f);
    EXPECT_TRUE(Engine::Application::OpenedURLs().empty());
    // This brings the total to 6.15 s, just past the end at 6 s.
    StepSeconds(2.6);
    EXPECT_EQ(Ring(), 1.0f) << "the ring ends full";
    EXPECT_EQ(Engine::Application::OpenedURLs(), Strings{Url});
    EXPECT_EQ(log.Warnings(),
              Strings{"[Tarn.Corvale.GiftShop]: AsyncGoToGiftShop Cardboard URL: https://shop.example.com/"});

    world.Quit();
    Step();
    EXPECT_EQ(log.Warnings().back(),
              "[Tarn.Corvale.GiftShop]: OnAppQuit Heading: False URL: https://shop.example.com/");
    EXPECT_EQ(Engine::Application::OpenedURLs().size(), 1u) << "quitting later opens nothing";
}

TEST_F(GiftShopTest, TheHeadsetQuitsAndOpensTheAddressAsItQuits)
{
    GiftShop& shop = Make(Device::GearVR);
    shop.GoToGiftShop();
    StepSeconds(7);
    // Here the component itself asks for the quit, and the address opens from the quit handler, as
    // the order of the two log lines shows.
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_EQ(log.Warnings(),
              (Strings{"[Tarn.Corvale.GiftShop]: AsyncGoToGiftShop GearVR Quitting",
                       "[Tarn.Corvale.GiftShop]: OnAppQuit Heading: True URL: https://shop.example.com/"}));
    EXPECT_EQ(Engine::Application::OpenedURLs(), Strings{Url});
}

TEST_F(GiftShopTest, OtherModesKeepTheFullRingAndOnlyWebAddressesOpen)
{
    GiftShop& shop = Make(Device::Video360);
    shop.GoToGiftShop();
    StepSeconds(7);
    EXPECT_EQ(Ring(), 1.0f);
    EXPECT_TRUE(log.Warnings().empty());

    // An address that is not http or https is refused by the application's service.
    EXPECT_FALSE(Engine::Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Engine::Application::OpenURL("javascript:alert(1)"));
    EXPECT_TRUE(Engine::Application::OpenURL("HTTP://shop.example.com"));
    // The list holds just the address opened by hand, spelled as it was given, which also shows
    // that the visit above opened nothing.
    EXPECT_EQ(Engine::Application::OpenedURLs(), Strings{"HTTP://shop.example.com"});
    EXPECT_EQ(log.Warnings().size(), 2u);
}

} // namespace GiftShopTests
