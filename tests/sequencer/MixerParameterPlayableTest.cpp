/*
 * Checks clips that move an exposed mixer parameter from its present value to a target. The value
 * found on a clip's first processed frame is the start of the ramp, the clip's progress from 0 to
 * 1 is mapped through the curve or taken linearly, and the end writes the target whatever the
 * curve gave. Frames last 0.25 s, which is exact in binary, so the tests land precisely on the
 * times they name.
 */
#include "SequencerFixture.h"

#include "platform/audio/AudioMixer.h"
#include "sequencer/MixerParameterNode.h"

#include <gtest/gtest.h>

using namespace SequencerTests;
using Engine::AnimationCurve;
using Tarn::Corvale::Audio::AudioMixerParameter;
using Tarn::Corvale::Sequencer::Data::CurveUse;
using Tarn::Corvale::Sequencer::Data::MixerParameterNode;
using Strings = std::vector<std::string>;

namespace
{

constexpr double MixerFrame = 0.25;

class MixerParameterPlayableTest : public SequencerFixture
{
protected:
    MixerParameterPlayableTest() : player(MakePlayer())
    {
        mixer.ExposeParameter("Music", -80);
        parameter.SetTarget(&mixer, "Music");
        RecordHooks(player);
    }

    MixerParameterNode& AddMixer(Tarn::Plotweaver::VignetteData::VignetteNode& after, float start, float duration,
                                 CurveUse use, AnimationCurve curve)
    {
        auto& node = Link<MixerParameterNode>(after, "Mixer");
        node.SetStartTime(start);
        node.SetDuration(duration);
        node.SetMixerParameter(&parameter);
        // The target is 0 and the parameter begins at -80, so a ramp at progress p with no curve
        // stands at -80 + 80p.
        node.SetTarget(0);
        node.SetCurve(use, std::move(curve));
        return node;
    }

    float Music() const
    {
        float value = 0;
        mixer.GetFloat("Music", value);
        return value;
    }

    SequencePlayer& player;
    // Declared before the parameter that points to it, so it is destroyed after it.
    Engine::AudioMixer mixer;
    AudioMixerParameter parameter;
};

TEST_F(MixerParameterPlayableTest, TheParameterRampsFromItsValueAtTheStartToTheTargetAlongTheCurve)
{
    struct Case
    {
        const char* name;
        CurveUse use;
        AnimationCurve curve;
        // Values at 0, 0.5, 1, 1.5, 2 and 2.25 s (the clip runs from 0 to 2 s).
        float values[6];
    };
    // At 0.5 s of the 2 s clip the progress is 0.25. The ease turns that into 0.15625, giving -80
    // + 80 * 0.15625 = -67.5, where a linear ramp gives -60. The constant curve of 0 would hold
    // the value at -80 if Fixed used it. The overshoot reaches twice the distance, +80, at 2 s,
    // and the frame after that brings it to the target.
    const Case cases[] = {
        {"Dynamic ease", CurveUse::Dynamic, AnimationCurve::EaseInOut(0, 0, 1, 1), {-80, -67.5f, -40, -12.5f, 0, 0}},
        {"None is linear", CurveUse::None, AnimationCurve::EaseInOut(0, 0, 1, 1), {-80, -60, -40, -20, 0, 0}},
        {"Fixed is linear too", CurveUse::Fixed, AnimationCurve::Constant(0, 1, 0), {-80, -60, -40, -20, 0, 0}},
        {"Dynamic overshoot", CurveUse::Dynamic, AnimationCurve::Linear(0, 0, 1, 2), {-80, -40, 0, 40, 80, 0}},
    };
    for (const Case& ramp : cases)
    {
        SCOPED_TRACE(ramp.name);
        // The cases share the mixer, and the one before left the parameter at the target, from
        // which there would be nothing to ramp.
        mixer.SetFloat("Music", -80);
        SequenceGraph& graph = NewSequence();
        AddMixer(AddTrack(graph), 0, 2, ramp.use, ramp.curve);
        player.Play(&graph);
        std::vector<float> values{Music()};
        for (int i = 0; i < 5; ++i)
        {
            // Four steps of two frames reach 2 s, and the single last frame goes past the end.
            Step(i == 4 ? 1 : 2, MixerFrame);
            values.push_back(Music());
        }
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], ramp.values[i], 1e-4f) << "value " << i;
        EXPECT_EQ(values.back(), 0.0f) << "the end writes the target exactly";
        EXPECT_EQ(calls.Take(), (Strings{"Started", "Finished", "Closed"}));
    }
}

TEST_F(MixerParameterPlayableTest, TheStartIsReadOnTheFirstProcessedFrameAndEachLoopReadsItAgain)
{
    SequenceGraph& graph = NewSequence();
    AddMixer(AddTrack(graph), 1, 1, CurveUse::None, {});
    player.Play(&graph, true);
    Step(2, MixerFrame);
    // Set at 0.5 s, before the clip starts at 1 s. Halfway through, the value is therefore -10,
    // halfway from -20 to 0; a start read when Play was called would give -40.
    mixer.SetFloat("Music", -20); // changed before the clip starts
    Step(4, MixerFrame);          // time 1.5
    EXPECT_EQ(Music(), -10);
    Step(3, MixerFrame); // past the end: the target, then the loop's next pass
    EXPECT_EQ(Music(), 0);
    // Changed between the passes: the second ramp runs from -40 to 0 and stands at -20 halfway.
    mixer.SetFloat("Music", -40);
    Step(6, MixerFrame); // the second pass at 1.5
    EXPECT_EQ(Music(), -20);
}

TEST_F(MixerParameterPlayableTest, AClipOfNoLengthWritesTheTargetAndOneWithoutParameterIsReportedOnce)
{
    SequenceGraph& graph = NewSequence();
    AddMixer(AddTrack(graph), 0.5f, 0, CurveUse::Dynamic, AnimationCurve::Linear(0, 0, 1, 1));
    MixerParameterNode& orphan = AddMixer(AddTrack(graph), 0, 1, CurveUse::None, {});
    // On its own track, so its failure is seen not to disturb the clip without length on the other
    // one.
    orphan.SetMixerParameter(nullptr);
    player.Play(&graph);
    Step(1, MixerFrame);
    EXPECT_EQ(Music(), -80);
    Step(1, MixerFrame);
    EXPECT_EQ(Music(), 0) << "finished on its first processed frame";
    Step(4, MixerFrame);
    ExpectReportedOnceAndTheRunFinished(orphan);
}

TEST_F(MixerParameterPlayableTest, AnUnknownCurveUseIsReportedInsteadOfRampingLinearly)
{
    SequenceGraph& graph = NewSequence();
    // A value that is none of the uses handled elsewhere in these tests. A linear fallback would
    // show -60 at 0.5 s.
    MixerParameterNode& odd = AddMixer(AddTrack(graph), 0, 2, static_cast<CurveUse>(3), {});
    player.Play(&graph);
    Step(2, MixerFrame);
    EXPECT_EQ(Music(), 0) << "no ramp: the failed clip was finished, which writes the target";
    Step(1, MixerFrame);
    // The run is over at 0.75 s although the clip was given 2 s, because the failed clip does not
    // wait for its end.
    ExpectReportedOnceAndTheRunFinished(odd);
}

} // namespace
