/*
 * Makes the pieces the story node tests share: actors with their entities, sequences, recording
 * players and the story itself. The constructor registers the node types and creates the tracker
 * root, so both exist before a test's SetUp makes its first actor. Players and arrival nodes
 * report to the fixture's one call log, which is where the tests read the order of events.
 */
#include "StoryNodeFixture.h"

#include "entities/EntityReference.h"
#include "platform/world/Reflect.h"
#include "sequencer/SequenceOpenNode.h"
#include "sequencer/TrackNode.h"
#include "sequencer/WaitNode.h"
#include "story/nodes/StoryNodeTypes.h"

namespace StoryNodeTests
{

TARN_DEFINE_TYPE(ArrivalNode) {}
TARN_DEFINE_TYPE(ProbeTween) {}

StoryNodeFixture::StoryNodeFixture()
{
    Tarn::Corvale::Vignette::Data::RegisterStoryNodeTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    Testing::RegisterTrackerRoot();
    registry.Register<ArrivalNode>();
    registry.Register<ProbeTween>();
    ArrivalNode::Calls = &calls;
    Create("Root").AddComponent<TrackerRoot>();
}

StoryNodeFixture::~StoryNodeFixture()
{
    // The static pointer would otherwise outlive the log it points to.
    ArrivalNode::Calls = nullptr;
}

Engine::SceneObject& StoryNodeFixture::Actor(const std::string& name)
{
    Entity& entity = MakeAsset<Entity>(name);
    entities_[name] = &entity;
    Engine::SceneObject& object = Create(name);
    // The object is off while the reference is added and given its entity, so it is switched on
    // only once the reference is complete.
    object.SetActive(false);
    object.AddComponent<Tarn::Corvale::Data::Entities::EntityReference>().SetEntity(&entity);
    object.SetActive(true);
    return object;
}

Binder StoryNodeFixture::UnplayedBinder()
{
    // This entity is not entered in entities_, so BinderOf("Nobody") would throw.
    return Binder(&MakeAsset<Entity>("Nobody"));
}

SequenceGraph& StoryNodeFixture::MakeSequence(const std::string& name, const std::vector<float>& durations)
{
    using namespace Tarn::Corvale::Sequencer::Data;
    SequenceGraph& sequence = MakeAsset<SequenceGraph>(name);
    auto& open = MakeNode<SequenceOpenNode>(name + ".Open");
    sequence.Entry = &open;
    for (float duration : durations)
    {
        auto& track = MakeNode<TrackNode>(name + ".Track");
        auto& clip = MakeNode<WaitNode>(name + ".Wait");
        clip.SetDuration(duration);
        track.Children.emplace_back(&clip);
        open.Children.emplace_back(&track);
    }
    return sequence;
}

SequencePlayer& StoryNodeFixture::AddPlayer(Engine::SceneObject& object)
{
    auto& player = object.AddComponent<SequencePlayer>();
    // The listeners copy the prefix because they outlive this function.
    const std::string prefix = object.Name() + ".";
    player.Started().AddListener([this, prefix] { calls.Add(prefix + "Started"); });
    player.Stopped().AddListener([this, prefix] { calls.Add(prefix + "Stopped"); });
    player.Finished().AddListener([this, prefix] { calls.Add(prefix + "Finished"); });
    player.Closed().AddListener([this, prefix] { calls.Add(prefix + "Closed"); });
    return player;
}

ScriptPlayer& StoryNodeFixture::Play(VignetteNode& first)
{
    VignetteGraph& story = MakeAsset<VignetteGraph>("Story");
    story.Entry = &first;
    // A node played a second time keeps the "Next" it got the first time, and next_ still points
    // to it. If the caller supplied the children, next_ is left as it was.
    if (first.Children.empty())
    {
        next_ = &MakeNode<ArrivalNode>("Next");
        first.Children.emplace_back(next_);
    }
    // Each call makes another Director object; director_ follows the latest, and earlier ones stay
    // in the world.
    director_ = &Create("Director").AddComponent<ScriptPlayer>();
    director_->Play(&story);
    return *director_;
}

} // namespace StoryNodeTests
