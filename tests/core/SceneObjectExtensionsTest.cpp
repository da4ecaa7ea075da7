/*
 * Checks the SceneObjectExtensions helpers against a small hierarchy that the fixture builds
 * afresh for each test, so a test may rename, move or destroy nodes without affecting the next.
 * Two nodes share the name Item at different depths, which lets a result reveal the search order
 * that produced it. Marker components report their enable and disable steps through the global
 * Calls pointer into the fixture's call log, and tests clear that log after their own setup steps
 * so that only the helper's effects remain. The template test works instead on a project folder
 * that it writes to disk and removes again.
 */
#include "core/SceneObjectExtensions.h"

#include "support/SceneFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/assets/Project.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/world/MissingComponent.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/Reflect.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using Engine::HideFlags;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using Tarn::Core::SceneObjectExtensions;
using Strings = std::vector<std::string>;

namespace HierarchyTests
{

// Points at the running test's log between SetUp and TearDown and is null otherwise. Markers have
// no link to the fixture, so this global is how they reach it.
Testing::CallLog* Calls = nullptr;

// Records its enable and disable steps, tagged with its object's name.
class Marker : public Engine::Component
{
    TARN_OBJECT(Marker, Engine::Component, "Tarn.HierarchyTests.Marker")

protected:
    void OnEnable() override { Record("enable"); }
    void OnDisable() override { Record("disable"); }

private:
    void Record(const std::string& step) const
    {
        // A marker that is disabled after TearDown has cleared the pointer must not write to the
        // log, so the step is dropped.
        if (Calls != nullptr)
            Calls->Add(Name() + " " + step);
    }
};

// Derives from Marker to separate lookups that accept derived types from lookups that match the
// exact type name.
class SpecialMarker : public Marker
{
    TARN_OBJECT(SpecialMarker, Marker, "Tarn.HierarchyTests.SpecialMarker")
};

TARN_DEFINE_TYPE(Marker) {}
TARN_DEFINE_TYPE(SpecialMarker) {}

// Root
//   A
//     A1
//       Item      (deeper: found first depth-first)
//   B
//     Item        (shallower: found first breadth-first)
class SceneObjectExtensionsTest : public Testing::SceneFixture
{
protected:
    // Runs after the member initialisers below, so the hierarchy already exists when recording
    // starts.
    void SetUp() override { Calls = &calls; }
    void TearDown() override { Calls = nullptr; }

    // Members initialise in declaration order, so each parent must be declared before its
    // children. The order also fixes the sibling order: A comes before B under Root.
    SceneObject& root = Create("Root");
    SceneObject& a = Create("A", &root.GetTransform());
    SceneObject& a1 = Create("A1", &a.GetTransform());
    SceneObject& deepItem = Create("Item", &a1.GetTransform());
    SceneObject& b = Create("B", &root.GetTransform());
    SceneObject& shallowItem = Create("Item", &b.GetTransform());

    // Lists direct children in sibling order, so comparing the result checks both membership and
    // order.
    static Strings ChildNames(const SceneObject& parent)
    {
        Strings names;
        for (int i = 0; i < parent.GetTransform().ChildCount(); ++i)
            names.push_back(parent.GetTransform().GetChild(i).GetSceneObject().Name());
        return names;
    }
};

TEST_F(SceneObjectExtensionsTest, NamesAndPaths)
{
    EXPECT_EQ("Root/A/A1/Item", SceneObjectExtensions::GetNodePath(&deepItem));
    EXPECT_EQ("Root", SceneObjectExtensions::GetNodePath(&root));
    EXPECT_EQ("", SceneObjectExtensions::GetNodePath(nullptr));
    // A root with an empty name adds neither a name nor a separator: the path is "B/Item", not
    // "/B/Item".
    root.SetName("");
    EXPECT_EQ("B/Item", SceneObjectExtensions::GetNodePath(&shallowItem));

    EXPECT_EQ("B", SceneObjectExtensions::SafeName(&b));
    EXPECT_EQ("<null>", SceneObjectExtensions::SafeName(nullptr));
    // The reference b is still passed on after this, because a destroyed object has to be treated
    // like null by both helpers.
    Engine::DestroyImmediate(b);
    EXPECT_EQ("<null>", SceneObjectExtensions::SafeName(&b));
    EXPECT_EQ("", SceneObjectExtensions::GetNodePath(&b));

    struct Case
    {
        const char* name;
        const char* clean;
    };
    // Each occurrence of the marker text is removed wherever it stands, so "A(Clone)B" becomes
    // "AB", while the incomplete "(Clone" is left alone.
    for (const Case& c : {Case{"Door(Clone)", "Door"}, Case{"Door(Clone)(Clone)", "Door"}, Case{"A(Clone)B", "AB"},
                          Case{"(Clone", "(Clone"}})
    {
        a.SetName(c.name);
        SceneObjectExtensions::CleanName(&a);
        EXPECT_EQ(c.clean, a.Name()) << c.name;
    }
}

TEST_F(SceneObjectExtensionsTest, FindDescendantIsBreadthFirstAndIncludesTheStart)
{
    // From Root the shallow Item is two levels down and the deep one three, so breadth-first meets
    // the shallow one first although A precedes B. Starting at A leaves only the deep one in
    // reach.
    EXPECT_EQ(&shallowItem, SceneObjectExtensions::FindDescendant(&root, "Item"));
    EXPECT_EQ(&deepItem, SceneObjectExtensions::FindDescendant(&a, "Item"));
    EXPECT_EQ(&root, SceneObjectExtensions::FindDescendant(&root, "Root"));
    // Names are compared with case, so "item" matches neither Item.
    EXPECT_EQ(nullptr, SceneObjectExtensions::FindDescendant(&root, "item"));
    EXPECT_EQ(&b.GetTransform(), SceneObjectExtensions::FindDescendant(&root.GetTransform(), "B"));

    // The path wins over the breadth-first name search.
    EXPECT_EQ(&deepItem, SceneObjectExtensions::FindDescendantWithPathOrName(&root, "A/A1/Item"));
    // Root has no direct child called Item, so the path lookup fails and the name search decides.
    // The same fallback finds A1 in the next check.
    EXPECT_EQ(&shallowItem, SceneObjectExtensions::FindDescendantWithPathOrName(&root, "Item"));
    EXPECT_EQ(&a1, SceneObjectExtensions::FindDescendantWithPathOrName(&root, "A1"));
    // An empty string gives null rather than the start object.
    EXPECT_EQ(nullptr, SceneObjectExtensions::FindDescendantWithPathOrName(&root, ""));
    EXPECT_EQ(nullptr, SceneObjectExtensions::FindDescendantWithPathOrName(&root, "A/Missing"));
}

TEST_F(SceneObjectExtensionsTest, SetChildrenParentToKeepsTheirOrder)
{
    SceneObject& target = Create("Target");
    // Already present in the target to show that moved children are appended after existing ones.
    Create("Existing", &target.GetTransform());
    target.GetTransform().SetLocalPosition({0, 5, 0});
    root.GetTransform().SetLocalPosition({10, 0, 0});
    Create("C", &root.GetTransform());

    // The last argument true keeps world placement; A stays at (10, 0, 0) although its parent
    // changes.
    SceneObjectExtensions::SetChildrenParentTo(&root, &target, true);
    EXPECT_EQ((Strings{"Existing", "A", "B", "C"}), ChildNames(target));
    EXPECT_TRUE(ChildNames(root).empty());
    EXPECT_EQ(Vector3(10, 0, 0), a.GetTransform().Position());

    // World (10, 0, 0) minus the target's offset (0, 5, 0) gives the new local position.
    EXPECT_EQ(Vector3(10, -5, 0), a.GetTransform().LocalPosition());

    // With false the local numbers are carried over unchanged, so A now ends up at world (20, -5,
    // 0) under Root's offset of 10.
    SceneObjectExtensions::SetChildrenParentTo(&target, &root, false);
    EXPECT_EQ((Strings{"Existing", "A", "B", "C"}), ChildNames(root));
    EXPECT_EQ(Vector3(10, -5, 0), a.GetTransform().LocalPosition());

    // Moving children into one of their own subtrees is refused before anything moves.
    EXPECT_THROW(SceneObjectExtensions::SetChildrenParentTo(&root, &a1, true), Engine::InvalidOperationException);
    // Existing, B and C could have moved without forming a cycle; finding them still here shows
    // that the check covers all children before the first move.
    EXPECT_EQ((Strings{"Existing", "A", "B", "C"}), ChildNames(root));

    // A null target turns the children into top-level objects.
    SceneObjectExtensions::SetChildrenParentTo(&b, nullptr, true);
    EXPECT_EQ(nullptr, shallowItem.GetTransform().Parent());
}

TEST_F(SceneObjectExtensionsTest, ParentingFlagsAndTheirObsoleteInvertedForms)
{
    root.GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject& loose = Create("Loose");
    loose.GetTransform().SetLocalPosition({1, 0, 0});

    SceneObjectExtensions::SetParent(&loose, &root, true);
    // World x 1 under a parent at x 10 becomes local 1 - 10 = -9.
    EXPECT_EQ(Vector3(-9, 0, 0), loose.GetTransform().LocalPosition());
    // Detaching with false keeps the local -9, which then reads as the world position because no
    // parent is left.
    SceneObjectExtensions::SetParent(&loose, nullptr, false);
    EXPECT_EQ(nullptr, loose.GetTransform().Parent());
    EXPECT_EQ(Vector3(-9, 0, 0), loose.GetTransform().Position());

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    SceneObjectExtensions::ReparentTo(&loose, &root, true); // keeps the local placement
    EXPECT_EQ(Vector3(-9, 0, 0), loose.GetTransform().LocalPosition());
    SceneObjectExtensions::ReparentChildrenTo(&b, &a, false); // keeps the world placement
#pragma GCC diagnostic pop
    EXPECT_EQ(&a.GetTransform(), shallowItem.GetTransform().Parent());
    EXPECT_EQ(Vector3(10, 0, 0), shallowItem.GetTransform().Position());

    SceneObject& child = SceneObjectExtensions::CreateEmptyChild(&b, "Empty");
    EXPECT_EQ("Empty", child.Name());
    EXPECT_EQ(&b.GetTransform(), child.GetTransform().Parent());
    // The one component is the transform that the new object comes with.
    EXPECT_EQ(1u, child.Components().size());

    // All three parts get non-default values first, so the checks below fail if the reset misses
    // one of them.
    a.GetTransform().SetLocalPosition({1, 2, 3});
    a.GetTransform().SetLocalEulerAngles({0, 90, 0});
    a.GetTransform().SetLocalScale({2, 2, 2});
    SceneObjectExtensions::ResetTransformation(&a);
    EXPECT_EQ(Vector3::Zero(), a.GetTransform().LocalPosition());
    EXPECT_EQ(Engine::Quaternion::Identity(), a.GetTransform().LocalRotation());
    EXPECT_EQ(Vector3::One(), a.GetTransform().LocalScale());
}

TEST_F(SceneObjectExtensionsTest, HidingRefreshesActiveObjectsOnly)
{
    a.AddComponent<Marker>();
    b.AddComponent<Marker>();
    // Adding the markers to active objects already logged enable steps, which would otherwise mix
    // with the refresh.
    calls.Clear();

    a.SetHideFlags(HideFlags::DontSave);
    // Hiding adds to the flags already set, and unhiding takes back only that addition: DontSave
    // becomes 5 and then DontSave again. The refresh shows up as a disable followed by an enable,
    // leaving the object active.
    SceneObjectExtensions::HideInHierachy(&a);
    EXPECT_EQ(static_cast<HideFlags>(5), a.GetHideFlags());
    EXPECT_EQ((Strings{"A disable", "A enable"}), calls.Take());
    SceneObjectExtensions::HideInHierachy(&a, false);
    EXPECT_EQ(HideFlags::DontSave, a.GetHideFlags());
    calls.Clear();

    b.SetActive(false);
    calls.Clear();
    // An inactive object gets its flags without a refresh, since toggling it would run component
    // callbacks or leave it active by mistake.
    SceneObjectExtensions::DontSaveAndHideInHierachy(&b, true);
    EXPECT_EQ(HideFlags::HideAndDontSave, b.GetHideFlags());
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_TRUE(calls.Take().empty());
    // The argument governs only the hiding part; DontSave is set either way.
    SceneObjectExtensions::DontSaveAndHideInHierachy(&b, false);
    EXPECT_EQ(HideFlags::DontSave, b.GetHideFlags());

    // The flags replace the old ones, as A's earlier DontSave is gone afterwards. The start object
    // and its descendants are covered, its parent is not.
    SceneObjectExtensions::RecursivelySetFideFlags(&a, HideFlags::NotEditable);
    for (SceneObject* object : {&a, &a1, &deepItem})
        EXPECT_EQ(HideFlags::NotEditable, object->GetHideFlags()) << object->Name();
    EXPECT_EQ(HideFlags::None, root.GetHideFlags());
}

TEST_F(SceneObjectExtensionsTest, ComponentLookups)
{
    auto& inactiveMarker = a1.AddComponent<SpecialMarker>();
    auto& activeMarker = shallowItem.AddComponent<Marker>();
    // Deactivating A also makes A1 below it inactive in the hierarchy, though A1's own active flag
    // is untouched.
    a.SetActive(false);

    const Engine::TypeInfo& marker = Marker::StaticType();
    EXPECT_EQ(&activeMarker, SceneObjectExtensions::GetComponentInChildren(&root, marker, false));
    // Once inactive objects count, the marker on A1 is reached before the one under B. It is a
    // SpecialMarker, so a search for the base type accepts derived components.
    EXPECT_EQ(&inactiveMarker, SceneObjectExtensions::GetComponentInChildren(&root, marker, true));
    EXPECT_EQ(nullptr, SceneObjectExtensions::GetComponentInChildren(&a, marker, false));
    // The only SpecialMarker sits on an inactive object, and the plain active Marker does not
    // satisfy a search for the derived type.
    EXPECT_EQ(nullptr, SceneObjectExtensions::GetComponentInChildren(&root, SpecialMarker::StaticType(), false));

    // The upward search ignores the active state and begins with the object itself, as the next
    // check shows. B finds nothing because a marker on its child does not count.
    EXPECT_EQ(&inactiveMarker, SceneObjectExtensions::GetComponentInAncestor<Marker>(&deepItem));
    EXPECT_EQ(&activeMarker, SceneObjectExtensions::GetComponentInAncestor<Marker>(&shallowItem));
    EXPECT_EQ(nullptr, SceneObjectExtensions::GetComponentInAncestor<Marker>(&b));

    Marker& added = SceneObjectExtensions::GetOrAddComponent<Marker>(&b);
    // The second call goes through the transform overload and must return the existing component
    // instead of adding another.
    EXPECT_EQ(&added, &SceneObjectExtensions::GetOrAddComponent<Marker>(&b.GetTransform()));
    EXPECT_EQ(1u, b.GetComponents<Marker>().size());

    EXPECT_FALSE(SceneObjectExtensions::RecurseAndCheckForUnhookedScript(&root));
    deepItem.AddComponent<Engine::MissingComponent>();
    // This check looks at the object's own components only, so Root passes it while the recursive
    // form finds the one on the deep Item, even below the inactive A.
    EXPECT_TRUE(SceneObjectExtensions::CheckForUnhookedScript(&deepItem));
    EXPECT_FALSE(SceneObjectExtensions::CheckForUnhookedScript(&root));
    EXPECT_TRUE(SceneObjectExtensions::RecurseAndCheckForUnhookedScript(&root));
    EXPECT_FALSE(SceneObjectExtensions::RecurseAndCheckForUnhookedScript(&b));
}

TEST_F(SceneObjectExtensionsTest, MissingInstancesThrow)
{
    SceneObject& gone = Create("Gone");
    Engine::DestroyImmediate(gone);
    // Other arguments are ones the helpers accept, such as a null parent, so the instance is the
    // sole cause of the error. The empty name would simply give null on a live object, which shows
    // that the instance is checked first.
    const std::vector<std::function<void(SceneObject*)>> uses = {
        [](SceneObject* o) { SceneObjectExtensions::SetParent(o, nullptr, true); },
        [](SceneObject* o) { SceneObjectExtensions::SetChildrenParentTo(o, nullptr, true); },
        [](SceneObject* o) { SceneObjectExtensions::CreateEmptyChild(o, "x"); },
        [](SceneObject* o) { SceneObjectExtensions::CleanName(o); },
        [](SceneObject* o) { SceneObjectExtensions::HideInHierachy(o); },
        [](SceneObject* o) { SceneObjectExtensions::DontSaveAndHideInHierachy(o, true); },
        [](SceneObject* o) { SceneObjectExtensions::RecursivelySetFideFlags(o, HideFlags::None); },
        [](SceneObject* o) { SceneObjectExtensions::ResetTransformation(o); },
        [](SceneObject* o) { SceneObjectExtensions::FindDescendant(o, "x"); },
        [](SceneObject* o) { SceneObjectExtensions::FindDescendantWithPathOrName(o, ""); },
        [](SceneObject* o) { SceneObjectExtensions::GetComponentInChildren(o, Marker::StaticType(), true); },
        [](SceneObject* o) { SceneObjectExtensions::GetComponentInAncestor<Marker>(o); },
        [](SceneObject* o) { SceneObjectExtensions::GetOrAddComponent<Marker>(o); },
        [](SceneObject* o) { SceneObjectExtensions::CheckForUnhookedScript(o); },
        [](SceneObject* o) { SceneObjectExtensions::RecurseAndCheckForUnhookedScript(o); },
    };
    // Each helper runs with a real null and with a pointer to a destroyed object; both must raise
    // the same error and message. The traced index is the position in the list above.
    for (std::size_t i = 0; i < uses.size(); ++i)
        for (SceneObject* missing : {static_cast<SceneObject*>(nullptr), &gone})
        {
            SCOPED_TRACE(testing::Message() << "call " << i << (missing ? " on a destroyed object" : " on null"));
            try
            {
                uses[i](missing);
                ADD_FAILURE() << "expected a null-reference error";
            }
            catch (const Engine::NullReferenceException& error)
            {
                EXPECT_EQ("Instance must not be a null reference!", error.Message());
            }
        }
}

// A stored template: the component search runs over its stored components, depth-first.
TEST_F(SceneObjectExtensionsTest, ComponentsInATemplateByTypeName)
{
    // Types are registered before the project opens so that the type names stored in the template
    // can be resolved. Tarn.Gone.OldScript stays unregistered on purpose and is loaded as a
    // MissingComponent.
    Engine::RegisterPlatformTypes();
    Engine::TypeRegistry::Instance().Register<Marker>();
    Engine::TypeRegistry::Instance().Register<SpecialMarker>();
    // The process id keeps test processes running at the same time out of each other's folders.
    const auto folder = std::filesystem::temp_directory_path() / ("corvale-hierarchy-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "Assets");
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the project is opened.
    std::ofstream(folder / "project.json") << R"({ "name": "Hierarchy" })";
    std::ofstream(folder / "Assets" / "Rig.template") << R"({
      "guid": "c0000000000000000000000000000001",
      "root": { "name": "Rig", "components": [ { "type": "Tarn.HierarchyTests.SpecialMarker" } ],
                "children": [ { "name": "Arm", "components": [ { "type": "Tarn.HierarchyTests.Marker" },
                                                               { "type": "Tarn.Gone.OldScript" } ] } ] } })";
    {
        // The enclosing block ends the project's lifetime before its folder is deleted; pointers
        // into the template must not outlive it.
        auto project = Engine::Project::Open(folder);
        ASSERT_NE(nullptr, project);
        auto* stored = dynamic_cast<Engine::ObjectTemplate*>(project->Assets().LoadAtPath("Assets/Rig.template"));
        ASSERT_NE(nullptr, stored);

        // The root's SpecialMarker comes first depth-first, yet the result is the Marker on Arm:
        // names match the exact type, not its bases. Both the short and the full name work.
        Engine::Component* first = SceneObjectExtensions::FindComponentInTemplate(*stored, "Marker");
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(&Marker::StaticType(), &first->GetType());
        EXPECT_EQ(first, SceneObjectExtensions::FindComponentInTemplate(*stored, "Tarn.HierarchyTests.Marker"));
        EXPECT_NE(nullptr, SceneObjectExtensions::FindComponentInTemplate(*stored, "SpecialMarker"));
        EXPECT_EQ(nullptr, SceneObjectExtensions::FindComponentInTemplate(*stored, "OldScript"));
        // Rig and Arm each have a transform although the stored text lists none.
        EXPECT_EQ(2u, SceneObjectExtensions::FindComponentsInTemplate(*stored, "Transform").size());
        EXPECT_EQ(1u, SceneObjectExtensions::FindComponentsInTemplate(*stored, "MissingComponent").size());
        // Every component derives from Component, but none has exactly that type, so the result is
        // empty.
        EXPECT_TRUE(SceneObjectExtensions::FindComponentsInTemplate(*stored, "Component").empty());
    }
    std::filesystem::remove_all(folder);
}

TEST_F(SceneObjectExtensionsTest, BoundsAndBodiesOfAHierarchy)
{
    using Engine::Vector3;
    Engine::Mesh cube;
    // Two opposite corners are enough to span a unit cube around the origin.
    cube.SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    root.GetTransform().SetPosition({10, 0, 0});
    // Without any renderer the bounds collapse to a zero-size box at the object's own position.
    EXPECT_EQ(SceneObjectExtensions::GetBounds(&root, true).center, Vector3(10, 0, 0));
    EXPECT_EQ(SceneObjectExtensions::GetBounds(&root, true).extents, Vector3::Zero());

    for (SceneObject* holder : {&a1, &shallowItem})
    {
        holder->AddComponent<Engine::MeshFilter>().SetSharedMesh(&cube);
        holder->AddComponent<Engine::MeshRenderer>();
    }
    // These are world positions, so Root's offset of 10 is not added on top.
    a1.GetTransform().SetPosition({12, 0, 0});
    shallowItem.GetTransform().SetPosition({10, 3, 0});
    // The boxes span x 11.5 to 12.5 around A1 and x 9.5 to 10.5, y 2.5 to 3.5 around the shallow
    // Item; the result is the smallest box enclosing both.
    const Engine::Bounds all = SceneObjectExtensions::GetBounds(&root, false);
    EXPECT_EQ(all.min(), Vector3(9.5f, -0.5f, -0.5f));
    EXPECT_EQ(all.max(), Vector3(12.5f, 3.5f, 0.5f));
    // With B inactive its Item drops out and the top falls from 3.5 to 0.5, unless the flag asks
    // for inactive objects too.
    b.SetActive(false);
    EXPECT_EQ(SceneObjectExtensions::GetBounds(&root, false).max(), Vector3(12.5f, 0.5f, 0.5f));
    EXPECT_EQ(SceneObjectExtensions::GetBounds(&root, true).max(), all.max());

    EXPECT_FALSE(SceneObjectExtensions::HasRigidbodyAncestor(&deepItem));
    a.AddComponent<Engine::Rigidbody>();
    EXPECT_TRUE(SceneObjectExtensions::HasRigidbodyAncestor(&deepItem));
    // The object itself counts as its own ancestor here, while a body on the sibling branch does
    // not count for the shallow Item.
    EXPECT_TRUE(SceneObjectExtensions::HasRigidbodyAncestor(&a));
    EXPECT_FALSE(SceneObjectExtensions::HasRigidbodyAncestor(&shallowItem));
    EXPECT_THROW(SceneObjectExtensions::HasRigidbodyAncestor(nullptr), Engine::NullReferenceException);
}

} // namespace HierarchyTests
