/*
 * Builds sequence graphs in code and implements the two test clip kinds. Graph helpers create
 * nodes as assets, number them from one shared counter and link them: tracks side by side under
 * the entry, clips as a chain behind a track. When a player converts the graph, a probe node makes
 * a playable that reads its settings and callbacks from the node while it runs. Both clip kinds
 * write into the fixture's call log through a pointer that a test may set to null.
 */
#include "SequencerFixture.h"

#include "entities/EntityReference.h"
#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "sequencer/SequencerTypes.h"

#include <stdexcept>

namespace SequencerTests
{

namespace
{

// Keeps a reference to its node, so a test can change callbacks after linking, and the node must
// outlive the playable.
class ProbePlayable : public ClipPlayable
{
public:
    ProbePlayable(ProbeNode& node, ClipPlayable* prev) : ClipPlayable(&node, prev), node_(node) {}

    void ProcessFrame(const FrameInfo& frameInfo) override
    {
        // The track may step a clip that has not begun; such frames are neither logged nor passed
        // to the callback.
        if (frameInfo.time < StartTime())
            return;
        if (node_.logFrames && node_.calls != nullptr)
            node_.calls->Add(Engine::Format("{0} frame {1}", node_.Name(), frameInfo.time));
        // Comes before the end test, so a callback that throws leaves the clip unfinished and its
        // track has to deal with it.
        if (node_.onFrame)
            node_.onFrame(frameInfo);
        if (node_.finishesItself && frameInfo.time >= EndTime())
            SetState(PlayState::Finished);
    }

protected:
    // Logs before calling the hook, so whatever the hook triggers appears later in the log. The
    // state is returned unaltered.
    PlayState OnPlayStateChanged(PlayState value) override
    {
        if (node_.calls != nullptr)
            node_.calls->Add(node_.Name() + " " + Engine::EnumName(value));
        if (node_.onState)
            node_.onState(value);
        return value;
    }

private:
    ProbeNode& node_;
};

} // namespace

TARN_DEFINE_TYPE(ProbeNode) {}
TARN_DEFINE_TYPE(ActionNode) {}
// With failConversion set it throws in place of returning a playable, which lets a test see a
// conversion fail.
ClipPlayablePtr ProbeNode::GeneratePlayable(ClipPlayable* prev, ClipStorage& storage)
{
    if (failConversion)
        throw std::runtime_error("no playable for " + Name());
    return storage.Make<ProbePlayable>(*this, prev);
}

void ActionNode::PerformInstantAction()
{
    // Logged first, so a run started by the callback is recorded after the action that caused it.
    if (calls != nullptr)
        calls->Add(Name() + " action");
    if (action)
        action();
}

SequencerFixture::SequencerFixture()
{
    Tarn::Corvale::Sequencer::RegisterSequencerTypes();
}

Engine::SceneObject& SequencerFixture::MakeBoundObject(std::string name, Tarn::Corvale::Data::Entities::Entity*& entity)
{
    // The tracker root has to exist before an entity reference becomes active, and one serves all
    // bound objects of a test.
    if (!trackerMade_)
    {
        Create("Root").AddComponent<TrackerRoot>();
        trackerMade_ = true;
    }
    entity = &MakeAsset<Tarn::Corvale::Data::Entities::Entity>(name);
    Engine::SceneObject& object = Create(std::move(name));
    // Inactive while the entity is assigned, so the reference is not activated without one.
    object.SetActive(false);
    object.AddComponent<Tarn::Corvale::Data::Entities::EntityReference>().SetEntity(entity);
    object.SetActive(true);
    return object;
}

// Needs RecordHooks on the player and a clip that logs nothing itself, as the recorded calls must
// be exactly these three.
void SequencerFixture::ExpectReportedOnceAndTheRunFinished(const ClipNode& clip)
{
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{PlayableLine(Engine::Format(
                                "Clip Track:{0} threw an Exception while playing and was finished", clip.NodeID))}));
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"Started", "Finished", "Closed"}));
}

SequenceGraph& SequencerFixture::NewSequence(std::string name)
{
    SequenceGraph& graph = MakeAsset<SequenceGraph>(std::move(name));
    auto& open = MakeAsset<SequenceOpenNode>("Open");
    open.NodeID = ++lastNodeId_;
    graph.Entry = &open;
    return graph;
}

TrackNode& SequencerFixture::AddTrack(SequenceGraph& graph)
{
    auto& track = MakeAsset<TrackNode>("Track");
    track.NodeID = ++lastNodeId_;
    // Appends, unlike Link, which replaces the children: tracks run in parallel, while a clip has
    // one successor.
    graph.Entry->Children.emplace_back(&track);
    return track;
}

ProbeNode& SequencerFixture::AddProbe(Tarn::Plotweaver::VignetteData::VignetteNode& after, std::string name,
                                      float start, float duration, TimeUse use)
{
    auto& probe = Link<ProbeNode>(after, std::move(name));
    probe.start = start;
    probe.duration = duration;
    probe.use = use;
    // Recording is on by default; a test that wants silence sets the pointer to null afterwards.
    probe.calls = &calls;
    return probe;
}

ActionNode& SequencerFixture::AddAction(Tarn::Plotweaver::VignetteData::VignetteNode& after, std::string name,
                                        float start, TimeUse use)
{
    auto& action = Link<ActionNode>(after, std::move(name));
    action.SetStartTime(start);
    action.SetStartTimeUse(use);
    action.calls = &calls;
    return action;
}

SequencePlayer& SequencerFixture::MakePlayer(std::string name)
{
    return Create(std::move(name)).AddComponent<SequencePlayer>();
}

// Meant to be called once per player, since a second call would log each hook twice.
void SequencerFixture::RecordHooks(SequencePlayer& player)
{
    player.Started().AddListener([this] { calls.Add("Started"); });
    player.Paused().AddListener([this] { calls.Add("Paused"); });
    player.UnPaused().AddListener([this] { calls.Add("UnPaused"); });
    player.Stopped().AddListener([this] { calls.Add("Stopped"); });
    player.Finished().AddListener([this] { calls.Add("Finished"); });
    player.Closed().AddListener([this] { calls.Add("Closed"); });
}

} // namespace SequencerTests
