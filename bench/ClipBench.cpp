// Clips: one frame of a looping sequence of 200 clips of mixed kinds (tweens, mixer ramps, typing,
// cross-fade animations, particles, renderer and discrete-switch moments, waits) on 20 tracks. The
// target is under 10 µs a frame with no heap allocation once the first passes have run.

#include "FrameLoop.h"
#include "animation/PositionTween.h"
#include "entities/Entity.h"
#include "entities/EntityReference.h"
#include "entities/EntityTracker.h"
#include "input/DiscreteSwitch.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioMixer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"
#include "sequencer/ControlDiscreteSwitchSequencerNode.h"
#include "sequencer/CrossFadeAnimationNode.h"
#include "sequencer/MixerParameterNode.h"
#include "sequencer/PlayParticleSystemNode.h"
#include "sequencer/RendererActiveNode.h"
#include "sequencer/SequenceLegacyAnim.h"
#include "sequencer/SequenceOpenNode.h"
#include "sequencer/SequencePlayer.h"
#include "sequencer/SequencerTypes.h"
#include "sequencer/TrackNode.h"
#include "sequencer/TweenNode.h"
#include "sequencer/TypewriterNode.h"
#include "sequencer/WaitNode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using namespace Tarn::Corvale::Sequencer;
using Tarn::Corvale::Data::Entities::Binder;
using Tarn::Corvale::Data::Entities::Entity;
using Tarn::Corvale::Data::Entities::EntityTracker;

// Publishes its tracker while it lives, as the application root does.
class ClipBenchTracker : public Engine::Component, public Tarn::Corvale::Data::Entities::EntityTrackerOwner
{
    // Gives the component the type identity that AddComponent and the definition below rely on;
    // the string is the type's registered name.
    TARN_OBJECT(ClipBenchTracker, Engine::Component, "Bench.ClipBenchTracker")

public:
    // Returns a reference into this component, so it is valid only while the component lives.
    EntityTracker& Entities() override { return tracker; }
    EntityTracker tracker;

protected:
    // The owner is one shared pointer and OnDestroy clears it without checking who set it, so only
    // one tracker component should live at a time. Without the clearing, the pointer would outlast
    // the component.
    void OnCreate() override { EntityTracker::SetOwner(this); }
    void OnDestroy() override { EntityTracker::SetOwner(nullptr); }
};

// The body is empty because the type has no fields or attributes to describe.
TARN_DEFINE_TYPE(ClipBenchTracker) {}

// A world with one target carrying everything the clips act on, and a 20 x 10 clip sequence.
struct MixedStage
{
    // Builds the scene first, then the graph. The graph is one open node with 20 tracks as
    // children, and each track heads a chain of ten clips in which every clip is the child of the
    // one before.
    MixedStage()
    {
        // Registration precedes the first use of any sequencer type below.
        RegisterSequencerTypes();
        // The tracker's object is made before the target, so an owner is published before the
        // target's EntityReference becomes active.
        Engine::SceneObject::Create("Root").AddComponent<ClipBenchTracker>();
        entity.SetName("Prop");
        Engine::SceneObject& target = Engine::SceneObject::Create("Prop");
        // The target stays inactive while its components are added and set up, so the
        // EntityReference already has its entity when the object is switched on.
        target.SetActive(false);
        target.AddComponent<Tarn::Corvale::Data::Entities::EntityReference>().SetEntity(&entity);
        target.AddComponent<Tarn::Corvale::Animation::PositionTween>();
        target.AddComponent<Engine::MeshRenderer>();
        target.AddComponent<Engine::Text>();
        target.AddComponent<Tarn::Corvale::Input::DiscreteSwitch>().States().resize(3);
        target.AddComponent<Engine::Animation>();
        target.AddComponent<Tarn::Sequencer::SequenceLegacyAnim>().SetLayerMixes({{}});
        target.SetActive(true);
        // The particle system sits on an object of its own; the particle clips use it as their
        // template and bind to the target separately.
        sparks = &Engine::SceneObject::Create("Sparks").AddComponent<Engine::ParticleSystem>();
        clip.SetName("Sway");
        // Turns from 0 to 10 degrees in one second, then starts again because of the loop mode.
        clip.SetCurve("", "localEulerAngles.z", Engine::AnimationCurve::Linear(0, 0, 1, 10));
        clip.SetWrapMode(Engine::WrapMode::Loop);
        mixer.ExposeParameter("Music", -80);
        // The link to the mixer is by name, so this string must equal the exposed one.
        parameter.SetTarget(&mixer, "Music");

        auto open = std::make_unique<Data::SequenceOpenNode>();
        graph.Entry = open.get();
        for (int t = 0; t < 20; ++t)
        {
            auto track = std::make_unique<Data::TrackNode>();
            open->Children.emplace_back(track.get());
            Tarn::Plotweaver::VignetteData::VignetteNode* previous = track.get();
            for (int c = 0; c < 10; ++c)
            {
                // Each track starts one kind later than the track before: track 0 runs 0 to 7,
                // then 0 and 1, while track 3 runs 3 to 7, then 0 to 4. So the tracks play
                // different kinds side by side.
                std::unique_ptr<Data::ClipNode> node = MakeClip((t + c) % 8);
                previous->Children.emplace_back(node.get());
                previous = node.get();
                // Moving the unique_ptr leaves the node where it is, so the raw pointers in
                // Children and in previous stay valid.
                nodes.push_back(std::move(node));
            }
            nodes.push_back(std::move(track));
        }
        nodes.push_back(std::move(open));
        player = &Engine::SceneObject::Create("Player").AddComponent<SequencePlayer>();
    }

    // Makes a node that acts on the target through its entity and is timed from the clip before it
    // in the chain. N must offer Binder(). The mixer and wait clips act on no entity, so they set
    // their start time themselves.
    template <class N> std::unique_ptr<N> Bound()
    {
        auto node = std::make_unique<N>();
        node->Binder() = Binder(&entity);
        node->SetStartTimeUse(Data::TimeUse::RelativeToPrevious);
        return node;
    }

    // Expects a kind from 0 to 7, which the caller's modulo guarantees; the default case therefore
    // stands for 7, the wait.
    std::unique_ptr<Data::ClipNode> MakeClip(int kind)
    {
        switch (kind)
        {
        case 0:
        {
            auto node = Bound<Data::TweenNode>();
            node->SetDuration(0.1f);
            return node;
        }
        case 1:
        {
            auto node = std::make_unique<Data::MixerParameterNode>();
            node->SetStartTimeUse(Data::TimeUse::RelativeToPrevious);
            node->SetDuration(0.1f);
            node->SetMixerParameter(&parameter);
            return node;
        }
        case 2:
        {
            auto node = Bound<Data::TypewriterNode>();
            node->SetText("Typed");
            // Five characters at 0.02 s each make 0.1 s, in step with the duration given to the
            // tweens, ramps and waits.
            node->SetCharacterDuration(0.02f);
            return node;
        }
        case 3:
        {
            auto node = Bound<Data::CrossFadeAnimationNode>();
            node->SetClip(&clip);
            // The weight rises from 0 to 1 within 0.1 s.
            node->SetCurve(Engine::AnimationCurve::Linear(0, 0, 0.1f, 1));
            return node;
        }
        case 4:
        {
            auto node = std::make_unique<Data::PlayParticleSystemNode>();
            node->Binder() = Binder(&entity);
            node->SetStartTimeUse(Data::TimeUse::RelativeToPrevious);
            node->SetDuration(0.1f);
            node->SetTemplate(sparks);
            return node;
        }
        case 5:
            return Bound<Data::RendererActiveNode>();
        case 6:
            return Bound<Data::ControlDiscreteSwitchSequencerNode>();
        default:
        {
            auto node = std::make_unique<Data::WaitNode>();
            node->SetStartTimeUse(Data::TimeUse::RelativeToPrevious);
            node->SetDuration(0.1f);
            return node;
        }
        }
    }

    // Declared first, so it exists before anything the constructor creates and is destroyed after
    // all the other members.
    Engine::World world;
    Entity entity;
    Engine::AnimationClip clip;
    Engine::AudioMixer mixer;
    Tarn::Corvale::Audio::AudioMixerParameter parameter;
    Engine::ParticleSystem* sparks = nullptr;
    // Refers to the open node but does not own it; nodes does.
    Data::SequenceGraph graph;
    // Owns all 221 nodes: 200 clips, 20 tracks and the open node.
    std::vector<std::unique_ptr<Engine::Object>> nodes;
    // Points to a component in the world, as sparks does, so neither is deleted here.
    SequencePlayer* player = nullptr;
};

void FrameOfMixedClips(benchmark::State& state)
{
    MixedStage stage;
    // Looping is needed because the benchmark chooses its own number of frames; a sequence played
    // once would end and leave idle frames in the measurement.
    stage.player->Play(&stage.graph, true);
    // 400 frames at 1/90 s are about 4.4 s of playback. They run before the helper reads its
    // starting allocation count, so they affect neither the time nor allocs/frame.
    for (int i = 0; i < 400; ++i) // several passes: first-use growth is behind us
        stage.world.Step(1.0 / 90.0);
    Bench::RunFramesCountingAllocations(state, stage.world, 1.0 / 90.0);
    state.SetLabel("200 clips of 8 kinds, 20 tracks, looping");
}
BENCHMARK(FrameOfMixedClips);

} // namespace
