/*
 * Checks a timer that raises a hook after a given span of game time. The tests start waits, step
 * frames of fixed length and compare the frame number at which the hook ran with the one worked
 * out from the span. They also cover a wait that replaces a running one, waits chained from the
 * hook itself, and deactivation in the middle of a wait.
 */
#include "support/FrameTimes.h"
#include "support/SceneFixture.h"

#include "input/DiscreteSwitchTypes.h"
#include "input/InputTypes.h"
#include "input/WaitSwitch.h"
#include "platform/assets/SceneFile.h"
#include "platform/world/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;
using Tarn::Corvale::Input::WaitSwitch;

// Frames of 1/8 second sum exactly, so waits end on a known frame.

class WaitSwitchTest : public Testing::SceneFixture
{
protected:
    WaitSwitchTest()
    {
        Tarn::Corvale::Input::RegisterInputTypes();
        Tarn::Corvale::Input::RegisterDiscreteSwitchTypes();
    }

    WaitSwitch& MakeSwitch()
    {
        auto& made = Create("Timer").AddComponent<WaitSwitch>();
        // The frame number is logged so that a wait ending one frame early or late fails the test.
        made.OnEndWait().AddListener([this] { calls.Add("end at " + std::to_string(Engine::Time::FrameCount())); });
        Step(1, Testing::SwitchFrame);
        return made;
    }
    static std::string EndAt(long long frame) { return "end at " + std::to_string(frame); }
};

TEST_F(WaitSwitchTest, RaisesTheHookOnceTheGameTimeHasPassed)
{
    WaitSwitch& timer = MakeSwitch();
    const long long start = Engine::Time::FrameCount();
    timer.Wait(0.5f);
    EXPECT_TRUE(timer.IsWaiting());
    // Three frames make 0.375 s, short of the 0.5 s asked for; the fourth reaches it exactly.
    Step(3, Testing::SwitchFrame);
    EXPECT_TRUE(calls.Take().empty());
    Step(1, Testing::SwitchFrame);
    EXPECT_EQ(calls.Take(), (Strings{EndAt(start + 4)}));
    EXPECT_FALSE(timer.IsWaiting());

    // Scaled time: at half speed the same wait takes twice the frames.
    Engine::Time::SetTimeScale(0.5f);
    const long long slow = Engine::Time::FrameCount();
    timer.Wait(0.5f);
    // Each frame now adds 1/16 s of game time, so 0.5 s takes eight frames. The two extra frames
    // would show a hook raised twice.
    Step(10, Testing::SwitchFrame);
    EXPECT_EQ(calls.Take(), (Strings{EndAt(slow + 8)}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(WaitSwitchTest, ASecondWaitWarnsAndStartsAfresh)
{
    WaitSwitch& timer = MakeSwitch();
    timer.Wait(0.5f);
    Step(2, Testing::SwitchFrame);
    const long long again = Engine::Time::FrameCount();
    timer.Wait(0.25f);
    EXPECT_EQ(log.Warnings(), (Strings{"[Tarn.Corvale.Input.WaitSwitch]: WaitSwitch already waiting."}));
    // The first wait had two of its four frames left, and the new 0.25 s also takes two frames.
    // Had the first wait survived, it would appear as a second entry in the log.
    Step(6, Testing::SwitchFrame);
    EXPECT_EQ(calls.Take(), (Strings{EndAt(again + 2)})) << "once, for the new wait";
}

TEST_F(WaitSwitchTest, AListenerMayWaitAgainAndDeactivationEndsTheWaitQuietly)
{
    // The stored listener targets the switch's own id, so each end calls Wait(0.25) on the same
    // component.
    const Engine::Json document = Engine::Json::parse(
        R"({"objects": [{"name": "Timer", "components": [{"type": "Tarn.Corvale.Input.WaitSwitch", "id": 1,
            "fields": {"_onEndWait": [{"target": {"id": 1}, "method": "Wait", "argument": 0.25}]}}]}]})");
    Engine::Scene& scene = Engine::SceneFile::LoadDocument(world, document, "Timers", "timers.scene");
    auto& timer = *scene.GetRootObjects().front()->GetComponent<WaitSwitch>();
    int ends = 0;
    timer.OnEndWait().AddListener([&ends] { ++ends; });
    timer.Wait(0.25f);
    // Each wait takes two frames, so six frames give three ends and leave a fourth wait running.
    // The absence of a warning shows that a wait no longer counts as running when its hook is
    // raised.
    Step(6, Testing::SwitchFrame);
    EXPECT_EQ(ends, 3) << "each end starts the next wait";
    EXPECT_TRUE(timer.IsWaiting());
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();

    // Deactivation drops the running wait for good: it neither raises the hook nor resumes once
    // the object is active again.
    timer.GetSceneObject().SetActive(false);
    EXPECT_FALSE(timer.IsWaiting());
    timer.GetSceneObject().SetActive(true);
    Step(6, Testing::SwitchFrame);
    EXPECT_EQ(ends, 3);
}

} // namespace
