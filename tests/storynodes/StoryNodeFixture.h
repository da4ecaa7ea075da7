#pragma once
// A world with a stand-in application root that owns the entity tracker, and helpers that make the
// pieces the story nodes work on: entities played by scene objects, sequences of wait clips, tweens,
// and a story whose node under test leads to a waiting node "Next".

#include "support/SceneFixture.h"
#include "support/entities/TrackerRoot.h"

#include "animation/TweenBase.h"
#include "app/ScriptPlayer.h"
#include "entities/Binder.h"
#include "entities/Entity.h"
#include "entities/EntityTracker.h"
#include "sequencer/SequenceGraph.h"
#include "sequencer/SequencePlayer.h"
#include "story/graph/VignetteGraph.h"
#include "story/graph/VignetteNode.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace StoryNodeTests
{

using Tarn::Corvale::Animation::TweenBase;
using Tarn::Corvale::Data::Entities::Binder;
using Tarn::Corvale::Data::Entities::Entity;
using Tarn::Corvale::Data::Entities::EntityTracker;
using Tarn::Corvale::Data::Entities::EntityTrackerOwner;
using Tarn::Corvale::Sequencer::PlayState;
using Tarn::Corvale::Sequencer::SequencePlayer;
using Tarn::Corvale::Sequencer::Data::SequenceGraph;
using Tarn::Corvale::Vignette::ScriptPlayer;
using Tarn::Plotweaver::VignetteData::OutputRule;
using Tarn::Plotweaver::VignetteData::VignetteGraph;
using Tarn::Plotweaver::VignetteData::VignetteNode;

using Testing::TrackerRoot;

// Records "<name>.Enter" and "<name>.Exit" and waits until Next() is called.
class ArrivalNode : public VignetteNode
{
    TARN_OBJECT(ArrivalNode, VignetteNode, "Testing.StoryNodes.ArrivalNode")

public:
    static inline Testing::CallLog* Calls = nullptr;

    OutputRule GetOutputRule() const override { return OutputRule::Passthrough(); }
    bool TakesTime() const override { return true; }
    void Enter(const std::any&) override { Record("Enter"); }
    std::any Exit() override
    {
        Record("Exit");
        return {};
    }
    void Next() { Skip(); }

private:
    void Record(const std::string& call) const
    {
        if (Calls != nullptr)
            Calls->Add(Name() + "." + call);
    }
};

// A tween that poses nothing: it only keeps its progress.
class ProbeTween : public TweenBase
{
    TARN_OBJECT(ProbeTween, TweenBase, "Testing.StoryNodes.ProbeTween")

protected:
    void SetProgressInternal(float p) override { TweenBase::SetProgressInternal(p); }
};

class StoryNodeFixture : public Testing::SceneFixture
{
protected:
    StoryNodeFixture();
    ~StoryNodeFixture() override;

    template <class T> T& MakeNode(std::string name)
    {
        T& node = MakeAsset<T>(std::move(name));
        node.NodeID = nextNodeId_++;
        return node;
    }

    // An entity played by a new scene object of the same name; Binder() names it.
    Engine::SceneObject& Actor(const std::string& name);
    Binder BinderOf(const std::string& name) { return Binder(entities_.at(name)); }
    // A binder whose entity no scene object plays.
    Binder UnplayedBinder();

    // A sequence with one track per duration, each a single wait clip from time 0. No durations: a
    // sequence that is over at time 0.
    SequenceGraph& MakeSequence(const std::string& name, const std::vector<float>& durations);

    // A sequence player on `object` that records its hooks as "<object>.Started" etc.
    SequencePlayer& AddPlayer(Engine::SceneObject& object);

    // A graph "Story" whose entry is `first`, followed by the waiting node "Next" (unless `first`
    // already has children), played on the script player of a new object "Director".
    ScriptPlayer& Play(VignetteNode& first);
    bool Arrived() const { return calls.Contains("Next.Enter"); }
    ArrivalNode& Next() { return *next_; }
    ScriptPlayer& Director() { return *director_; }

    // Steps frames of `seconds` until `done` holds, at most `limit` of them; returns the frames
    // stepped (-1 if never).
    template <class Done> int StepUntil(Done done, int limit = 2000, double seconds = DefaultFrame)
    {
        for (int i = 1; i <= limit; ++i)
        {
            Step(1, seconds);
            if (done())
                return i;
        }
        return -1;
    }

    static constexpr const char* NodePrefix = "[Tarn.Plotweaver.VignetteData.VignetteNode]: ";

private:
    std::map<std::string, Entity*> entities_;
    ArrivalNode* next_ = nullptr;
    ScriptPlayer* director_ = nullptr;
    int nextNodeId_ = 1;
};

} // namespace StoryNodeTests
