#pragma once
// A world with a fixed clock, sequence graphs built in code, and two test clip kinds:
//   ProbeNode    a timed clip whose playable records its state changes and frames in the call log
//                ("A Playing", "A frame 0.5") and finishes at its end; hooks let a test act from
//                inside a frame step or a state change;
//   ActionNode   an instant clip that records "<name> action" and runs an optional callback.

#include "support/SceneFixture.h"
#include "support/entities/TrackerRoot.h"

#include "entities/Entity.h"
#include "entities/EntityTracker.h"

#include "sequencer/ClipPlayable.h"
#include "sequencer/InstantBindNode.h"
#include "sequencer/SequenceGraph.h"
#include "sequencer/SequenceOpenNode.h"
#include "sequencer/SequencePlayer.h"
#include "sequencer/TrackNode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SequencerTests
{

using Tarn::Corvale::Sequencer::ClipPlayable;
using Tarn::Corvale::Sequencer::ClipPlayablePtr;
using Tarn::Corvale::Sequencer::ClipStorage;
using Tarn::Corvale::Sequencer::FrameInfo;
using Tarn::Corvale::Sequencer::PlayState;
using Tarn::Corvale::Sequencer::SequencePlayer;
using Tarn::Corvale::Sequencer::Data::ClipNode;
using Tarn::Corvale::Sequencer::Data::SequenceGraph;
using Tarn::Corvale::Sequencer::Data::SequenceOpenNode;
using Tarn::Corvale::Sequencer::Data::TimeUse;
using Tarn::Corvale::Sequencer::Data::TrackNode;

class ProbeNode : public ClipNode
{
    TARN_OBJECT(ProbeNode, ClipNode, "Testing.Sequencer.ProbeNode")

public:
    float StartTime() const override { return start; }
    TimeUse StartTimeUse() const override { return use; }
    float Duration() const override { return duration; }
    ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) override;

    float start = 0;
    TimeUse use = TimeUse::Fixed;
    float duration = 0;
    bool logFrames = false;
    /// Without it the clip never finishes itself: its track finishes it once the time is past its end.
    bool finishesItself = true;
    bool failConversion = false;
    Testing::CallLog* calls = nullptr;
    /// Called in every processed frame, before the clip tests its end.
    std::function<void(const FrameInfo&)> onFrame;
    /// Called inside every state change.
    std::function<void(PlayState)> onState;
};

class ActionNode : public Tarn::Corvale::Sequencer::Data::InstantBindNode
{
    TARN_OBJECT(ActionNode, Tarn::Corvale::Sequencer::Data::InstantBindNode, "Testing.Sequencer.ActionNode")

public:
    void PerformInstantAction() override;
    std::string ToViewString() const override { return "Action"; }

    Testing::CallLog* calls = nullptr;
    std::function<void()> action;
};

/// A log line of the playables' logger, and of the player's.
inline std::string PlayableLine(const std::string& text)
{
    return "[Tarn.Corvale.Sequencer.SequencePlayable]: " + text;
}
inline std::string PlayerLine(const std::string& text)
{
    return "[Tarn.Corvale.Sequencer.SequencePlayer]: " + text;
}

using Testing::TrackerRoot;

class SequencerFixture : public Testing::SceneFixture
{
protected:
    SequencerFixture();

    /// A graph whose entry is a SequenceOpenNode.
    SequenceGraph& NewSequence(std::string name = "Sequence");
    TrackNode& AddTrack(SequenceGraph& graph);
    /// A probe linked as the (first) child of `after`: a track or the previous clip.
    ProbeNode& AddProbe(Tarn::Plotweaver::VignetteData::VignetteNode& after, std::string name, float start,
                        float duration, TimeUse use = TimeUse::Fixed);
    ActionNode& AddAction(Tarn::Plotweaver::VignetteData::VignetteNode& after, std::string name, float start,
                          TimeUse use = TimeUse::Fixed);
    template <class T> T& Link(Tarn::Plotweaver::VignetteData::VignetteNode& after, std::string name)
    {
        T& node = MakeAsset<T>(std::move(name));
        node.NodeID = ++lastNodeId_;
        after.Children.clear();
        after.Children.emplace_back(&node);
        return node;
    }

    SequencePlayer& MakePlayer(std::string name = "Player");
    /// A scene object playing a new entity of the same name (made under a tracker root, made once);
    /// the entity is returned through `entity`.
    Engine::SceneObject& MakeBoundObject(std::string name, Tarn::Corvale::Data::Entities::Entity*& entity);
    /// Records the player's six hooks in `calls` ("Started", ..., "Closed").
    void RecordHooks(SequencePlayer& player);
    /// The one error of the log reports `clip` as finished after it threw, and the recorded run
    /// started, finished and closed.
    void ExpectReportedOnceAndTheRunFinished(const ClipNode& clip);

private:
    int lastNodeId_ = 0;
    bool trackerMade_ = false;
};

} // namespace SequencerTests
