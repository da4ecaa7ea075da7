/*
 * Opens small projects from the test data folder, or writes one in the temp folder, and checks
 * what comes back when assets are loaded by path, by GUID or through Resources. Loading is judged
 * from three sides: the returned objects and their references, the after-load lines that the test
 * types write to the call log, and the captured log messages. The fixture registers the types and
 * points the shared call log at its own member before a test body runs. Objects are reached
 * through an open Project, so a test holds its project for as long as it uses them. The last tests
 * feed systematically damaged text through the same path and compare the two ways of reading it.
 */
#include "AssetTestTypes.h"

#include "support/LogCapture.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace AssetTests;
using Engine::Guid;
using Strings = std::vector<std::string>;

namespace
{

// The result is dereferenced unchecked, so the text must be a literal that parses. Both 32 bare
// digits and the upper-case form with braces and dashes are used below.
Guid G(const char* text)
{
    return *Guid::Parse(text);
}

// GoogleTest builds a new fixture object for each test, so messages and calls recorded by one test
// cannot show up in the next.
class AssetDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Asset files name their types as text, so the types have to be in the registry before a
        // project loads anything.
        RegisterTypes();
        Calls = &calls;
    }
    // The pointer is global but its target is a member of this fixture. Clearing it stops a later
    // callback from writing to a destroyed log, since Record ignores calls while it is null.
    void TearDown() override { Calls = nullptr; }

    // The caller owns the project. Opening also makes it the current one, which is what the
    // Resources calls rely on.
    std::unique_ptr<Engine::Project> Open(const char* name)
    {
        return Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / name);
    }

    Testing::LogCapture log;
    Testing::CallLog calls;
};

// The first load has to bring in the other files that Intro refers to, although those refer back
// to it. Instances must be entered before their references are followed, or the cycle would never
// end or would give duplicates.
TEST_F(AssetDatabaseTest, CrossFileCycleLoadsWithOneInstancePerAssetAndAfterLoadLast)
{
    auto project = Open("assets-basic");
    auto& assets = project->Assets();
    auto* intro = dynamic_cast<Graph*>(assets.LoadAtPath("Assets/Resources/Story/Intro.asset"));
    ASSERT_NE(intro, nullptr);
    auto* outro = dynamic_cast<Graph*>(assets.LoadByGuid(G("a1000000000000000000000000000002")));
    ASSERT_NE(outro, nullptr);

    // Both ways across files, the same live instances.
    EXPECT_EQ(intro->Nested.Get(), outro);
    EXPECT_EQ(outro->Nested.Get(), intro);
    // The same GUID in another spelling must find the same object, so lookup goes by the parsed
    // value and not by the text.
    EXPECT_EQ(assets.LoadByGuid(G("{A1000000-0000-0000-0000-000000000001}")), intro);

    // Sub-object references, within the file and from the other file; cycles and duplicates.
    Node* hello = intro->Entry.Get();
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->Name(), "Hello");
    ASSERT_EQ(hello->Children.size(), 3u);
    Node* loop = hello->Children[0].Get();
    ASSERT_NE(dynamic_cast<SpecialNode*>(loop), nullptr);
    EXPECT_EQ(hello->Children[1].Get(), loop);
    EXPECT_FALSE(hello->Children[2].IsSet());
    EXPECT_EQ(loop->Children[0].Get(), hello);
    // Outro's entry is a sub-object that lives in Intro's file, so a reference across files can
    // name more than a main object.
    EXPECT_EQ(outro->Entry.Get(), loop);
    Node* back = dynamic_cast<Node*>(loop->Other.Get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name(), "Back");
    EXPECT_EQ(back->Children[0].Get(), hello);
    EXPECT_EQ(intro->allNodes.size(), 3u);

    // Every object of the three files loaded by the first call saw its references already set.
    EXPECT_EQ(calls.Take(), (Strings{"Intro.OnAfterLoad entry=Hello", "Hello.OnAfterLoad 2/3", "Loop.OnAfterLoad 1/1",
                                     "Out.OnAfterLoad 0/0", "Outro.OnAfterLoad entry=Loop", "Back.OnAfterLoad 1/1",
                                     "SharedNode.OnAfterLoad 0/0"}));
    EXPECT_TRUE(log.Lines().empty());

    // The reverse lookup, from a live object to its file's GUID and its id within that file. Loop
    // is a sub-object, hence id 2 and not main.
    auto location = assets.LocationOf(*loop);
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->File, G("a1000000000000000000000000000001"));
    EXPECT_EQ(location->Id, 2);
    EXPECT_FALSE(location->IsMain);
}

TEST_F(AssetDatabaseTest, UnloadReleasesTheObjectsAndALaterLoadReadsTheFileAgain)
{
    auto project = Open("assets-basic");
    auto& assets = project->Assets();
    // Held through a Ref and not a raw pointer, because the object is gone after Unload and a Ref
    // can still be asked about it.
    Engine::Ref<Engine::Object> first(assets.LoadAtPath("Assets/Resources/Config/Shared.asset"));
    ASSERT_TRUE(first);
    assets.Unload("Assets/Resources/Config/Shared.asset");
    // The two questions differ after an unload: the Ref converts to false because its target no
    // longer lives, yet IsSet stays true because it still names something. A reference that was
    // never assigned fails both.
    EXPECT_FALSE(first);
    EXPECT_TRUE(first.IsSet());
    auto* again = dynamic_cast<Everything*>(assets.LoadAtPath("Assets/Resources/Config/Shared.asset"));
    ASSERT_NE(again, nullptr);
    // The default of Count is 5, so 42 can only have come from reading the file.
    EXPECT_EQ(again->Count, 42);
}

TEST_F(AssetDatabaseTest, ResourcesLoadReturnsTheFirstObjectOfTheAskedType)
{
    // Resources::Load takes no project and works on the current one. This variable must stay alive
    // although the test never uses it again.
    auto project = Open("assets-basic");
    auto* shared = Engine::Resources::Load<Everything>("Config/Shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Count, 42);
    // A reference stored in a file and a load by resource path must end at one shared instance.
    EXPECT_EQ(shared->Story.Get(), Engine::Resources::Load<Graph>("Story/Intro"));

    // The main object first, then the sub-objects; base types match derived objects.
    EXPECT_EQ(Engine::Resources::Load<Engine::Object>("Config/Shared"), shared);
    Node* node = Engine::Resources::Load<Node>("Config/Shared");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Name(), "SharedNode");
    // Hello is a plain Node and does not match, so the search goes on to Loop, the first object
    // that is a SpecialNode.
    SpecialNode* special = Engine::Resources::Load<SpecialNode>("Story/Intro");
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->Name(), "Loop");

    // Absent type or path, or a scene: none, without a message.
    EXPECT_EQ(Engine::Resources::Load<Graph>("Config/Shared"), nullptr);
    EXPECT_EQ(Engine::Resources::Load<Graph>("Config/Missing"), nullptr);
    // A resource path starts below the Resources folder and has no extension, so the full asset
    // path of an existing file finds nothing here.
    EXPECT_EQ(Engine::Resources::Load<Graph>("Assets/Resources/Story/Intro.asset"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AssetDatabaseTest, ProjectReadsItsSettingsAndListsItsFiles)
{
    auto project = Open("assets-basic");
    EXPECT_EQ(&Engine::Project::Current(), project.get());
    EXPECT_EQ(project->Name(), "Basic");
    EXPECT_EQ(project->StartScene(), "Assets/Scenes/Main.scene");
    // A key without an accessor of its own can still be read from the raw settings. The fallback
    // is 0, so 3 proves that it was present.
    EXPECT_EQ(project->Settings().value("extra", 0), 3);
    // The list is in path order and includes scenes and templates as well as assets.
    EXPECT_EQ(project->Assets().AllAssetPaths(),
              (Strings{"Assets/Resources/Config/Shared.asset", "Assets/Resources/Story/Intro.asset",
                       "Assets/Resources/Story/Outro.asset", "Assets/Scenes/Main.scene", "Assets/Scenes/Other.scene",
                       "Assets/Templates/Walker.template"}));
    EXPECT_EQ(Engine::AssetDatabase::ResourcePathOf("Assets/Resources/Story/Intro.asset"), "Story/Intro");
    // The dot belongs to a folder name. Just an extension on the last part of the path is cut off,
    // so nothing is removed here.
    EXPECT_EQ(Engine::AssetDatabase::ResourcePathOf("Assets/Resources/a.b/c"), "a.b/c");
    EXPECT_EQ(Engine::AssetDatabase::ResourcePathOf("Assets/Scenes/Main.scene"), "");
    {
        // Opening a second project makes it current, and destroying it at the end of this block
        // gives the place back to the outer one.
        auto inner = Open("assets-errors");
        EXPECT_EQ(&Engine::Project::Current(), inner.get());
    }
    EXPECT_EQ(&Engine::Project::Current(), project.get());
    project.reset();
    EXPECT_EQ(Engine::Project::CurrentOrNull(), nullptr);
    EXPECT_EQ(Engine::Project::Open("/no/such/folder"), nullptr);
}

TEST_F(AssetDatabaseTest, BrokenFilesAreReportedWithTheirPlaceAndTheRestLoads)
{
    auto project = Open("assets-errors");
    auto& assets = project->Assets();
    // Nothing has been loaded yet: syntax errors and GUID collisions are found while the project
    // is being opened.
    EXPECT_EQ(log.Errors(),
              (Strings{"Assets/Resources/Broken.asset:4:27: syntax error while parsing object key - unexpected ','; "
                       "expected string literal",
                       "Duplicate GUID b2000000000000000000000000000001 in Assets/Resources/First.asset and "
                       "Assets/Resources/Second.asset; the GUID keeps naming Assets/Resources/First.asset"}));
    // The log is emptied between steps so that each later check sees just the messages of its own
    // load.
    log.Clear();

    EXPECT_EQ(assets.LoadByGuid(G("b2000000000000000000000000000001"))->Name(), "First");
    // Losing the GUID to First.asset does not make the second file unusable; its path still leads
    // to it.
    EXPECT_EQ(assets.LoadAtPath("Assets/Resources/Second.asset")->Name(), "Second");
    // The syntax error was reported on opening, so asking for the file again returns null without
    // repeating the message.
    EXPECT_EQ(assets.LoadAtPath("Assets/Resources/Broken.asset"), nullptr);
    EXPECT_TRUE(log.Lines().empty());

    // An unknown type is noticed on loading and not on opening. Here it is the main object's type,
    // so there is nothing to return.
    EXPECT_EQ(assets.LoadAtPath("Assets/Resources/Unknown.asset"), nullptr);
    EXPECT_EQ(log.Errors(),
              (Strings{"Assets/Resources/Unknown.asset: type: unknown type 'Testing.Assets.NoSuchType'; the object is "
                       "skipped"}));
    log.Clear();

    auto* mixed = dynamic_cast<Graph*>(assets.LoadAtPath("Assets/Resources/Mixed.asset"));
    ASSERT_NE(mixed, nullptr);
    EXPECT_FALSE(mixed->Entry.IsSet());
    EXPECT_FALSE(mixed->Nested.IsSet());
    // References that cannot be resolved keep their slot as unset entries, so the list still has 3
    // elements and the indices match those in the file and in the warnings.
    ASSERT_EQ(mixed->allNodes.size(), 3u);
    EXPECT_EQ(mixed->allNodes[0]->Name(), "Fine");
    EXPECT_FALSE(mixed->allNodes[1].IsSet());
    EXPECT_FALSE(mixed->allNodes[2].IsSet());
    EXPECT_EQ(mixed->allNodes[0]->Children.size(), 3u);
    EXPECT_EQ(log.Errors(), (Strings{"Assets/Resources/Mixed.asset: objects[1].type: unknown type "
                                     "'Testing.Assets.Missing'; the object is skipped"}));
    // A bad reference or field costs only itself and gives a warning, whereas a skipped object
    // gives an error. The main object's fields are reported before those of objects[0].
    EXPECT_EQ(log.Warnings(),
              (Strings{
                  "Assets/Resources/Mixed.asset: fields.Entry: no object with id 2 in this file",
                  "Assets/Resources/Mixed.asset: fields.Nested: expected a reference to Testing.Assets.Graph, found "
                  "Testing.Assets.Node 'Fine'",
                  "Assets/Resources/Mixed.asset: fields.allNodes[1]: expected a reference to Testing.Assets.Node, "
                  "found Testing.Assets.Everything ''",
                  "Assets/Resources/Mixed.asset: fields.allNodes[2]: no object with id 2 in this file",
                  "Assets/Resources/Mixed.asset: objects[0].fields.Bogus: unknown field of Testing.Assets.Node",
                  "Assets/Resources/Mixed.asset: objects[0].fields.Children[0]: expected a reference, found a number",
                  "Assets/Resources/Mixed.asset: objects[0].fields.Children[1]: no object with id 99 in this file",
                  "Assets/Resources/Mixed.asset: objects[0].fields.Children[2]: expected a GUID text in the "
                  "reference",
              }));
}

// Damaged copies of a valid file: every truncation, values of the wrong kind everywhere, numbers out
// of every range and nesting far deeper than any document.
std::vector<std::string> DamagedCopies()
{
    // Big and Huge sit exactly on the lowest signed and the highest unsigned 64-bit value, so the
    // undamaged text already touches the edges of the number parsing.
    const std::string valid = R"({"guid": "c3000000000000000000000000000001", "type": "Testing.Assets.Everything",
        "fields": {"Count": 3, "Big": -9223372036854775808, "Huge": 18446744073709551615, "Ratio": 0.1,
                   "Feeling": "Joyful", "Turn": {"euler": [0, 90, 0]}, "Curve": {"keys": [[0, 0, 1, 1]]},
                   "Tags": [{"Label": "a"}], "Maybe": null, "Story": {"id": 1}, "Numbers": [1, 2, 3]},
        "objects": [{"id": 1, "type": "Testing.Assets.Graph", "fields": {"Nested": {"id": 0}}}]})";
    std::vector<std::string> damaged;
    // The cuts fall after 0, 7, 14 and more characters. The first gives an empty file, and the
    // complete text is not among them.
    for (std::size_t length = 0; length < valid.size(); length += 7)
        damaged.push_back(valid.substr(0, length));
    for (const char* value : {"null", "true", "-1", "1e308", "-1e400", "99999999999999999999999", "\"x\"", "[]", "{}",
                              "[[[[1]]]]", "{\"id\": {}}", "{\"guid\": 5}", "{\"euler\": 1}"})
    {
        // No string in the text contains a colon, so each one found stands between a key and its
        // value. The search runs over the valid text, so colons inside an inserted value do not
        // matter.
        for (std::size_t at = valid.find(':'); at != std::string::npos; at = valid.find(':', at + 1))
        {
            std::string copy = valid;
            // The value is taken to end at the next comma or closing bracket. For "Count": 3 that
            // swaps exactly the number and the copy stays well-formed. For "euler": [0, 90, 0] it
            // swaps just "[0", and the leftover ", 90, 0]" makes the copy malformed. Both kinds
            // are wanted.
            const std::size_t end = copy.find_first_of(",}]", at + 1);
            copy.replace(at + 1, end - at - 1, value);
            damaged.push_back(copy);
        }
    }
    // First bare nesting, where the root is not even an object, then nesting inside the fields of
    // an otherwise proper header, so that the depth is met at a different stage.
    damaged.push_back(std::string(100000, '[') + std::string(100000, ']'));
    damaged.push_back(
        R"({"guid": "c3000000000000000000000000000001", "type": "Testing.Assets.Everything", "fields": )" +
        std::string(5000, '[') + std::string(5000, ']') + "}");
    return damaged;
}

// Each must load or fail with a message.
TEST_F(AssetDatabaseTest, DamagedFilesNeverCrashOrHang)
{
    const std::vector<std::string> damaged = DamagedCopies();
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("corvale-damaged-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Assets");
    for (const std::string& text : damaged)
    {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the project reads it.
        std::ofstream(folder / "Assets" / "Damaged.asset", std::ios::trunc) << text;
        log.Clear();
        // A new project for each copy, because opening is when files are scanned. The result must
        // not be null: one damaged asset does not keep a project from opening.
        auto project = Engine::Project::Open(folder);
        ASSERT_NE(project, nullptr);
        const Engine::Object* loaded = project->Assets().LoadAtPath("Assets/Damaged.asset");
        if (loaded != nullptr)
            continue;
        // A file that does not load says so, naming itself (when the project is opened or when loaded).
        const std::vector<std::string> errors = log.Errors();
        ASSERT_FALSE(errors.empty()) << text.substr(0, 120);
        EXPECT_TRUE(errors.front().starts_with("Assets/Damaged.asset")) << errors.front();
    }
    std::filesystem::remove_all(folder);
}

// Well-formed files are read from a flat document, others (a byte order mark first) through a Json
// tree: both give the same objects, values and messages, however wrong the values.
TEST_F(AssetDatabaseTest, FlatAndGeneralReadingGiveTheSameObjectsAndMessages)
{
    const auto folder = std::filesystem::temp_directory_path() / ("corvale-flat-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Assets");
    // Turns one reading into plain text, the objects first and then the messages, so that two
    // readings can be compared as lists of strings.
    const auto read = [&](const std::string& text)
    {
        std::ofstream(folder / "Assets" / "Read.asset", std::ios::trunc) << text;
        // Cleared before opening, so messages from the scan count as well as those from loading.
        log.Clear();
        auto project = Engine::Project::Open(folder);
        Strings result;
        for (Engine::Object* object : project->Assets().LoadAllAtPath("Assets/Read.asset"))
        {
            // Writing the fields back out exposes their values, which the object's ToString alone
            // need not show.
            Engine::WriteContext writer(nullptr);
            result.push_back(object->ToString() + " " + Engine::WriteObjectFields(*object, writer).dump());
        }
        for (const Testing::CapturedLine& line : log.Lines())
            result.push_back(std::to_string(static_cast<int>(line.Level)) + " " + line.Text);
        return result;
    };
    int compared = 0;
    for (const std::string& text : DamagedCopies())
        if (std::string error; Engine::ParseDocument(text, "", error))
        {
            SCOPED_TRACE(text.substr(0, 200));
            // The three bytes are the UTF-8 byte order mark. They change which reader is used and
            // nothing in the document itself.
            EXPECT_EQ(read(text), read("\xEF\xBB\xBF" + text));
            ++compared;
        }
    // Copies that do not parse are passed over above. Without this count the test would also pass
    // if nearly nothing had been compared.
    EXPECT_GT(compared, 100);
    std::filesystem::remove_all(folder);
}

} // namespace
