#include "input/GazeSwitchTest.h"

#include "platform/ui/CanvasGroup.h"

#include <gmock/gmock.h>

#include <cmath>

namespace SwitchTests
{
namespace
{

using ::testing::ElementsAre;

class GazeSubSwitchTest : public SwitchFixture
{
protected:
    /// A sub-switch from the template, at `position` with no parent.
    GazeSubSwitch& Spawn(Engine::Vector3 position = {0, 0, 4})
    {
        return *pool->Spawn<GazeSubSwitch>(subSwitchTemplate, position, Engine::Quaternion::Identity());
    }
    static float Alpha(GazeSubSwitch& sub) { return sub.GetComponent<Engine::CanvasGroup>()->Alpha(); }
};

TEST_F(GazeSubSwitchTest, FadesInWhenLookedAtOrWhenAlwaysVisible)
{
    struct Case
    {
        const char* name;
        float fadeDuration;
        bool alwaysVisible;
        bool entered;
        std::vector<float> alphas; // after the enable (and enter), then after each of 4 frames
    };
    const Case cases[] = {
        {"looked at, no fade time", 0, false, true, {1, 1, 1, 1, 1}},
        {"looked at", 0.5f, false, true, {0.25f, 0.5f, 0.75f, 1, 1}},
        {"not looked at", 0.5f, false, false, {0, 0, 0, 0, 0}},
        {"always visible", 0.5f, true, false, {0.25f, 0.5f, 0.75f, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GazeSubSwitch& sub = Spawn();
        sub.SetFadeDuration(c.fadeDuration);
        sub.SetAlwaysVisible(c.alwaysVisible);
        // Twice, as a pooled instance is disabled and enabled again: each time starts transparent.
        for (int use = 0; use < 2; ++use)
        {
            SCOPED_TRACE(use);
            sub.SetEnabled(false);
            sub.SetEnabled(true);
            if (c.entered)
                sub.SetSelfEntered(true);
            std::vector<float> alphas{Alpha(sub)};
            for (int frame = 0; frame < 4; ++frame)
            {
                Frames(1);
                alphas.push_back(Alpha(sub));
            }
            EXPECT_EQ(alphas, c.alphas);
        }
        pool->Recycle(&sub.GetSceneObject());
    }
}

TEST_F(GazeSubSwitchTest, SelfEnteredDrivesItsGazeSwitch)
{
    GazeSubSwitch& sub = Spawn();
    GazeSwitch* gazeSwitch = sub.GetGazeSwitch();
    EXPECT_EQ(gazeSwitch->UIInstance(), sub.UI()) << "its own indicator is handed to its gaze switch";
    Frames(1);
    sub.OnPointerEnter(nullptr);
    EXPECT_TRUE(gazeSwitch->Entered());
    Frames(2);
    EXPECT_FLOAT_EQ(sub.UI()->Ring()->FillAmount(), 0.375f);
    sub.OnPointerExit(nullptr);
    EXPECT_FALSE(gazeSwitch->Entered());

    sub.SetEnabled(false);
    EXPECT_FALSE(sub.SelfEntered());
}

TEST_F(GazeSubSwitchTest, KeepsItsApparentSizeAsItMoves)
{
    // Optimal scale 0.5 at distance 2; the camera sits at the origin.
    GazeSubSwitch& sub = Spawn({0, 0, 4});
    Frames(1);
    EXPECT_EQ(sub.GetTransform().LocalScale(), Engine::Vector3(1, 1, 1));

    sub.GetTransform().SetPosition({0, 0.1f, 4}); // 0.01 squared: below the threshold
    Frames(1);
    EXPECT_EQ(sub.GetTransform().LocalScale(), Engine::Vector3(1, 1, 1));
    sub.GetTransform().SetPosition({0, 0, 6});
    Frames(1);
    EXPECT_EQ(sub.GetTransform().LocalScale(), Engine::Vector3(1.5f, 1.5f, 1.5f));

    sub.SetBypassCameraSetup(true);
    sub.GetTransform().SetPosition({0, 0, 8});
    Frames(1);
    EXPECT_EQ(sub.GetTransform().LocalScale(), Engine::Vector3(1.5f, 1.5f, 1.5f)) << "no scaling while bypassed";
    sub.SetBypassCameraSetup(false);
    EXPECT_EQ(sub.GetTransform().LocalScale(), Engine::Vector3(2, 2, 2)) << "at once when the bypass ends";

    // Under a parent scaled by 4 the local scale is a quarter, so the world size stays the same.
    Engine::SceneObject& parent = Create("Scaled");
    parent.GetTransform().SetLocalScale({4, 4, 4});
    sub.GetTransform().SetParent(&parent.GetTransform(), true);
    sub.GetTransform().SetPosition({0, 0, 2});
    Frames(1);
    EXPECT_EQ(sub.GetTransform().LocalScale(), Engine::Vector3(0.125f, 0.125f, 0.125f));
    EXPECT_EQ(sub.GetTransform().LossyScale(), Engine::Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(GazeSubSwitchTest, PulsesEveryFourSecondsForAboutAQuarterSecond)
{
    constexpr double frame = 1.0 / 60.0;
    GazeSubSwitch& sub = Spawn();
    Engine::Transform& indicator = sub.UI()->GetTransform();
    const double enabledAt = Engine::Time::GameTimeAsDouble();

    std::vector<double> starts;
    std::vector<double> durations;
    float largest = 0;
    bool pulsing = false;
    double startedAt = 0;
    for (int i = 0; i < 9 * 60; ++i)
    {
        Step(1, frame);
        const float scale = indicator.LocalScale().x;
        largest = std::max(largest, scale);
        const bool grown = scale > 2.0f * 1.001f;
        const double now = Engine::Time::GameTimeAsDouble() - enabledAt;
        if (grown && !pulsing)
        {
            startedAt = now;
            starts.push_back(now);
        }
        if (!grown && pulsing)
            durations.push_back(now - startedAt);
        pulsing = grown;
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[0], 4.0, 1.5 * frame);
    ASSERT_EQ(durations.size(), 2u);
    for (double duration : durations)
        EXPECT_NEAR(duration, 0.25, 2 * frame);
    EXPECT_NEAR(starts[1] - starts[0], 4.0 + durations[0], 2 * frame) << "the next pulse waits 4 seconds again";
    EXPECT_LE(largest, 2.0f * (1.1f + 0.8f * static_cast<float>(frame)) + 1e-5f);
    EXPECT_GE(largest, 2.0f * 1.1f - 1e-5f);

    sub.SetBypassCameraSetup(true);
    Step(5 * 60, frame);
    EXPECT_EQ(indicator.LocalScale(), Engine::Vector3(2, 2, 2)) << "no pulse while bypassed";
}

} // namespace
} // namespace SwitchTests
