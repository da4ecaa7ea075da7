/*
 * Exercises the app root, its data object, the configuration check and the entity binder against a
 * small engine world. A root registers itself globally while it is being activated, so the order
 * in AddRoot decides what a test sees, and the fixture's log shows which roots were turned down.
 * Commands called on the data object act on scene objects, the headset and the world. The
 * stored-scene test runs the same parts from project files, then destroys the bound objects one by
 * one to show that a binder looks for its target again.
 */
#include "support/SceneFixture.h"

#include "app/AppConfigurationCheck.h"
#include "app/AppTypes.h"
#include "app/CorvaleApp.h"
#include "app/CorvaleAppData.h"
#include "entities/Binder.h"
#include "entities/CorvaleException.h"
#include "entities/EntityReference.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/serialization/Serialization.h"
#include "platform/world/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{

using Tarn::Corvale::CheckAppConfiguration;
using Tarn::Corvale::CorvaleApp;
using Tarn::Corvale::CorvaleAppData;
using Tarn::Corvale::Data::Tag;
using Tarn::Corvale::Data::Entities::Binder;
using Tarn::Corvale::Data::Entities::Entity;
using Tarn::Corvale::Data::Entities::EntityReference;
using VRDevice = CorvaleAppData::VRDevice;
using Strings = std::vector<std::string>;

class CorvaleAppTest : public Testing::SceneFixture
{
protected:
    CorvaleAppTest() { Tarn::Corvale::RegisterAppTypes(); }

    // A root on a new object; `data` is set before its created step runs.
    CorvaleApp& AddRoot(std::string name, CorvaleAppData* withData)
    {
        Engine::SceneObject& object = Create(std::move(name));
        // An inactive object holds back the component's created step. Added to an active object,
        // the root would start before SetData and report missing data, as `Bare` does in the first
        // test.
        object.SetActive(false);
        auto& app = object.AddComponent<CorvaleApp>();
        app.SetData(withData);
        object.SetActive(true);
        return app;
    }

    CorvaleAppData data;
};

TEST_F(CorvaleAppTest, OnlyTheFirstRootWithDataRegisters)
{
    CorvaleApp& bare = AddRoot("Bare", nullptr);
    EXPECT_EQ(CorvaleApp::App(), nullptr) << "the enabled step must not register a root without data";
    // The created and enabled steps have both run by now, yet the missing data is reported once.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("CorvaleApp has no data"), std::string::npos);
    EXPECT_EQ(log.Lines().back().Context, &bare);

    log.Clear();
    CorvaleApp& first = AddRoot("First", &data);
    CorvaleApp& second = AddRoot("Second", &data);
    EXPECT_EQ(CorvaleApp::App(), &first);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("CorvaleApp already started"), std::string::npos);

    // Once the registered root is gone, the next root that is enabled takes over.
    Engine::Destroy(first.GetSceneObject());
    Step();
    EXPECT_EQ(CorvaleApp::App(), nullptr);
    // `second` was already enabled when `first` went away, and registration is not retried by
    // itself. Switching it off and on runs its enabled step again.
    second.SetEnabled(false);
    second.SetEnabled(true);
    EXPECT_EQ(CorvaleApp::App(), &second);
    // The same switch on a root without data must not push out the registered one.
    bare.SetEnabled(false);
    bare.SetEnabled(true);
    EXPECT_EQ(CorvaleApp::App(), &second);
}

TEST_F(CorvaleAppTest, CountdownTextIsChosenByTheDeviceValue)
{
    struct Case
    {
        VRDevice device;
        Strings texts;
        const char* expected;
    };
    // The device's numeric value is the index into the texts: Unset takes entry 0 and GearVR entry
    // 2. Video360 has no entry in a list of three, and Cardboard none in an empty list, so both
    // give the fallback with the device's name. The value -1 matches no enumerator and is printed
    // as a number.
    const Case cases[] = {
        {VRDevice::GearVR, {"a", "b", "c"}, "c"},
        {VRDevice::Unset, {"a", "b", "c"}, "a"},
        {VRDevice::Video360, {"a", "b", "c"}, "<no text found for device Video360>"},
        {VRDevice::Cardboard, {}, "<no text found for device Cardboard>"},
        {static_cast<VRDevice>(-1), {"a"}, "<no text found for device -1>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        data.SetDevice(c.device);
        data.SetGiftShopCountdownText(c.texts);
        EXPECT_EQ(data.GiftShopCountdownText(), c.expected);
    }
}

TEST_F(CorvaleAppTest, DebugTogglesSwitchTheCanvasObjectUnlessVideo360)
{
    CorvaleApp& app = AddRoot("App", &data);
    Engine::SceneObject& headTrack = Create("HeadTrack");
    Engine::SceneObject& camera = Create("CameraProps");
    app.SetHeadTrackDebug(&headTrack.GetTransform());
    app.SetCameraPropertiesDebug(&camera.GetTransform());

    data.SetDevice(VRDevice::GearVR);
    data.ToggleHeadTrackDebug();
    data.ToggleCameraPropertiesDebug();
    EXPECT_FALSE(headTrack.ActiveSelf());
    EXPECT_FALSE(camera.ActiveSelf());
    data.ToggleHeadTrackDebug();
    EXPECT_TRUE(headTrack.ActiveSelf());

    // At this point the head track object is on and the camera object off. A toggle that still
    // worked would flip both, so the unequal states show that neither call had an effect.
    data.SetDevice(VRDevice::Video360);
    data.ToggleHeadTrackDebug();
    data.ToggleCameraPropertiesDebug();
    EXPECT_TRUE(headTrack.ActiveSelf());
    EXPECT_FALSE(camera.ActiveSelf());
}

TEST_F(CorvaleAppTest, ConfigurationCheckNamesWhatIsMissing)
{
    // value_or("") turns a check that found nothing wrong into an ordinary test failure instead of
    // an exception.
    EXPECT_NE(CheckAppConfiguration(world).value_or("").find("has no CorvaleApp"), std::string::npos);
    CorvaleApp& bare = AddRoot("Bare", nullptr);
    EXPECT_NE(CheckAppConfiguration(world).value_or("").find("no app configuration"), std::string::npos);
    Engine::DestroyImmediate(bare.GetSceneObject());
    AddRoot("App", &data);
    EXPECT_EQ(CheckAppConfiguration(world), std::nullopt);
}

// The stored scene: a root listed after the objects that play the entity "Hero", two of them, the
// second one (stored under the older field name) with a hat tagged "Red".
TEST_F(CorvaleAppTest, AStoredSceneWiresTheRootAndBindsEntitiesAcrossADestroy)
{
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "app-binding");
    ASSERT_NE(project, nullptr);
    Engine::Scene* scene = Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene");
    ASSERT_NE(scene, nullptr);
    // The streamed front() is evaluated only if the expectation fails, so it is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();

    CorvaleApp* app = CorvaleApp::App();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->Data(), nullptr);
    EXPECT_EQ(app->Data()->Device(), VRDevice::GearVR);
    EXPECT_EQ(app->Data()->GiftShopURL(), "https://example.org/shop");
    EXPECT_EQ(app->Data()->GiftShopCountdownText(), "c");
    ASSERT_NE(app->Sun(), nullptr);
    EXPECT_EQ(app->Sun()->Name(), "Sun");
    ASSERT_NE(app->MainCamera(), nullptr);
    EXPECT_EQ(app->MainCamera()->Name(), "Main Camera");
    EXPECT_EQ(app->Pool(), nullptr);
    EXPECT_EQ(CheckAppConfiguration(world), std::nullopt);

    auto* hero = dynamic_cast<Entity*>(project->Assets().LoadAtPath("Assets/Resources/Entities/Hero.asset"));
    auto* red = dynamic_cast<Tag*>(project->Assets().LoadAtPath("Assets/Resources/Tags/Red.asset"));
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(red, nullptr);
    // The positions depend on the order of the roots in the stored scene; the name and entity
    // checks below catch a reordered file.
    Engine::SceneObject* heroA = scene->GetRootObjects()[2];
    Engine::SceneObject* heroB = scene->GetRootObjects()[3];
    ASSERT_EQ(heroA->Name(), "Hero A");
    ASSERT_EQ(heroB->GetComponent<EntityReference>()->GetEntity(), hero);

    // Without a tag the binder targets the object that plays the entity; with one it targets the
    // tagged object belonging to it. Exists() looks through every reference to the entity,
    // Target() through the first, so for `tagged` they disagree while Hero A is still there.
    Binder binder(hero);
    Binder tagged(hero, red);
    EXPECT_EQ(&binder.Target(), heroA);
    EXPECT_TRUE(tagged.Exists()) << "the second reference carries the tag";
    EXPECT_THROW(tagged.Target(), Tarn::Corvale::CorvaleException) << "binding searches the first reference only";

    // With Hero A gone, Hero B's reference becomes the first. The binder made earlier has to drop
    // its old target and find the new one, and the tagged lookup now succeeds.
    Engine::Destroy(*heroA);
    Step();
    EXPECT_EQ(&binder.Target(), heroB);
    EXPECT_EQ(tagged.Target().Name(), "Hat");
    EXPECT_TRUE(tagged.Exists());

    Engine::Destroy(*heroB);
    Step();
    EXPECT_FALSE(binder.Exists());
    EXPECT_FALSE(tagged.Exists());
}

} // namespace

namespace
{
TEST_F(CorvaleAppTest, HeadsetCommandsReachTheEngine)
{
    Engine::Headset& headset = world.GetHeadset();
    ASSERT_TRUE(headset.StereoEnabled());
    data.ToggleVRMode();
    EXPECT_FALSE(headset.StereoEnabled());
    data.ToggleVRMode();
    EXPECT_TRUE(headset.StereoEnabled());
    // A count of 1 also shows that the two mode switches above did not recenter the headset.
    data.Recenter();
    EXPECT_EQ(headset.RecenterCount(), 1);

    data.Break();
    EXPECT_FALSE(world.PauseRequested()) << "Break does nothing unless enabled";
    Engine::ReadContext context("test", nullptr);
    // The flag is set through its reflected field, as loading stored data would do it. The string
    // has to match the registered field name.
    CorvaleAppData::StaticType().FindField("_break")->Read(data, Engine::Json(true), context);
    data.Break();
    EXPECT_TRUE(world.PauseRequested());
}
} // namespace
