/*
 * Loads scene documents into a world, from a test project or from JSON built in memory, and checks
 * the objects, references, lifecycle steps and messages that result. The fixture opens the project
 * and directs the test components' entries into its call log, which Steps empties and filters.
 * Several tests also write a loaded scene back to JSON and compare the documents. Most faulty
 * input here is reported in the log, with the place in the document, while the rest of the scene
 * still loads; the messages are therefore compared word for word.
 */
#include "AssetTestTypes.h"

#include "support/SceneFixture.h"

#include "platform/assets/Project.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneFile.h"
#include "platform/world/MissingComponent.h"
#include "platform/world/Scene.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using namespace AssetTests;
using Engine::SceneFile;
using Engine::SceneObject;
using Strings = std::vector<std::string>;

namespace
{

class SceneFileTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        RegisterTypes();
        // The test components write through this shared pointer; TearDown resets it so that it
        // does not outlive the log.
        Calls = &calls;
        // The tests' asset paths, GUIDs and resource names refer to this project, and the member
        // keeps it open for the whole test.
        project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "assets-basic");
    }
    void TearDown() override { Calls = nullptr; }

    // The lifecycle entries recorded since the last call (asset after-load entries left out).
    Strings Steps()
    {
        Strings steps;
        // Take empties the log, so each call returns only what happened since the previous one.
        for (const std::string& entry : calls.Take())
            if (entry.find("OnAfterLoad") == std::string::npos)
                steps.push_back(entry);
        return steps;
    }

    static SceneObject& Child(const SceneObject& parent, int index)
    {
        return parent.GetTransform().GetChild(index).GetSceneObject();
    }

    std::unique_ptr<Engine::Project> project;
};

// The root's first step already names its peer, a child that comes later in the document. This
// works only if all objects exist and all fields are set before any component is started.
TEST_F(SceneFileTest, LoadCreatesTheHierarchyAndRunsEachStepOnceAfterAllFieldsAreSet)
{
    Engine::Scene* scene = SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "Main");
    EXPECT_EQ(scene->Path(), "Assets/Scenes/Main.scene");

    // Created and enabled steps already see every reference; the disabled component is only created
    // and the inactive object waits.
    EXPECT_EQ(Steps(), (Strings{"Root.OnCreate speed=3 peer=Child", "Root.OnEnable speed=3 peer=Child",
                                "Child.OnCreate speed=5 peer=Root", "Child.OnEnable speed=5 peer=Root",
                                "Off.OnCreate speed=7 peer=none"}));
    EXPECT_EQ(log.Warnings(), (Strings{"Assets/Scenes/Main.scene: objects[0].components[1].type: unknown component "
                                       "type 'Tarn.Unhooked.Thing'; kept as a missing component"}));

    const auto roots = scene->GetRootObjects();
    ASSERT_EQ(roots.size(), 2u);
    SceneObject& root = *roots[0];
    EXPECT_EQ(roots[1]->Name(), "Second");
    ASSERT_EQ(root.GetTransform().ChildCount(), 3);
    SceneObject& child = Child(root, 0);
    EXPECT_EQ(child.Name(), "Child");
    EXPECT_EQ(Child(root, 1).Name(), "Sleeper");
    EXPECT_FALSE(Child(root, 1).ActiveSelf());
    EXPECT_EQ(Child(root, 2).Name(), "Off");

    EXPECT_EQ(root.GetTransform().LocalPosition(), Engine::Vector3(0, 1, 0));
    // Rotations are compared by the angle between them, because converting from Euler angles
    // leaves rounding differences.
    EXPECT_LT(Engine::Quaternion::Angle(root.GetTransform().LocalRotation(), Engine::Quaternion::Euler(0, 90, 0)),
              1e-3f);
    auto* rootProbe = root.GetComponent<Probe>();
    auto* childProbe = child.GetComponent<Probe>();
    ASSERT_NE(rootProbe, nullptr);
    ASSERT_NE(childProbe, nullptr);
    EXPECT_EQ(rootProbe->Peer.Get(), childProbe);
    EXPECT_EQ(rootProbe->Target.Get(), &child.GetTransform());
    // The reference must lead to the very instance that Resources hands out, not to an equal copy.
    EXPECT_EQ(rootProbe->Asset.Get(), Engine::Resources::Load<Graph>("Story/Intro"));
    // A list of references can mix objects, including the one that owns the component.
    ASSERT_EQ(childProbe->Friends.size(), 2u);
    EXPECT_EQ(childProbe->Friends[0].Get(), &root);
    EXPECT_EQ(childProbe->Friends[1].Get(), &child);

    // A component of unknown type keeps its type name and its raw fields, so its data is not lost,
    // and it is disabled.
    auto* missing = root.GetComponent<Engine::MissingComponent>();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->MissingTypeName(), "Tarn.Unhooked.Thing");
    EXPECT_FALSE(missing->Enabled());
    EXPECT_EQ(missing->StoredFields(), Engine::Json({{"Power", 9}}));

    // Further frames must not repeat any lifecycle step, nor start the inactive object.
    Step(2);
    EXPECT_TRUE(Steps().empty());
    // Activation runs the postponed create and enable steps immediately; no frame passes before
    // the check.
    Child(root, 1).SetActive(true);
    EXPECT_EQ(Steps(), (Strings{"Sleeper.OnCreate speed=6 peer=none", "Sleeper.OnEnable speed=6 peer=none"}));
}

TEST_F(SceneFileTest, WrittenSceneReadsBackTheSame)
{
    // A GUID is accepted in place of a path, and the same GUID is expected in the written
    // document.
    Engine::Scene* scene = SceneFile::LoadAdditive(world, "a1000000000000000000000000000020");
    ASSERT_NE(scene, nullptr);
    const Engine::Json written = SceneFile::Write(*scene);
    EXPECT_EQ(written["guid"], "a1000000000000000000000000000020");

    Engine::Scene& copy = SceneFile::LoadDocument(world, written, "Copy", "copy");
    // Only the objects are compared, since they are the part that both documents must share.
    EXPECT_EQ(SceneFile::Write(copy)["objects"], written["objects"]);
    // The asset reference is written by GUID and comes back as the same instance.
    const auto& probe = copy.GetRootObjects()[0]->GetComponent<Probe>()->Asset;
    EXPECT_EQ(probe.Get(), Engine::Resources::Load<Graph>("Story/Intro"));

    // The process id in the name keeps test processes that run at the same time from using the
    // same file.
    const auto file = std::filesystem::temp_directory_path() / ("corvale-scene-" + std::to_string(::getpid()));
    ASSERT_TRUE(SceneFile::Save(copy, file));
    std::string error;
    const auto saved = Engine::ParseDocumentFile(file.string(), "saved", error);
    // Removed before the result is checked, because a failed ASSERT leaves the test at once and
    // would leave the file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(saved.has_value()) << error;
    EXPECT_EQ((*saved)["objects"], written["objects"]);
    // The copy was loaded under its own name, and its saved file must still carry a GUID that can
    // be parsed.
    EXPECT_TRUE(Engine::Guid::Parse((*saved)["guid"].get<std::string>()).has_value());
}

TEST_F(SceneFileTest, SingleLoadReplacesTheOtherScenesButKeepsThePersistentOne)
{
    Engine::Scene* main = SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene");
    ASSERT_NE(main, nullptr);
    SceneObject& kept = SceneObject::Create("Kept");
    world.MoveToPersistentScene(kept);
    // Tests false once the object is destroyed, so it can be checked after the load, when a plain
    // pointer could no longer be used.
    const Engine::Ref<SceneObject> root(main->GetRootObjects()[0]);

    // A scene that cannot be loaded leaves everything in place.
    EXPECT_EQ(SceneFile::LoadSingle(world, "Assets/Scenes/Nope.scene"), nullptr);
    EXPECT_EQ(log.Errors(),
              (Strings{"Cannot load the scene Assets/Scenes/Nope.scene: the project has no such scene."}));
    EXPECT_TRUE(root);

    Engine::Scene* other = SceneFile::LoadSingle(world, "Assets/Scenes/Other.scene");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(&world.ActiveScene(), other);
    // No frame has run since the load, so the old scene's objects are destroyed within the call
    // itself.
    EXPECT_FALSE(root);
    EXPECT_FALSE(kept.IsDestroyed());
    Strings names;
    for (const auto& loaded : world.Scenes())
        names.push_back(loaded->Name());
    // The order of the loaded scenes is not part of what is checked, so the names are sorted
    // before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"DontDestroyOnLoad", "Other"}));
    EXPECT_EQ(other->GetRootObjects()[0]->Name(), "Lonely");
}

} // namespace

namespace
{
TEST_F(SceneFileTest, DocumentsNestedTooDeepInMemoryStopAtTheBound)
{
    // Built by moves: a copy of a document this deep recurses once per level.
    Engine::Json node = {{"name", "Leaf"}};
    // Builds from the inside out: each pass wraps the previous node as the only child of a new
    // one, so the result is 1000 levels around the leaf.
    for (int level = 0; level < 1000; ++level)
    {
        Engine::Json parent = {{"name", "Level"}, {"children", Engine::Json::array()}};
        parent["children"].push_back(std::move(node));
        node = std::move(parent);
    }
    Engine::Json document = {{"objects", Engine::Json::array()}};
    document["objects"].push_back(std::move(node));
    Engine::Scene& scene = Engine::SceneFile::LoadDocument(world, document, "Deep", "deep.scene");
    // The part above the bound is still loaded, and the excess gives one error rather than one for
    // each level that was cut.
    EXPECT_EQ(scene.RootCount(), 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("scene objects nested deeper than 128 levels"), std::string::npos)
        << log.Errors()[0];
}
} // namespace

namespace
{
TEST_F(SceneFileTest, AnObjectsLayerIsReadWrittenWhenSetAndKeptInRange)
{
    // Covers a missing layer, a valid one, and 32, the first value above the range.
    const Engine::Json objects = Engine::Json::array(
        {{{"name", "Plain"}}, {{"name", "Layered"}, {"layer", 5}}, {{"name", "Wild"}, {"layer", 32}}});
    Engine::Scene& scene = SceneFile::LoadDocument(world, {{"objects", objects}}, "Layers", "layers.scene");
    const auto roots = scene.GetRootObjects();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->Layer(), 0);
    EXPECT_EQ(roots[1]->Layer(), 5);
    // An out-of-range layer in a document costs a warning and falls back to 0, whereas setting one
    // from code throws.
    EXPECT_EQ(roots[2]->Layer(), 0);
    EXPECT_EQ(log.Warnings(), (Strings{"layers.scene: objects[2].layer: a layer is a number from 0 to 31, found 32; "
                                       "the object keeps layer 0"}));
    EXPECT_THROW(roots[0]->SetLayer(-1), Engine::ArgumentOutOfRangeException);

    // Written only where it is set: files of objects without layers keep their form.
    const Engine::Json written = SceneFile::Write(scene)["objects"];
    EXPECT_FALSE(written[0].contains("layer"));
    EXPECT_EQ(written[1]["layer"], 5);
}
} // namespace

namespace
{
TEST_F(SceneFileTest, UnknownKeysAndFieldsAreReportedInDocumentOrderWithTheirPlaces)
{
    // Unknown keys of each object come in key order, before its known members are read; component
    // fields come last, in a second pass, each with its full place. A stored missing component keeps
    // its fields unread.
    const Engine::Json probe = {
        {"type", "Testing.Assets.Probe"}, {"extra", true}, {"fields", {{"Speed", "fast"}, {"Bogus", 1}}}};
    // This component has the same ill-typed Speed as the probe, but no warning is expected for it,
    // which shows that its fields are not interpreted.
    const Engine::Json kept = {{"type", "HostkitEngine.MissingComponent"}, {"fields", {{"Speed", "fast"}}}};
    const Engine::Json child = {{"name", "Child"}, {"components", Engine::Json::array({kept, probe})}};
    // Two unknown keys on the root and one in its transform stand beside valid members, so the
    // test also shows that reading goes on after each of them.
    const Engine::Json root = {{"name", "Root"},
                               {"aa", 1},
                               {"zz", 2},
                               {"transform", {{"skew", 0}, {"position", {1, 2, 3}}}},
                               {"children", Engine::Json::array({child})}};
    Engine::Scene& scene =
        SceneFile::LoadDocument(world, {{"objects", Engine::Json::array({root})}}, "Keys", "keys.scene");
    ASSERT_EQ(scene.RootCount(), 1);
    const SceneObject& made = Child(*scene.GetRootObjects()[0], 0);
    // The object has one component ahead of the two from the document, so document entry 0 is
    // found at index 1 here, while the messages count by document position.
    ASSERT_EQ(made.Components().size(), 3u);
    EXPECT_NE(dynamic_cast<Engine::MissingComponent*>(made.Components()[1].get()), nullptr);
    // Bogus is reported before Speed although the document lists Speed first, because fields are
    // visited in key order.
    EXPECT_EQ(log.Warnings(),
              (Strings{"keys.scene: objects[0].aa: unknown key of a scene object",
                       "keys.scene: objects[0].zz: unknown key of a scene object",
                       "keys.scene: objects[0].transform.skew: unknown key of a transform",
                       "keys.scene: objects[0].children[0].components[1].extra: unknown key of a component",
                       "keys.scene: objects[0].children[0].components[1].fields.Bogus: unknown field of "
                       "Testing.Assets.Probe",
                       "keys.scene: objects[0].children[0].components[1].fields.Speed: expected a number, found a "
                       "string"}));
    // The unknown key beside the position did not keep the position from being applied.
    EXPECT_EQ(scene.GetRootObjects()[0]->GetTransform().LocalPosition(), Engine::Vector3(1, 2, 3));
}
} // namespace
