/*
 * Tests the tracker that maps each entity to the references playing it. References register
 * themselves when their object comes alive and unregister when it is destroyed, so most tests
 * drive the tracker by creating and destroying scene objects, with Step to let a destroy take
 * effect. Queries follow registration order, which makes the order of the Play calls part of each
 * expectation. Tag queries also rely on a tag map that each reference builds on first use.
 */
#include "EntityFixture.h"

#include "entities/CorvaleException.h"

namespace EntityTests
{
namespace
{

using Tarn::Corvale::CorvaleException;

class EntityTrackerTest : public EntityFixture
{
};

TEST_F(EntityTrackerTest, FindFollowsRegistrationOrderAndTheLastUnregisterRemovesTheEntity)
{
    Entity& hero = MakeEntity("Hero");
    EntityReference& first = Play(&hero, "First");
    EntityReference& second = Play(&hero, "Second");
    EXPECT_EQ(&Tracker().Find(&hero), &first);
    EXPECT_EQ(Tracker().FindAll(&hero).size(), 2u);

    Engine::Destroy(first.GetSceneObject());
    EXPECT_EQ(&Tracker().Find(&hero), &first) << "a destroy takes effect at the end of the frame";
    Step();
    EXPECT_EQ(&Tracker().Find(&hero), &second);

    Engine::Destroy(second.GetSceneObject());
    Step();
    EXPECT_FALSE(Tracker().Has(&hero));
    EXPECT_THROW(
        {
            try
            {
                // The inner handler checks the message, then rethrows so that EXPECT_THROW still
                // sees the exception and its type.
                Tracker().Find(&hero);
            }
            catch (const CorvaleException& error)
            {
                EXPECT_STREQ(error.what(), "Could not find EntityReference for Entity 'Hero'");
                throw;
            }
        },
        CorvaleException);
}

TEST_F(EntityTrackerTest, RegistrationFollowsTheComponentsLifeNotItsActiveState)
{
    Entity& prop = MakeEntity("Prop");
    EntityReference& reference = Play(&prop, "Prop");
    // Neither an inactive object nor a disabled component drops the registration; only destruction
    // does.
    reference.GetSceneObject().SetActive(false);
    reference.SetEnabled(false);
    EXPECT_TRUE(Tracker().Has(&prop));
}

TEST_F(EntityTrackerTest, UnregisteringAnUnknownReferenceRaisesAndAReferenceRegisteredTwiceIsListedTwice)
{
    Entity& prop = MakeEntity("Prop");
    EntityReference& reference = Play(&prop, "Prop");
    // Play has already registered the reference, so this adds a second entry. Two Unregister calls
    // are then needed to empty the list, and the third one raises.
    Tracker().Register(reference);
    EXPECT_EQ(Tracker().FindAll(&prop).size(), 2u);
    Tracker().Unregister(reference);
    Tracker().Unregister(reference);
    EXPECT_FALSE(Tracker().Has(&prop));
    try
    {
        Tracker().Unregister(reference);
        FAIL() << "expected CorvaleException";
    }
    catch (const CorvaleException& error)
    {
        EXPECT_STREQ(error.what(), "Attempted to unregister an EntityReference that was not registered.");
    }
    log.Clear();
    // Destroying the component makes it unregister once more. That raises inside the frame step,
    // which logs it as one error instead of letting it reach the test.
    Engine::Destroy(reference.GetSceneObject());
    Step();
    EXPECT_EQ(log.Errors().size(), 1u) << "the destroyed step reports the reference that was already gone";
}

TEST_F(EntityTrackerTest, AReferenceWithoutEntityOrWithoutRootIsNotTrackedAndSaysWhere)
{
    EntityReference& blank = Play(nullptr, "Blank");
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("'Blank'"), std::string::npos);
    EXPECT_EQ(log.Lines().back().Context, &blank);

    // Only the root component goes, at once and without a step. The fixture's root pointer is not
    // reset, so Tracker() must not be called after this.
    Engine::DestroyImmediate(*root);
    log.Clear();
    Entity& prop = MakeEntity("Prop");
    Play(&prop, "Orphan");
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("'Orphan'"), std::string::npos);
    Step();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EntityTrackerTest, TagQueriesTakeTheFirstReferenceCarryingEveryTag)
{
    Entity& hero = MakeEntity("Hero");
    Tag& red = MakeTag("Red");
    Tag& big = MakeTag("Big");
    Tag& odd = MakeTag("Odd");
    EntityReference& plain = Play(&hero, "Plain");
    EntityReference& redOnly = Play(&hero, "RedOnly");
    Label(redOnly.GetSceneObject(), "Mark", {&red});
    EntityReference& both = Play(&hero, "Both");
    Label(both.GetSceneObject(), "Mark", {&red, &big});
    EntityReference& bothAgain = Play(&hero, "BothAgain");
    // The tags are listed in the opposite order to Both. Each object carries both tags, so
    // registration order alone decides that Both is found.
    Label(bothAgain.GetSceneObject(), "Mark", {&big, &red});

    const std::vector<Engine::Ref<Tag>> redAndBig{Engine::Ref<Tag>(red), Engine::Ref<Tag>(big)};
    EXPECT_EQ(&Tracker().FindWithTags(&hero, redAndBig), &both);
    EXPECT_EQ(&Tracker().FindWithTags(&hero, {}), &plain) << "no tags: every reference matches";
    EXPECT_EQ(plain.GetTagMatcher().RequiredTagSet().has_value(), false);
    EXPECT_EQ(plain.Get(Engine::Ref<Tag>(red)), nullptr);

    EXPECT_TRUE(Tracker().HasWithTag(&hero, Engine::Ref<Tag>(red)));
    EXPECT_FALSE(Tracker().HasWithTag(&hero, Engine::Ref<Tag>(odd)));
    // An entity that was never played gives false here, whereas FindWithTags raises when nothing
    // matches.
    EXPECT_FALSE(Tracker().HasWithTag(&MakeEntity("Nobody"), Engine::Ref<Tag>(red)));

    const std::vector<Engine::Ref<Tag>> oddOnly{Engine::Ref<Tag>(odd)};
    try
    {
        Tracker().FindWithTags(&hero, oddOnly);
        FAIL() << "expected CorvaleException";
    }
    catch (const CorvaleException& error)
    {
        EXPECT_STREQ(error.what(), "Could not find EntityReference for Entity 'Hero' matching Tags Req: Odd ");
    }
}

TEST_F(EntityTrackerTest, TheTagMapIsBuiltOnceFromTheWholeHierarchyAndSkipsEmptyEntries)
{
    Entity& hero = MakeEntity("Hero");
    Tag& red = MakeTag("Red");
    EntityReference& reference = Play(&hero, "Hero");
    Engine::SceneObject& hidden = Create("Hidden", &reference.GetTransform());
    hidden.SetActive(false);
    // Red, an empty entry and red again, below an inactive object: the map should hold two entries
    // for red and give one warning for the empty one.
    TagReference& deep = Label(hidden, "Deep", {&red, nullptr, &red});
    // Cleared so that the warning counted below can only come from building the map.
    log.Clear();

    const auto* list = reference.GetAll(Engine::Ref<Tag>(red));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), 2u) << "inactive objects count, and a tag listed twice is listed twice";
    EXPECT_EQ(reference.Get(Engine::Ref<Tag>(red)), &deep);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("'Deep'"), std::string::npos);

    Tag& late = MakeTag("Late");
    // The map was built by the GetAll call above, so this label comes too late. Tags must be in
    // place before the first tag query on a reference.
    Label(reference.GetSceneObject(), "Later", {&late});
    EXPECT_FALSE(reference.HasTag(Engine::Ref<Tag>(late)));
    // The tracker asks the same map, so it misses the late tag as well.
    EXPECT_FALSE(Tracker().HasWithTag(&hero, Engine::Ref<Tag>(late)));
}

} // namespace
} // namespace EntityTests
