/*
 * Drives a screen-fade clip through a real player, sequence graph and fade controller, and checks
 * what the controller shows at chosen times. A test makes the controller and an application root
 * that points to it, links a fade clip after a track, plays the graph and steps the clock. The
 * clip finds the controller through that root, so the root has to exist before the clip starts.
 * The call log holds just the completion events here, since the player's own hooks are not
 * recorded.
 */
#include "ClipTestSupport.h"
#include "SequencerFixture.h"
#include "support/FrameTimes.h"

#include "app/CorvaleApp.h"
#include "app/CorvaleAppData.h"
#include "platform/core/Format.h"
#include "platform/render/Shader.h"
#include "presentation/ScreenFadeController.h"
#include "sequencer/ClipTypes.h"
#include "sequencer/ScreenFadeNode.h"
#include "sequencer/ScreenFadePlayable.h"
#include "sequencer/WaitNode.h"

#include <gtest/gtest.h>

using namespace SequencerTests;
using Tarn::Corvale::CorvaleApp;
using Tarn::Corvale::CorvaleAppData;
using Tarn::Corvale::GFX::ScreenFadeController;
using Tarn::Corvale::Sequencer::ScreenFadePlayable;
using Tarn::Corvale::Sequencer::Data::ScreenFadeNode;
using Strings = std::vector<std::string>;

namespace
{

// Supplies the player, app data and shader that the helpers below hand out by address.
class ScreenFadeNodeTest : public SequencerFixture
{
protected:
    // The base fixture has already registered the basic sequencer types; the clip types come on
    // top of them.
    ScreenFadeNodeTest() : player(MakePlayer()), shader("Hidden/Fade", {})
    {
        Tarn::Corvale::Sequencer::RegisterClipTypes();
    }

    // An application root whose screen-fade controller is `controller` (none when null).
    void MakeRoot(ScreenFadeController* controller)
    {
        Engine::SceneObject& object = Create("App");
        // The object stays inactive until data and controller are set, so the app is activated
        // fully configured.
        object.SetActive(false);
        auto& app = object.AddComponent<CorvaleApp>();
        app.SetData(&data);
        if (controller != nullptr)
            ReadFields(app, {{"_screenFadeController", {{"id", 0}}}}, {controller});
        object.SetActive(true);
    }
    // The completion listener is attached here, before a test can add its own, so the log counts
    // completions of the whole test.
    ScreenFadeController& MakeController()
    {
        auto& controller = Create("Fader").AddComponent<ScreenFadeController>();
        controller.OnFadeComplete.AddListener([this] { calls.Add("complete"); });
        return controller;
    }
    // Links the clip as the sole child of `after`. The linear curve makes the expected value equal
    // to the progress: one second into a two-second fade gives 0.5.
    ScreenFadeNode& AddFade(Tarn::Plotweaver::VignetteData::VignetteNode& after, float start, float duration,
                            bool persist = true)
    {
        auto& node = Link<ScreenFadeNode>(after, "Fade");
        node.SetStartTime(start);
        node.SetDuration(duration);
        node.SetCurve(Engine::AnimationCurve::Linear(0, 0, 1, 1));
        Tarn::Corvale::GFX::ScreenFadeInstruction instruction;
        instruction.shader = &shader;
        instruction.blend = 0.5f;
        node.SetFadeInstruction(instruction);
        node.persist = persist;
        return node;
    }

    SequencePlayer& player;
    CorvaleAppData data;
    Engine::Shader shader;
};

TEST_F(ScreenFadeNodeTest, AuthoredFieldsLoad)
{
    // The id 0 in the authored data refers to the one object passed in the list at the end, which
    // is why the loaded shader must be that same address.
    ScreenFadeNode node;
    ReadFields(node,
               {{"_duration", 2},
                {"_startTime", 0.5},
                {"_startTimeUse", "RelativeToPrevious"},
                {"_curve", {{"keys", {{0, 0, 0, 0}, {1, 1, 0, 0}}}}},
                {"_fadeInstruction", {{"shader", {{"id", 0}}}, {"blend", 0.25}}},
                {"persist", false}},
               {&shader});
    EXPECT_EQ(node.Duration(), 2.0f);
    EXPECT_EQ(node.StartTime(), 0.5f);
    EXPECT_EQ(node.StartTimeUse(), TimeUse::RelativeToPrevious);
    EXPECT_EQ(node.Curve().keys.size(), 2u);
    EXPECT_EQ(node.FadeInstruction().shader.Get(), &shader);
    EXPECT_EQ(node.FadeInstruction().blend, 0.25f);
    EXPECT_FALSE(node.persist);
    // Checked on a fresh node, because the loaded one had its default overwritten with false.
    EXPECT_TRUE(ScreenFadeNode().persist) << "a new clip keeps its effect";
    EXPECT_EQ(log.Errors(), Strings{});
}

TEST_F(ScreenFadeNodeTest, TheClipPushesOnceStreamsItsCurveAndCompletesWithPersist)
{
    // Frames last 1/16 s, so 16 steps reach time 1 exactly. The clip covers 1 to 3 s.
    ScreenFadeController& controller = MakeController();
    MakeRoot(&controller);
    SequenceGraph& graph = NewSequence();
    AddFade(AddTrack(graph), 1, 2);
    player.Play(&graph);
    EXPECT_EQ(controller.CurrentPlayable(), nullptr) << "nothing is pushed before the clip's start";
    Step(16, Testing::SequencerFrame); // time 1: the start
    ASSERT_NE(controller.CurrentPlayable(), nullptr);
    // The pointer is kept to show further down that the same playable is still current halfway,
    // not a second one.
    auto* fade = dynamic_cast<ScreenFadePlayable*>(controller.CurrentPlayable());
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(controller.CurrentInstruction(), nullptr);
    EXPECT_EQ(controller.CurrentInstruction()->blend, 0.5f);
    EXPECT_FALSE(fade->IsFadeFinished());
    Step(16, Testing::SequencerFrame); // time 2: halfway
    EXPECT_FLOAT_EQ(controller.CurrentValue(), 0.5f);
    EXPECT_EQ(controller.CurrentPlayable(), fade) << "the instruction is pushed once per pass";
    // 33 steps after the start the time is 3.0625, beyond the end at 3. The curve must be sampled
    // at its end, not beyond it, for the value to be exactly 1.
    Step(17, Testing::SequencerFrame); // past the end: the last value is the curve's end
    EXPECT_EQ(controller.CurrentValue(), 1.0f);
    EXPECT_EQ(calls.Take(), Strings{"complete"});
    EXPECT_EQ(controller.CurrentPlayable(), nullptr);
    // Completion drops the playable, while the instruction stays because AddFade left persist at
    // true.
    EXPECT_NE(controller.CurrentInstruction(), nullptr) << "a persisting fade keeps its image";
    EXPECT_FALSE(player.IsRunning());
}

TEST_F(ScreenFadeNodeTest, ALoopingSequenceFadesOnEveryPassAndAZeroLongFadeSendsTheCurvesEnd)
{
    // One pass lasts 1.5 s: the fade sits at 0.5, and the wait from 1 to 1.5 keeps the sequence
    // open after it.
    ScreenFadeController& controller = MakeController();
    MakeRoot(&controller);
    SequenceGraph& graph = NewSequence();
    ScreenFadeNode& node = AddFade(AddTrack(graph), 0.5f, 0, false);
    auto& rest = Link<Tarn::Corvale::Sequencer::Data::WaitNode>(node, "Rest");
    rest.SetStartTime(1);
    rest.SetDuration(0.5f);
    std::vector<float> valuesAtCompletion;
    // Reads the value inside the event, since a look after stepping would see just the last pass.
    controller.OnFadeComplete.AddListener([&] { valuesAtCompletion.push_back(controller.CurrentValue()); });
    player.Play(&graph, true);
    Step(8, Testing::SequencerFrame); // at the start: pushed, not yet past it
    ASSERT_NE(controller.CurrentPlayable(), nullptr);
    EXPECT_EQ(controller.CurrentValue(), 1.0f) << "a zero-long fade is at its end at once";
    // Time runs on to 4.5 s. The fades start at 0.5, 2 and 3.5 s, and a fourth would start at 5 s,
    // so three completions are due.
    StepSeconds(4, Testing::SequencerFrame); // two more passes
    EXPECT_EQ(calls.Take(), (Strings{"complete", "complete", "complete"})) << "each pass pushes and completes";
    EXPECT_EQ(valuesAtCompletion, (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(controller.CurrentInstruction(), nullptr) << "without persist the effect goes off";
}

TEST_F(ScreenFadeNodeTest, WithoutAControllerTheClipLogsAndFinishes)
{
    // Both ways of lacking a controller must give the same result. The case without a root runs
    // first, as the root made in the second case stays in the world.
    for (bool withRoot : {false, true})
    {
        SCOPED_TRACE(withRoot ? "a root without a controller" : "no application root");
        if (withRoot)
            MakeRoot(nullptr);
        // Node ids go on counting between the cases (the clip is 3, then 6), so the expected
        // message takes its id from the node.
        SequenceGraph& graph = NewSequence();
        ScreenFadeNode& node = AddFade(AddTrack(graph), 0, 5);
        player.Play(&graph);
        Step(2, Testing::SequencerFrame);
        EXPECT_FALSE(player.IsRunning()) << "the story does not wait five seconds for a fade nobody shows";
        EXPECT_EQ(log.Errors(), Strings{PlayableLine(Engine::Format(
                                    "Screen fade clip {0} has no screen fade controller to fade with and was finished",
                                    node.NodeID))});
        // Without this the second case would find the first one's error as well.
        log.Clear();
    }
}

} // namespace
