/*
 * Loads a stored settings asset and checks that its values reach the global render settings and a
 * sun light, and can be read back from both. RenderSettings is static state shared by the whole
 * process, so it is reset before and after each test. Ambient, fog and skybox values go through
 * WriteToRenderSettings and CopyFromActiveScene, while the sun has its own path through WriteToSun
 * and DirectionalLightData.
 */
#include "support/SceneFixture.h"

#include "entities/EntityTypes.h"
#include "entities/SceneRenderSettings.h"
#include "entities/Tag.h"
#include "platform/assets/Project.h"
#include "platform/assets/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

using Engine::Color;
using Engine::RenderSettings;
using Engine::Vector3;
using Tarn::Corvale::Data::SceneRenderSettings;

namespace
{

class SceneRenderSettingsTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        // Types come first, then the project, then the asset: the load needs the project open and
        // the asset's type known. A failed ASSERT here keeps the test body from running.
        Tarn::Corvale::Data::RegisterEntityTypes();
        RenderSettings::Reset();
        project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "index-app");
        ASSERT_NE(project, nullptr);
        night = Engine::Resources::Load<SceneRenderSettings>("Render/Night");
        ASSERT_NE(night, nullptr);
    }
    void TearDown() override { RenderSettings::Reset(); }

    // Shared by the direct write and the round trip, so both are held to the same stored values.
    static void ExpectNightValues()
    {
        EXPECT_EQ(RenderSettings::Skybox()->Name(), "Red");
        EXPECT_EQ(RenderSettings::GetAmbientMode(), Engine::AmbientMode::Trilight);
        EXPECT_EQ(RenderSettings::AmbientLight(), Color(0.1f, 0.2f, 0.3f, 1));
        EXPECT_EQ(RenderSettings::AmbientSkyColor(), Color(0.4f, 0.5f, 0.6f, 1));
        EXPECT_EQ(RenderSettings::AmbientEquatorColor(), Color(0.7f, 0.8f, 0.9f, 1));
        EXPECT_EQ(RenderSettings::AmbientGroundColor(), Color(0.01f, 0.02f, 0.03f, 1));
        EXPECT_EQ(RenderSettings::AmbientIntensity(), 0.75f);
        EXPECT_TRUE(RenderSettings::Fog());
        EXPECT_EQ(RenderSettings::FogColor(), Color(0.2f, 0.2f, 0.25f, 1));
        EXPECT_EQ(RenderSettings::GetFogMode(), Engine::FogMode::Linear);
        EXPECT_EQ(RenderSettings::FogStartDistance(), 5.0f);
        EXPECT_EQ(RenderSettings::FogEndDistance(), 80.0f);
        EXPECT_EQ(RenderSettings::FogDensity(), 0.05f);
    }

    // Kept open for the whole test; night is a plain pointer and keeps nothing alive.
    std::unique_ptr<Engine::Project> project;
    SceneRenderSettings* night = nullptr;
};

TEST_F(SceneRenderSettingsTest, WritingAppliesEveryValueAndRecomputesTheEnvironment)
{
    EXPECT_TRUE(log.Warnings().empty());
    night->WriteToRenderSettings();
    ExpectNightValues();
    EXPECT_EQ(RenderSettings::EnvironmentRecomputeCount(), 1);
}

TEST_F(SceneRenderSettingsTest, WritingWithoutProbesKeepsTheInstalledOnes)
{
    Engine::LightProbes installed;
    RenderSettings::InstallLightProbes(installed);
    night->WriteToRenderSettings();
    EXPECT_EQ(RenderSettings::InstalledLightProbes().Get(), &installed);

    Engine::LightProbes own;
    night->SetProbes(own);
    night->WriteToRenderSettings();
    EXPECT_EQ(RenderSettings::InstalledLightProbes().Get(), &own);
    // Two writes make two recomputes; installing probes does not add to the count.
    EXPECT_EQ(RenderSettings::EnvironmentRecomputeCount(), 2);
}

TEST_F(SceneRenderSettingsTest, CopyFromTheActiveSceneRoundTripsAndLeavesTheSunAlone)
{
    night->WriteToRenderSettings();
    Engine::LightProbes probes;
    RenderSettings::InstallLightProbes(probes);

    SceneRenderSettings copy;
    copy.CopyFromActiveScene();
    EXPECT_EQ(copy.Probes().Get(), &probes);
    // The stored sun has intensity 1.5, so 0 shows that copying leaves the copy's sun at its
    // default.
    EXPECT_EQ(copy.Sun().Intensity, 0.0f);

    // Wipes the values written from night, so that those checked next can only come from the copy.
    RenderSettings::Reset();
    copy.WriteToRenderSettings();
    ExpectNightValues();
    EXPECT_EQ(RenderSettings::InstalledLightProbes().Get(), &probes);
}

TEST_F(SceneRenderSettingsTest, TheSunTakesTheStoredDirectionIntensityAndColourAndReadsBack)
{
    auto& sun = Create("Sun").AddComponent<Engine::Light>();
    sun.SetType(Engine::LightType::Directional);
    night->WriteToSun(sun);
    // The rotation is compared by angle, since rounding, or a quaternion of opposite sign, can
    // make equal rotations differ in their components.
    EXPECT_LT(Engine::Quaternion::Angle(sun.GetTransform().Rotation(), Engine::Quaternion::Euler(30, 90, 0)), 1e-3f);
    EXPECT_EQ(sun.Intensity(), 1.5f);
    EXPECT_EQ(sun.GetColor(), Color(1, 0.9f, 0.8f, 1));

    const SceneRenderSettings::DirectionalLightData read(sun);
    // Direction holds Euler angles in degrees. They come back through a quaternion, so they need a
    // tolerance, while intensity and colour must match exactly.
    EXPECT_NEAR(read.Direction.x, 30, 1e-3);
    EXPECT_NEAR(read.Direction.y, 90, 1e-3);
    EXPECT_NEAR(read.Direction.z, 0, 1e-3);
    EXPECT_EQ(read.Intensity, 1.5f);
    EXPECT_EQ(read.Color, sun.GetColor());
}

} // namespace
