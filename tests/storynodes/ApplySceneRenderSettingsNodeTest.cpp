/*
 * Plays an ApplySceneRenderSettingsNode and checks its three effects separately: the global render
 * settings, the sun light, and the screen view sent to analytics. The first tests run with every
 * service present, and the parameterised suite then leaves out one piece at a time, to show that
 * the others still happen and that the story moves on. Render settings are static and outlive a
 * single Play, so a test that plays twice resets them in between.
 */
#include "StateNodeFixture.h"

#include "entities/SceneRenderSettings.h"
#include "platform/render/RenderSettings.h"
#include "story/nodes/ApplySceneRenderSettingsNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Data::SceneRenderSettings;
using Tarn::Corvale::Vignette::Data::ApplySceneRenderSettingsNode;

namespace
{

class ApplySceneRenderSettingsNodeTest : public StateNodeFixture
{
protected:
    // Passing false leaves the node without settings, which gives the case where there is nothing
    // to apply.
    ApplySceneRenderSettingsNode& ApplyNode(const char* sceneGuid, bool withSettings = true)
    {
        auto& node = MakeNode<ApplySceneRenderSettingsNode>("Apply");
        node.SetScene(sceneGuid);
        if (withSettings)
            node.SetRenderSettings(LoadAsset<SceneRenderSettings>("Assets/Resources/Render/Dusk.asset"));
        return node;
    }
    // Reads three global values that the Dusk asset sets together; all of them must match for the
    // settings to count as applied.
    bool DuskApplied() const
    {
        return Engine::RenderSettings::GetAmbientMode() == Engine::AmbientMode::Flat && Engine::RenderSettings::Fog() &&
               Engine::RenderSettings::GetFogMode() == Engine::FogMode::Exponential;
    }
    Strings ScreenViews() const
    {
        Strings names;
        for (const Engine::ScreenViewHit& hit : analyticsClient->ScreenViews())
            names.push_back(hit.ScreenName());
        return names;
    }
};

TEST_F(ApplySceneRenderSettingsNodeTest, AppliesTheSettingsAndTheSunAndReportsTheScreen)
{
    Start();
    Play(ApplyNode(CaveGuid));

    EXPECT_TRUE(Arrived());
    EXPECT_TRUE(DuskApplied());
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.75f);
    EXPECT_EQ(sun->GetColor(), Engine::Color(1.0f, 0.5f, 0.25f, 1.0f));
    ASSERT_EQ(ScreenViews(), Strings{"Cave"});
    // The assertion above guarantees one entry for [0], and at() throws if dimension 1 was not
    // sent.
    EXPECT_EQ(analyticsClient->ScreenViews()[0].CustomDimensions().at(1), "GearVR");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ApplySceneRenderSettingsNodeTest, WithoutASceneTheSettingsAreAppliedAndNoScreenIsReported)
{
    Start();
    for (const char* guid : {"", UnknownGuid})
    {
        SCOPED_TRACE(guid);
        // Without this the values from the first pass would still be in place, and the second pass
        // would succeed without applying anything.
        Engine::RenderSettings::Reset();
        Play(ApplyNode(guid));
        EXPECT_TRUE(DuskApplied());
    }
    EXPECT_TRUE(ScreenViews().empty());
    // Only the unknown GUID is looked up (and reported by the lookup itself).
    EXPECT_EQ(log.Errors(), Strings{UnknownSceneError});
}

// One row of the suite below: what is left out, and the errors, settings and screen views expected
// as a result. The name also becomes the name of the test.
struct MissingPiece
{
    const char* name;
    StateNodeFixture::Services services;
    bool withSettings;
    Strings errors;
    bool applied;
    Strings screens;
};

class ApplySceneRenderSettingsMissing : public ApplySceneRenderSettingsNodeTest,
                                        public ::testing::WithParamInterface<MissingPiece>
{
};

TEST_P(ApplySceneRenderSettingsMissing, IsReportedAndTheRestIsStillDone)
{
    const MissingPiece& c = GetParam();
    Start(c.services);
    Play(ApplyNode(CaveGuid, c.withSettings));
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(log.Errors(), c.errors);
    EXPECT_EQ(DuskApplied(), c.applied);
    // The sun reaches 0.75 only if settings were applied and the sun service is present. Comparing
    // the two conditions also checks that it stays at another value in the remaining cases.
    EXPECT_EQ(sun->Intensity() == 0.75f, c.applied && c.services.sun);
    EXPECT_EQ(ScreenViews(), c.screens);
}

// Each row changes one thing and leaves the rest at its default. A missing sun is accepted
// silently, while missing settings or missing analytics give one error each; without settings the
// screen is still reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplySceneRenderSettingsMissing,
    ::testing::Values(
        MissingPiece{
            "NoSettings", {}, false, {NodeError("Apply (ID:1) has no SceneRenderSettings to apply.")}, false, {"Cave"}},
        MissingPiece{"NoSunIsNoError", {.sun = false}, true, {}, true, {"Cave"}},
        MissingPiece{"NoAnalytics",
                     {.analytics = false},
                     true,
                     {NodeError("No AnalyticDispatcher on the application; the screen 'Cave' is not reported.")},
                     true,
                     {}}),
    [](const ::testing::TestParamInfo<MissingPiece>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ApplySceneRenderSettingsNodeTest, SummaryNamesTheSettings)
{
    Start();
    EXPECT_EQ(ApplyNode(CaveGuid).ToViewString(), "Dusk");
    // Without settings the summary shows a placeholder, so a node that is not filled in can still
    // be displayed.
    EXPECT_EQ(ApplyNode(CaveGuid, false).ToViewString(), "<null>");
}

} // namespace
