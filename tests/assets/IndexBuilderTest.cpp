/*
 * Runs IndexBuilder on temporary copies of test projects and checks the collected entries, the
 * reported problems and the index file it writes. Rebuild joins the two stages: Collect gives the
 * entries of the open project, and Write stores them at the index path, leaves an equal file
 * alone, or declines. A test calls OpenCopy first, since the fixture starts without a project, and
 * Reopen when assets added or edited on disk have to be seen. The log capture lasts for the whole
 * test, so it is cleared where earlier messages would get in the way.
 */
#include "support/LogCapture.h"

#include "assets/AssetTypes.h"
#include "assets/Index.h"
#include "assets/IndexBuilder.h"
#include "platform/assets/Project.h"
#include "platform/assets/Resources.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using Tarn::AssetManagement::Index;
using Tarn::AssetManagement::IndexBuilder;
using Tarn::AssetManagement::IndexEntry;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

namespace
{

// Rebuild passes this to every Write, and the tests expect the index to keep it from one rebuild
// to the next.
constexpr const char* IndexGuid = "f0e73c599a258f64b8e4add73a932bdd";

// Scenes are 1 and data bundles 0; nothing else is indexed.
std::optional<std::int32_t> TestCategories(Engine::AssetKind kind, const Engine::Json& document)
{
    // A scene is recognised by its kind alone, so its document is not looked at.
    if (kind == Engine::AssetKind::Scene)
        return 1;
    // A document without a type reads as an empty string here and so ends up without a category,
    // which Collect counts as uncategorised and not as a problem.
    if (document.value("type", "") == "Tarn.AssetManagement.DataBundle")
        return 0;
    return std::nullopt;
}

std::string ReadText(const fs::path& file)
{
    // Binary mode keeps line endings as they are, so comparing two texts compares the files byte
    // for byte.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Works on a copy of a data project, so that written files never touch the sources.
class IndexBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override { Tarn::AssetManagement::RegisterAssetTypes(); }
    void TearDown() override
    {
        // The project is closed before the folder it was opened from is removed.
        project.reset();
        // With an error code, a failed removal does not throw out of the clean-up.
        std::error_code error;
        fs::remove_all(copy, error);
    }

    void OpenCopy(const char* name)
    {
        // The process number keeps test programs that run at the same time out of each other's
        // copies.
        copy = fs::temp_directory_path() / ("corvale-index-" + std::to_string(::getpid()) + "-" + name);
        // A folder left by an interrupted run could carry the same name, and copying onto its
        // files would fail.
        fs::remove_all(copy);
        fs::copy(fs::path(CORVALE_TEST_DATA) / name, copy, fs::copy_options::recursive);
        Reopen();
    }
    void Reopen()
    {
        // The old project is released first, so two are never open on the same copy.
        project.reset();
        project = Engine::Project::Open(copy);
        ASSERT_NE(project, nullptr);
    }
    IndexBuilder::WriteOutcome Rebuild(const char* path = "Assets/Resources/Index.asset")
    {
        // Collect gets the index path as well, so that it can leave the index out of its own
        // entries.
        const auto result = IndexBuilder::Collect(*project, TestCategories, path);
        return IndexBuilder::Write(*project, path, result.Entries, IndexGuid);
    }
    // Keeps the errors that mention the index, so that other errors do not shift the positions the
    // test compares.
    Strings ProblemLines() const
    {
        Strings lines;
        for (const std::string& line : log.Errors())
            if (line.find("index") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    Testing::LogCapture log;
    fs::path copy;
    std::unique_ptr<Engine::Project> project;
};

TEST_F(IndexBuilderTest, ProblemsAreReportedByFileAndTheOtherFilesStillIndexed)
{
    OpenCopy("index-problems");
    log.Clear();
    const auto result = IndexBuilder::Collect(*project, TestCategories, IndexBuilder::DefaultIndexPath);

    EXPECT_EQ(result.Entries, (std::vector<IndexEntry>{
                                  {"Assets/Resources/Good.asset", "d1000000000000000000000000000001", 0},
                                  {"Assets/Scenes/Main.scene", "d1000000000000000000000000000003", 1},
                              }));
    // The four are an unreadable file, a missing GUID, a malformed GUID and a repeated GUID.
    EXPECT_EQ(result.Problems, 4);
    EXPECT_EQ(result.Uncategorised, 1);
    const Strings problems = ProblemLines();
    ASSERT_EQ(problems.size(), 4u);
    // rfind with position 0 matches only at the start of the line, so a result of 0 means "begins
    // with". The reader's own reason follows and is left open.
    EXPECT_EQ(problems[0].rfind("Assets/Resources/Broken.asset: the file cannot be read, so it is not indexed: ", 0),
              0u);
    EXPECT_EQ(problems[1], "Assets/Resources/NoGuid.asset: guid: missing, so the file is not indexed");
    EXPECT_EQ(problems[2], "Assets/Resources/NotAGuid.asset: guid: \"xyz\" is not a GUID, so the file is not indexed");
    // The two files spell the GUID differently, with and without dashes and capitals, and still
    // count as a repeat; the first path is the one kept.
    EXPECT_EQ(problems[3], "Assets/Resources/Twin.asset: guid: D1000000-0000-0000-0000-000000000001 is also the GUID "
                           "of Assets/Resources/Good.asset; only Assets/Resources/Good.asset is indexed");
}

TEST_F(IndexBuilderTest, WrittenIndexLoadsAndARebuildWithoutChangesLeavesItAsItIs)
{
    OpenCopy("index-problems");
    const fs::path file = copy / "Assets/Resources/Index.asset";
    ASSERT_EQ(Rebuild(), IndexBuilder::WriteOutcome::Written);
    const std::string written = ReadText(file);

    Reopen();
    auto* index = Engine::Resources::Load<Index>("Index");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(project->Assets().GuidAtPath("Assets/Resources/Index.asset"), Engine::Guid::Parse(IndexGuid));
    // A new index starts at version 0.
    EXPECT_EQ(index->Version(), 0);
    EXPECT_EQ(index->GuidToResourcePath("d1000000-0000-0000-0000-000000000001"), "Good");
    EXPECT_EQ(index->GetAssetsOfType(1).size(), 1u);
    for (const std::string& warning : log.Warnings())
        EXPECT_EQ(warning.find("Index.asset"), std::string::npos) << warning;

    // The index is not an entry of itself, so rebuilding it changes nothing.
    EXPECT_EQ(Rebuild(), IndexBuilder::WriteOutcome::Unchanged);
    // Not even the version may move when the entries are the same.
    EXPECT_EQ(ReadText(file), written);

    // A new asset: the same GUID, the authoring tool's listeners kept, and a higher version.
    std::ofstream(copy / "Assets/Resources/New.asset")
        << R"({ "guid": "d1000000000000000000000000000004", "type": "Tarn.AssetManagement.DataBundle" })";
    const std::string listener = R"([{"method":"Refresh","target":{"guid":"d1000000000000000000000000000001"}}])";
    std::string edited = written;
    const std::string empty = "\"Changed\": []";
    // If the written text had no empty list here, find would return npos and replace would throw,
    // so the edit cannot be skipped unnoticed.
    edited.replace(edited.find(empty), empty.size(), "\"Changed\": " + listener);
    std::ofstream(file, std::ios::trunc) << edited;
    // Makes the project see both the new asset and the edited index.
    Reopen();
    ASSERT_EQ(Rebuild(), IndexBuilder::WriteOutcome::Written);
    Reopen();
    index = Engine::Resources::Load<Index>("Index");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->Version(), 1);
    // The listeners must come back in the same compact spelling, so this searches for the exact
    // text that was put in.
    EXPECT_NE(ReadText(file).find("\"Changed\": " + listener), std::string::npos);
    EXPECT_EQ(index->Changed.PersistedListeners().size(), 1u);
    EXPECT_TRUE(index->GuidExists("d1000000000000000000000000000004"));
    EXPECT_EQ(project->Assets().GuidAtPath("Assets/Resources/Index.asset"), Engine::Guid::Parse(IndexGuid));
}

TEST_F(IndexBuilderTest, AFileThatIsNotAnIndexIsNeverOverwritten)
{
    OpenCopy("index-problems");
    // The first is a readable asset of another type and the second cannot be read at all; both
    // must survive unchanged.
    for (const char* path : {"Assets/Resources/Good.asset", "Assets/Resources/Broken.asset"})
    {
        SCOPED_TRACE(path);
        const std::string before = ReadText(copy / path);
        log.Clear();
        EXPECT_EQ(Rebuild(path), IndexBuilder::WriteOutcome::Failed);
        EXPECT_EQ(ReadText(copy / path), before);
        ASSERT_FALSE(log.Errors().empty());
        EXPECT_EQ(log.Errors().back().rfind(
                      std::string(path) + ": not overwritten: the file there is not a readable index", 0),
                  0u);
    }
}

TEST_F(IndexBuilderTest, ATakenIndexGuidGivesTheNewIndexAnotherOne)
{
    OpenCopy("index-problems");
    const auto result = IndexBuilder::Collect(*project, TestCategories, "Assets/Index.asset");
    // The GUID offered here already belongs to Good.asset, so Write has to choose another and
    // still succeed.
    EXPECT_EQ(IndexBuilder::Write(*project, "Assets/Index.asset", result.Entries, "d1000000000000000000000000000001"),
              IndexBuilder::WriteOutcome::Written);
    // Only the start is compared, because the message goes on with the newly chosen GUID.
    EXPECT_EQ(log.Warnings().back().rfind("Assets/Index.asset: the index's usual GUID d1000000000000000000000000000001 "
                                          "is taken by Assets/Resources/Good.asset; the index gets ",
                                          0),
              0u);
    Reopen();
    const auto guid = project->Assets().GuidAtPath("Assets/Index.asset");
    ASSERT_TRUE(guid.has_value());
    EXPECT_NE(*guid, *Engine::Guid::Parse("d1000000000000000000000000000001"));
}

TEST_F(IndexBuilderTest, IndexPathComesFromTheProjectSettingsAndMustStayInside)
{
    OpenCopy("index-problems");
    EXPECT_EQ(IndexBuilder::IndexAssetPath(*project), "Assets/Resources/Index.asset");

    struct Case
    {
        // Raw JSON text, quotes included where the value is a string, so that a number can be
        // tried too.
        const char* Setting;
        std::optional<std::string> Path;
    };
    // The "./" is dropped from the accepted path. The others are refused for climbing out of the
    // project, directly or after "Assets/..", for being absolute, for a backslash, for another
    // extension, for being empty and for not being a string.
    const Case cases[] = {
        {R"("Assets/Data/./Index.asset")", "Assets/Data/Index.asset"},
        {R"("../Index.asset")", std::nullopt},
        {R"("Assets/../../Index.asset")", std::nullopt},
        {R"("/tmp/Index.asset")", std::nullopt},
        {R"("Assets\\Index.asset")", std::nullopt},
        {R"("Assets/Index.json")", std::nullopt},
        {R"("")", std::nullopt},
        {"42", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Setting);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the project is opened again.
        std::ofstream(copy / "project.json") << std::string(R"({ "index": )") + c.Setting + " }";
        Reopen();
        log.Clear();
        EXPECT_EQ(IndexBuilder::IndexAssetPath(*project), c.Path);
        // A refused setting logs exactly one error, an accepted one none.
        EXPECT_EQ(log.Errors().size(), c.Path ? 0u : 1u);
        if (!c.Path && !log.Errors().empty())
        {
            EXPECT_EQ(log.Errors()[0].rfind("project.json: index: ", 0), 0u);
        }
    }
}

} // namespace

namespace
{

TEST_F(IndexBuilderTest, TheIndexIsNeverWrittenOutsideTheProject)
{
    // This folder lies beside the copy, so TearDown does not remove it and the test has to do so
    // itself.
    const fs::path outside = fs::temp_directory_path() / ("corvale-index-outside-" + std::to_string(::getpid()));
    fs::remove_all(outside);
    fs::create_directories(outside);
    OpenCopy("index-basic");
    // A linked folder inside the project leading out of it.
    fs::create_directory_symlink(outside, copy / "Assets/Linked");
    log.Clear();
    EXPECT_EQ(Rebuild("Assets/Linked/Index.asset"), IndexBuilder::WriteOutcome::Refused);
    EXPECT_EQ(log.Errors(),
              Strings{"Assets/Linked/Index.asset: refused: writing there would leave the project folder"});
    // A refused write must not leave a temporary file behind either.
    EXPECT_TRUE(fs::is_empty(outside));

    // An index that is a link out of the project.
    std::ofstream(outside / "Index.asset") << "theirs";
    // The real index makes room for a link of the same name; writing through it would change the
    // file outside.
    fs::remove(copy / "Assets/Resources/Index.asset");
    fs::create_symlink(outside / "Index.asset", copy / "Assets/Resources/Index.asset");
    EXPECT_EQ(Rebuild(), IndexBuilder::WriteOutcome::Refused);
    EXPECT_EQ(ReadText(outside / "Index.asset"), "theirs");
    fs::remove_all(outside);
}

TEST_F(IndexBuilderTest, AWrittenIndexKeepsItsPermissionsAndLeavesTheOldTemporaryNameAlone)
{
    OpenCopy("index-basic");
    const fs::path index = copy / "Assets/Resources/Index.asset";
    fs::remove(index);
    Reopen();
    ASSERT_EQ(Rebuild(), IndexBuilder::WriteOutcome::Written);
    // A mode unlike the usual default, so that an index replaced by a fresh file would show.
    fs::permissions(index, fs::perms(0640));
    // Write must not take this name for its own temporary file, or the user's text would be lost.
    std::ofstream(copy / "Assets/Resources/Index.asset.tmp") << "a user's file";
    std::ofstream(copy / "Assets/Resources/Extra.asset")
        << R"({"guid": "d2000000000000000000000000000009", "type": "Tarn.AssetManagement.DataBundle"})";
    // With Extra.asset seen, the next rebuild has something to write; otherwise it would be
    // Unchanged and prove nothing.
    Reopen();

    ASSERT_EQ(Rebuild(), IndexBuilder::WriteOutcome::Written);
    EXPECT_NE(ReadText(index).find("Extra.asset"), std::string::npos);
    EXPECT_EQ(fs::status(index).permissions() & fs::perms::mask, fs::perms(0640));
    EXPECT_EQ(ReadText(copy / "Assets/Resources/Index.asset.tmp"), "a user's file");
}

} // namespace
