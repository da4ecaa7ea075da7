/*
 * Checks clips that act at a single moment: switching renderers on or off and moving a discrete
 * switch. Both kinds are bound to one lamp object and linked in a chain on a track, and the tests
 * step frames of 1/16 s up to the moments concerned. A pending clip still takes effect when the
 * run is stopped, and a target that lacks the needed component is reported without holding up the
 * sequence.
 */
#include "SequencerFixture.h"
#include "support/FrameTimes.h"

#include "input/DiscreteSwitch.h"
#include "platform/render/Renderer.h"
#include "sequencer/ControlDiscreteSwitchSequencerNode.h"
#include "sequencer/RendererActiveNode.h"

#include <gtest/gtest.h>

using namespace SequencerTests;
using Tarn::Corvale::Data::Entities::Binder;
using Tarn::Corvale::Data::Entities::Entity;
using Tarn::Corvale::Input::DiscreteSwitch;
using Tarn::Corvale::Sequencer::Data::ControlDiscreteSwitchSequencerNode;
using Tarn::Corvale::Sequencer::Data::RendererActiveNode;
using Strings = std::vector<std::string>;

namespace
{

class InstantClipsTest : public SequencerFixture
{
protected:
    InstantClipsTest() : player(MakePlayer()), lamp(MakeBoundObject("Lamp", entity)) { RecordHooks(player); }

    template <class N> N& AddInstant(Tarn::Plotweaver::VignetteData::VignetteNode& after, float start)
    {
        auto& node = Link<N>(after, "Instant");
        node.Binder() = Binder(entity);
        node.SetStartTime(start);
        return node;
    }

    SequencePlayer& player;
    // Must stay declared before lamp, whose initializer fills it through MakeBoundObject; declared
    // later, it would be reset to null.
    Entity* entity = nullptr;
    Engine::SceneObject& lamp;
};

TEST_F(InstantClipsTest, RendererActiveSwitchesTheTargetsOwnRenderersAtItsMomentOrWhenStoppedBefore)
{
    auto& shade = lamp.AddComponent<Engine::MeshRenderer>();
    auto& glow = lamp.AddComponent<Engine::Renderer>();
    auto& child = Create("Bulb", &lamp.GetTransform()).AddComponent<Engine::MeshRenderer>();
    SequenceGraph& graph = NewSequence();
    RendererActiveNode& off = AddInstant<RendererActiveNode>(AddTrack(graph), 1);
    // Linked after off on the same track, and left pending when the run is stopped at 1 s.
    RendererActiveNode& on = AddInstant<RendererActiveNode>(off, 3);
    on.SetActive(true);
    EXPECT_EQ(off.ToViewString(), "Inactive");
    EXPECT_EQ(on.ToViewString(), "Active");
    player.Play(&graph);
    // 15 frames are 0.9375 s, one frame short of the first clip's moment.
    Step(15, Testing::SequencerFrame);
    EXPECT_TRUE(shade.Enabled());
    Step(1, Testing::SequencerFrame); // time 1
    EXPECT_FALSE(shade.Enabled());
    EXPECT_FALSE(glow.Enabled());
    EXPECT_TRUE(child.Enabled()) << "children are not the target";
    player.Stop(); // before 3: the pending clip applies its end state
    EXPECT_TRUE(shade.Enabled());
    EXPECT_TRUE(glow.Enabled());
}

TEST_F(InstantClipsTest, ControlDiscreteSwitchJumpsDecrementsOrIncrements)
{
    auto& discrete = lamp.AddComponent<DiscreteSwitch>();
    discrete.States().resize(4);
    discrete.SetInitial(1);
    // The listener is added after this frame, so entering the initial state is not recorded.
    Step(1, Testing::SequencerFrame); // the switch enters its initial state
    std::vector<int> seen;
    discrete.StateChanged.AddListener([&seen](int, int current) { seen.push_back(current); });
    SequenceGraph& graph = NewSequence();
    auto& up = AddInstant<ControlDiscreteSwitchSequencerNode>(AddTrack(graph), 0);
    auto& jump = AddInstant<ControlDiscreteSwitchSequencerNode>(up, 0.5f);
    jump.SetJump(true, 3);
    auto& down = AddInstant<ControlDiscreteSwitchSequencerNode>(jump, 1);
    down.SetDecrement(true);
    EXPECT_EQ(up.ToViewString(), "Increment");
    EXPECT_EQ(jump.ToViewString(), "Jump -> 3");
    EXPECT_EQ(down.ToViewString(), "Decrement");
    player.Play(&graph);
    // 16 frames reach 1 s, the moment of the last clip. From state 1 the switch goes up to 2,
    // jumps to 3 at 0.5 s and steps down to 2 at 1 s.
    Step(16, Testing::SequencerFrame);
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 2}));
    EXPECT_EQ(calls.Take(), (Strings{"Started", "Finished", "Closed"}));
}

TEST_F(InstantClipsTest, ATargetWithoutADiscreteSwitchIsReportedAndTheSequenceGoesOn)
{
    SequenceGraph& graph = NewSequence();
    auto& node = AddInstant<ControlDiscreteSwitchSequencerNode>(AddTrack(graph), 0);
    player.Play(&graph);
    // No step is needed first: the clip lies at 0, so Play reaches it and the run is already over.
    ExpectReportedOnceAndTheRunFinished(node);
}

} // namespace
