/*
 * Checks what Instantiate produces from stored templates and from live objects. References between
 * parts of the copied hierarchy must point at the matching parts of the copy, while references to
 * anything outside keep their target. The tests compare pointers for this, and read a shared call
 * log to see when each copied component gets its OnCreate and OnEnable steps and what values it
 * holds by then. The log is cleared after the setup, so that it holds only the steps caused by the
 * copy.
 */
#include "AssetTestTypes.h"

#include "support/SceneFixture.h"

#include "platform/assets/Instantiate.h"
#include "platform/assets/Project.h"
#include "platform/assets/Resources.h"
#include "platform/world/ObjectTemplate.h"

#include <filesystem>

using namespace AssetTests;
using Engine::Instantiate;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector3;
using Strings = std::vector<std::string>;

namespace
{

class InstantiateTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        RegisterTypes();
        // Probe steps are recorded through this pointer, so it has to be set before a test creates
        // any Probe, and TearDown resets it once the test is over.
        Calls = &calls;
    }
    void TearDown() override { Calls = nullptr; }

    // Reads child 0 without checking the count, so the parent must have a child.
    static SceneObject& FirstChild(const SceneObject& parent)
    {
        return parent.GetTransform().GetChild(0).GetSceneObject();
    }
};

TEST_F(InstantiateTest, TemplateCopiesPointInsideThemselvesAndKeepOutsideReferences)
{
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "assets-basic");
    auto* stored =
        dynamic_cast<Engine::ObjectTemplate*>(project->Assets().LoadAtPath("Assets/Templates/Walker.template"));
    ASSERT_NE(stored, nullptr);
    auto* shared = Engine::Resources::Load<Everything>("Config/Shared");
    calls.Clear();

    SceneObject& copy = Instantiate(*stored);
    // Speed and peer are already right in the first OnCreate, so fields are filled and references
    // remapped across the whole hierarchy before any step runs. The parent gets both of its steps
    // before the child gets its first.
    EXPECT_EQ(calls.Take(),
              (Strings{"Walker(Clone).OnCreate speed=4 peer=Legs", "Walker(Clone).OnEnable speed=4 peer=Legs",
                       "Legs.OnCreate speed=2 peer=Walker(Clone)", "Legs.OnEnable speed=2 peer=Walker(Clone)"}));
    SceneObject& legs = FirstChild(copy);
    auto* probe = copy.GetComponent<Probe>();
    auto* legsProbe = legs.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(legsProbe, nullptr);
    EXPECT_EQ(probe->Peer.Get(), legsProbe);
    EXPECT_EQ(legsProbe->Peer.Get(), probe);
    EXPECT_EQ(probe->Target.Get(), &legs.GetTransform());
    ASSERT_EQ(probe->Friends.size(), 1u);
    EXPECT_EQ(probe->Friends[0].Get(), &copy);
    // The asset lies outside the template, so the copy shares the very object that Resources
    // returned.
    EXPECT_EQ(probe->Asset.Get(), shared);
    // The stored all-zero rotation is the identity; position and scale as stored.
    EXPECT_EQ(copy.GetTransform().LocalRotation(), Quaternion::Identity());
    EXPECT_EQ(copy.GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy.GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(&copy.GetScene(), &world.ActiveScene());

    // A second copy under a parent, placed in world space, is separate from the first.
    SceneObject& holder = Create("Holder");
    holder.GetTransform().SetLocalPosition({10, 0, 0});
    // The holder stands at x = 10, so a position of 5 taken as local would end at 15 in the world.
    // The all-zero rotation counts as the identity here too.
    SceneObject& placed = Instantiate(*stored, &holder.GetTransform(), Vector3(5, 0, 0), Quaternion(0, 0, 0, 0));
    EXPECT_EQ(placed.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(placed.GetTransform().Position(), Vector3(5, 0, 0));
    EXPECT_EQ(placed.GetTransform().Rotation(), Quaternion::Identity());
    EXPECT_EQ(placed.GetComponent<Probe>()->Peer.Get(), FirstChild(placed).GetComponent<Probe>());
    EXPECT_NE(placed.GetComponent<Probe>()->Peer.Get(), legsProbe);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InstantiateTest, TemplatePrototypesHoldTheStoredValuesAndCopyAsTheirComponent)
{
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "assets-basic");
    auto* stored =
        dynamic_cast<Engine::ObjectTemplate*>(project->Assets().LoadAtPath("Assets/Templates/Walker.template"));
    ASSERT_NE(stored, nullptr);
    Probe* prototype = stored->GetComponent<Probe>();
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->Speed, 4);
    ASSERT_TRUE(prototype->Peer.IsSet());
    EXPECT_EQ(prototype->Peer->Speed, 2);
    // A prototype has its stored values but belongs to no scene object, so asking for one throws.
    EXPECT_THROW(prototype->GetSceneObject(), Engine::NullReferenceException);
    // Found by {"guid": template, "id": component id} like any sub-object.
    std::string problem;
    EXPECT_EQ(project->Assets().Find(*Engine::Guid::Parse("a1000000000000000000000000000010"), 5, problem),
              prototype->Peer.Get());

    // Copying a component from inside a template copies the whole template and returns the
    // matching component. That is why legsCopy has a parent, and why only the root's name gains
    // "(Clone)".
    Probe& legsCopy = Instantiate(*prototype->Peer);
    EXPECT_EQ(legsCopy.GetSceneObject().Name(), "Legs");
    EXPECT_EQ(legsCopy.GetTransform().Parent()->GetSceneObject().Name(), "Walker(Clone)");
    EXPECT_EQ(legsCopy.Speed, 2);
}

TEST_F(InstantiateTest, LiveCopiesRemapTheirOwnReferencesAndKeepTheSourceWorldPose)
{
    SceneObject& outside = Create("Outside");
    SceneObject& parent = Create("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject& source = Create("Source", &parent.GetTransform());
    source.GetTransform().SetLocalPosition({1, 2, 3});
    SceneObject& part = Create("Part", &source.GetTransform());
    auto& sourceProbe = source.AddComponent<Probe>();
    auto& partProbe = part.AddComponent<Probe>();
    sourceProbe.Speed = 8;
    sourceProbe.Peer = &partProbe;
    sourceProbe.Target = &outside.GetTransform();
    sourceProbe.Friends = {&source, &outside};
    partProbe.Peer = &sourceProbe;
    SceneObject& gone = Create("Gone");
    // The target is destroyed before the copy is made, so this reference is dead by then and must
    // come out unset.
    partProbe.Target = &gone.GetTransform();
    Engine::DestroyImmediate(gone);
    calls.Clear();

    SceneObject& copy = Instantiate(source);
    EXPECT_EQ(calls.Take(),
              (Strings{"Source(Clone).OnCreate speed=8 peer=Part", "Source(Clone).OnEnable speed=8 peer=Part",
                       "Part.OnCreate speed=1 peer=Source(Clone)", "Part.OnEnable speed=1 peer=Source(Clone)"}));
    auto* probe = copy.GetComponent<Probe>();
    auto* copiedPart = FirstChild(copy).GetComponent<Probe>();
    EXPECT_NE(probe, &sourceProbe);
    EXPECT_EQ(probe->Peer.Get(), copiedPart);
    EXPECT_EQ(copiedPart->Peer.Get(), probe);
    EXPECT_EQ(probe->Target.Get(), &outside.GetTransform());
    EXPECT_EQ(probe->Friends[0].Get(), &copy);
    EXPECT_EQ(probe->Friends[1].Get(), &outside);
    EXPECT_FALSE(copiedPart->Target.IsSet());
    EXPECT_EQ(copy.GetTransform().Parent(), nullptr);
    // The copy has no parent, so its position must take in the old parent's offset: (10, 0, 0)
    // plus the local (1, 2, 3) gives (11, 2, 3).
    EXPECT_EQ(copy.GetTransform().Position(), Vector3(11, 2, 3));
    // The source is untouched.
    EXPECT_EQ(sourceProbe.Peer.Get(), &partProbe);

    Probe& partCopy = Instantiate(partProbe, &outside.GetTransform());
    EXPECT_EQ(partCopy.GetSceneObject().Name(), "Part(Clone)");
    EXPECT_EQ(partCopy.GetTransform().Parent(), &outside.GetTransform());
    // Only Part is copied this time. Its peer on Source is now outside the copied hierarchy, so
    // the reference stays on the original, unlike in the copy of Source above.
    EXPECT_EQ(partCopy.Peer.Get(), &sourceProbe);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InstantiateTest, InactiveSourceGivesAnInactiveCopyWhoseStepsWait)
{
    SceneObject& source = Create("Sleeper");
    source.AddComponent<Probe>();
    // Switched off only after the Probe was added, so the log is cleared next to leave out
    // whatever the source recorded.
    source.SetActive(false);
    calls.Clear();
    SceneObject& copy = Instantiate(source);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(calls.Take().empty());
    // Activation releases the waiting steps, OnCreate first and then OnEnable.
    copy.SetActive(true);
    EXPECT_EQ(calls.Take(),
              (Strings{"Sleeper(Clone).OnCreate speed=1 peer=none", "Sleeper(Clone).OnEnable speed=1 peer=none"}));
}

} // namespace
