#include "support/FrameTimes.h"
#include "support/SceneFixture.h"

#include "input/DiscreteSwitchTypes.h"
#include "input/InputTypes.h"
#include "input/SmoothSwitch.h"
#include "platform/assets/SceneFile.h"
#include "platform/math/Mathf.h"
#include "platform/world/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace
{

using Tarn::Corvale::Input::SmoothSwitch;

struct Spring
{
    float smoothTime;
    float maxVelocity;
};
constexpr Spring Approaching{0.25f, 100};
constexpr Spring Leaving{1, 0.2f};

class SmoothSwitchTest : public Testing::SceneFixture
{
protected:
    SmoothSwitchTest()
    {
        Tarn::Corvale::Input::RegisterInputTypes();
        Tarn::Corvale::Input::RegisterDiscreteSwitchTypes();
    }

    /// A switch centred on 0.5 that approaches the centre fast and leaves it slowly, recording every
    /// reported value; its first frame has run.
    SmoothSwitch& MakeSwitch()
    {
        auto& made = Create("Glide").AddComponent<SmoothSwitch>();
        made.Reset();
        made.SetApproachingCenterSmoothTime(Approaching.smoothTime);
        made.SetApproachingCenterMaxVelocity(Approaching.maxVelocity);
        made.SetLeavingCenterSmoothTime(Leaving.smoothTime);
        made.SetLeavingCenterMaxVelocity(Leaving.maxVelocity);
        made.SwitchProgress().AddListener([this](float value) { reported.push_back(value); });
        Step(1, Testing::SwitchFrame);
        return made;
    }

    /// The values of spring steps from `from` to `to` starting with `velocity`, one per frame, with the
    /// springs given per step.
    static std::vector<float> Expected(float from, float to, float velocity, const std::vector<Spring>& springs)
    {
        std::vector<float> values;
        for (const Spring& spring : springs)
        {
            from = Engine::Mathf::SmoothDamp(from, to, velocity, spring.smoothTime, spring.maxVelocity,
                                             static_cast<float>(Testing::SwitchFrame));
            values.push_back(from);
        }
        return values;
    }

    std::vector<float> reported;
};

TEST_F(SmoothSwitchTest, StartsAtTheCentreAndLoads)
{
    const Engine::Json document = Engine::Json::parse(R"({"objects": [{"name": "Glide", "components": [
        {"type": "Tarn.Corvale.Input.SmoothSwitch", "fields": {"_smoothCenter": 0.25,
         "_approachingCenterSmoothTime": 1, "_approachingCenterMaxVelocity": 2, "_leavingCenterSmoothTime": 3,
         "_leavingCenterMaxVelocity": 4, "_closeEnoughMovement": 0.01, "_switchProgress": []}}]}]})");
    Engine::Scene& scene = Engine::SceneFile::LoadDocument(world, document, "Glides", "glides.scene");
    ASSERT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    auto& glide = *scene.GetRootObjects().front()->GetComponent<SmoothSwitch>();
    EXPECT_FLOAT_EQ(glide.ApproachingCenterSmoothTime(), 1);
    EXPECT_FLOAT_EQ(glide.ApproachingCenterMaxVelocity(), 2);
    EXPECT_FLOAT_EQ(glide.LeavingCenterSmoothTime(), 3);
    EXPECT_FLOAT_EQ(glide.LeavingCenterMaxVelocity(), 4);
    EXPECT_FLOAT_EQ(glide.CloseEnoughMovement(), 0.01f);
    Step();
    EXPECT_FLOAT_EQ(glide.Current(), 0.25f);
    EXPECT_FLOAT_EQ(glide.Target(), 0.25f);
    EXPECT_FALSE(glide.IsMoving());

    glide.Reset();
    EXPECT_FLOAT_EQ(glide.SmoothCenter(), 0.5f);
    EXPECT_FLOAT_EQ(glide.ApproachingCenterSmoothTime(), 0.5f);
    EXPECT_FLOAT_EQ(glide.ApproachingCenterMaxVelocity(), 9);
    EXPECT_FLOAT_EQ(glide.LeavingCenterSmoothTime(), 3);
    EXPECT_FLOAT_EQ(glide.LeavingCenterMaxVelocity(), 3);
    EXPECT_EQ(glide.CloseEnoughMovement(), Engine::Mathf::Epsilon);
}

// From the centre the first step counts as approaching (the value still equals the centre); every later
// step leaves it. Back towards the centre every step approaches.
TEST_F(SmoothSwitchTest, UsesTheApproachingSpringTowardsTheCentreAndTheLeavingOneAway)
{
    SmoothSwitch& glide = MakeSwitch();
    glide.SetTarget(1);
    EXPECT_EQ(reported.size(), 1u) << "the first step runs inside the write";
    Step(4, Testing::SwitchFrame);
    EXPECT_EQ(reported, Expected(0.5f, 1, 0, {Approaching, Leaving, Leaving, Leaving, Leaving}));
    EXPECT_TRUE(glide.IsMoving());

    // The way back starts with the velocity of the way out.
    reported.clear();
    const float from = glide.Current();
    const float velocity = glide.Velocity();
    glide.SetTarget(0.5f);
    Step(2, Testing::SwitchFrame);
    EXPECT_EQ(reported, Expected(from, 0.5f, velocity, {Approaching, Approaching, Approaching}));
}

TEST_F(SmoothSwitchTest, LandsOnTheTargetOnceCloseEnoughAndStops)
{
    SmoothSwitch& glide = MakeSwitch();
    glide.SetCloseEnoughMovement(0.01f);
    glide.SetTarget(0.25f);
    Step(40, Testing::SwitchFrame);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 0.25f);
    EXPECT_EQ(glide.Current(), 0.25f);
    EXPECT_EQ(glide.Velocity(), 0);
    EXPECT_FALSE(glide.IsMoving());
    const std::size_t count = reported.size();
    Step(3, Testing::SwitchFrame);
    EXPECT_EQ(reported.size(), count);

    // An approximately equal target changes nothing.
    glide.SetTarget(0.25f + 1e-9f);
    Step(2, Testing::SwitchFrame);
    EXPECT_EQ(reported.size(), count);
}

TEST_F(SmoothSwitchTest, AListenerOfTheLandingMayStartTheNextMovement)
{
    SmoothSwitch& glide = MakeSwitch();
    glide.SetCloseEnoughMovement(0.01f);
    // The value reaches 1 in a spring step that lands on it, and is reported once more as the
    // movement ends; the second report starts the way back.
    int ones = 0;
    glide.SwitchProgress().AddListener(
        [&](float value)
        {
            if (value == 1 && ++ones == 2)
                glide.SetTarget(0.5f);
        });
    glide.SetTarget(1);
    Step(200, Testing::SwitchFrame);
    EXPECT_EQ(ones, 2);
    EXPECT_EQ(glide.Current(), 0.5f) << "the movement started from the landing report ran to its end";
    EXPECT_FALSE(glide.IsMoving());
}

TEST_F(SmoothSwitchTest, ATargetSetWhileInactiveIsReachedOnceActive)
{
    SmoothSwitch& glide = MakeSwitch();
    glide.SetCloseEnoughMovement(0.01f);
    glide.GetSceneObject().SetActive(false);
    glide.SetTarget(0.4f);
    Step(3, Testing::SwitchFrame);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    glide.GetSceneObject().SetActive(true);
    Step(40, Testing::SwitchFrame);
    EXPECT_EQ(glide.Current(), 0.4f);
}

} // namespace
