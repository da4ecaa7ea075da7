/*
 * Exercises Binder, which pairs an entity with an optional tag and finds the scene object that
 * plays them. Tests make assets and references through EntityFixture, bind, then change the scene
 * and bind again to see what is cached and when it is looked up anew. Binding goes through the
 * tracker on the current root, so a reference must be registered there to be found. The later
 * tests put a binder inside a story node, where a failed binding is logged and the node is
 * skipped.
 */
#include "EntityFixture.h"

#include "entities/Binder.h"
#include "entities/CorvaleException.h"
#include "entities/NodeBinding.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/render/Light.h"
#include "platform/world/Reflect.h"
#include "story/graph/VignetteGraph.h"

#include <filesystem>

namespace EntityTests
{
namespace
{

using Tarn::Corvale::CorvaleException;
using Tarn::Corvale::Data::Entities::Binder;
using Tarn::Corvale::Data::Entities::BindOrSkip;
using Tarn::Plotweaver::VignetteData::OutputRule;
using Tarn::Plotweaver::VignetteData::SetVignetteNode;
using Tarn::Plotweaver::VignetteData::VignetteNode;

class BinderTest : public EntityFixture
{
};

TEST_F(BinderTest, NamesAndTextFollowWhatIsSet)
{
    Entity& hero = MakeEntity("Hero");
    Tag& red = MakeTag("Red");
    struct Case
    {
        Entity* entity;
        Tag* tag;
        bool valid;
        const char* entityName;
        const char* tagName;
        const char* text;
    };
    // Only the entity decides validity. A tag without an entity keeps its own name but does not
    // show in the text.
    const Case cases[] = {
        {nullptr, nullptr, false, "<Null Entity>", "<Null Tag>", "Entity : <null>"},
        {nullptr, &red, false, "<Null Entity>", "Red", "Entity : <null>"},
        {&hero, nullptr, true, "Hero", "<Null Tag>", "Entity : Hero"},
        {&hero, &red, true, "Hero", "Red", "Entity : Hero -> Red"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Binder binder(c.entity, c.tag);
        EXPECT_EQ(binder.Valid(), c.valid);
        EXPECT_EQ(binder.EntityName(), c.entityName);
        EXPECT_EQ(binder.TagName(), c.tagName);
        EXPECT_EQ(binder.ToString(), c.text);
    }
}

TEST_F(BinderTest, FailedBindingsRaiseTheMessageAndExistsNeverRaises)
{
    Entity& hero = MakeEntity("Hero");
    Entity& ghost = MakeEntity("Ghost");
    Tag& red = MakeTag("Red");
    Tag& blue = MakeTag("Blue");
    EntityReference& plain = Play(&hero, "Plain");
    EntityReference& tagged = Play(&hero, "Tagged");
    Label(tagged.GetSceneObject(), "Mark", {&blue});
    (void)plain;

    struct Case
    {
        Entity* entity;
        Tag* tag;
        bool exists;
        const char* message;
    };
    // Ghost is never played, so its message leaves out the tags even when one is asked for. Hero
    // is played, so there the message names the tag that did not match; its trailing space is part
    // of the text.
    const Case cases[] = {
        {nullptr, nullptr, false, "Could not find EntityReference for Entity '<Null Entity>'"},
        {&ghost, nullptr, false, "Could not find EntityReference for Entity 'Ghost'"},
        {&ghost, &red, false, "Could not find EntityReference for Entity 'Ghost'"},
        {&hero, &red, false, "Could not find EntityReference for Entity 'Hero' matching Tags Req: Red "},
        // Exists looks at every reference; binding only at the first one, which lacks the tag.
        {&hero, &blue, true, "Could not find EntityReference for Entity 'Hero' matching Tags Req: Blue "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        Binder binder(c.entity, c.tag);
        EXPECT_EQ(binder.Exists(), c.exists);
        try
        {
            binder.Target();
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would return from
            // the test.
            ADD_FAILURE() << "expected CorvaleException";
        }
        catch (const CorvaleException& error)
        {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST_F(BinderTest, ReBindsWhenTheCachedTargetIsGoneAndWhenTheRootIsReplaced)
{
    Entity& hero = MakeEntity("Hero");
    Tag& red = MakeTag("Red");
    EntityReference& first = Play(&hero, "First");
    // The tag sits on a child object, so the tagged binder's target is that child and not the
    // object that plays Hero.
    TagReference& firstMark = Label(first.GetSceneObject(), "Mark", {&red});
    Binder binder(&hero);
    Binder taggedBinder(&hero, &red);
    EXPECT_EQ(&binder.Target(), &first.GetSceneObject());
    EXPECT_EQ(&taggedBinder.Target(), &firstMark.GetSceneObject());

    EntityReference& second = Play(&hero, "Second");
    Engine::Destroy(first.GetSceneObject());
    // Destroy takes effect only at the end of the frame; until this step the cached target would
    // still be alive.
    Step();
    EXPECT_EQ(&binder.Target(), &second.GetSceneObject());
    // Second plays Hero but carries no tag, so the plain binder moves to it while the tagged one
    // finds nothing.
    EXPECT_FALSE(taggedBinder.Exists());

    // A new root with its own tracker: binders that cached the old one must find it.
    Engine::Destroy(root->GetSceneObject());
    Step();
    root = &Create("NewRoot").AddComponent<TrackerRoot>();
    // Second is still alive, but it registered with the old root's tracker. The new tracker starts
    // empty, so Hero is not found until Third registers.
    EXPECT_FALSE(binder.Exists());
    EntityReference& third = Play(&hero, "Third");
    Engine::Destroy(second.GetSceneObject());
    Step();
    EXPECT_TRUE(binder.Exists());
    EXPECT_EQ(&binder.Target(), &third.GetSceneObject());
}

TEST_F(BinderTest, ComponentBindLooksUpOrAdds)
{
    Entity& hero = MakeEntity("Hero");
    EntityReference& reference = Play(&hero, "Hero");
    Binder binder(&hero);
    // Starts as true so that the first call has to write false for the check to pass.
    bool added = true;

    EXPECT_EQ(binder.GetComponent<Engine::Light>(Binder::ComponentBind::Default, added), nullptr);
    EXPECT_FALSE(added);
    Engine::Light* made = binder.GetComponent<Engine::Light>(Binder::ComponentBind::AddIfMissing, added);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(added);
    EXPECT_EQ(binder.GetComponent<Engine::Light>(Binder::ComponentBind::AddIfMissing, added), made);
    EXPECT_FALSE(added);
    // Add makes a new light even though one is present, whereas AddIfMissing just returned the
    // existing one. That gives the two lights counted below.
    Engine::Light* another = binder.GetComponent<Engine::Light>(Binder::ComponentBind::Add, added);
    EXPECT_TRUE(added);
    EXPECT_NE(another, made);
    EXPECT_EQ(binder.GetComponents<Engine::Light>().size(), 2u);
    EXPECT_EQ(binder.GetComponentOrInterface<EntityReference>(), &reference);

    try
    {
        // 7 is not a ComponentBind value; the cast gets it past the compiler so that the run-time
        // check can be seen.
        binder.GetComponent<Engine::Light>(static_cast<Binder::ComponentBind>(7), added);
        FAIL() << "expected ArgumentOutOfRangeException";
    }
    catch (const Engine::ArgumentOutOfRangeException& error)
    {
        EXPECT_EQ(error.ParamName(), "componentBind");
        EXPECT_EQ(error.ActualValue(), "7");
    }
}

// A node kind that binds its target when entered and then waits.
class BindingProbeNode : public VignetteNode
{
    TARN_OBJECT(BindingProbeNode, VignetteNode, "Testing.Entities.BindingProbeNode")

public:
    Binder binder;
    Engine::SceneObject* bound = nullptr;

    // The single output is the way out that a skipped node takes.
    OutputRule GetOutputRule() const override { return OutputRule::Static(1); }
    void Enter(const std::any& input) override
    {
        VignetteNode::Enter(input);
        // Target raises before the assignment happens, so bound keeps its old value when binding
        // fails. BindOrSkip turns the exception into a log entry and a move to the next node.
        BindOrSkip(*this, [this] { bound = &binder.Target(); });
    }
};
TARN_DEFINE_TYPE(BindingProbeNode)
{
    // The string is the key under which a stored node keeps its binder; changing it would stop
    // existing records from loading the field.
    type.Field("_binder", &BindingProbeNode::binder);
}

TEST_F(BinderTest, AStoredBinderLoadsItsEntityAndTag)
{
    // Registered before the load, so that the type named in the asset can be created.
    Engine::TypeRegistry::Instance().Register<BindingProbeNode>();
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "app-binder-record");
    ASSERT_NE(project, nullptr);
    auto* node = dynamic_cast<BindingProbeNode*>(project->Assets().LoadAtPath("Assets/Resources/Probe.asset"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->binder.ToString(), "Entity : Hero -> Red");
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(BinderTest, ANodeThatCannotBindLogsWithItselfAsContextAndSkips)
{
    Entity& hero = MakeEntity("Hero");
    BindingProbeNode node;
    node.SetName("Probe");
    BindingProbeNode next;
    node.Children.emplace_back(&next);
    std::vector<VignetteNode*> moves;
    // Records each requested move instead of performing it, so the test can tell a skip (one move,
    // to next) from a node that stays current (no moves).
    node.SetNextNode = SetVignetteNode([&moves](VignetteNode* to) { moves.push_back(to); });
    node.binder = Binder(&hero);

    node.Enter({});
    EXPECT_EQ(moves, (std::vector<VignetteNode*>{&next}));
    EXPECT_EQ(node.bound, nullptr);
    ASSERT_EQ(log.Errors(), (std::vector<std::string>{"[Tarn.Plotweaver.VignetteData.VignetteNode]: Could not find "
                                                      "EntityReference for Entity 'Hero'"}));
    EXPECT_EQ(log.Lines().back().Context, &node);

    // The same binder that failed a moment ago now succeeds, so a failed lookup is not remembered.
    EntityReference& reference = Play(&hero, "Hero");
    moves.clear();
    node.Enter({});
    EXPECT_TRUE(moves.empty()) << "a node that binds stays current";
    EXPECT_EQ(node.bound, &reference.GetSceneObject());
}

} // namespace
} // namespace EntityTests
