/*
 * Checks the lookups of Index by GUID, path, category and folder, and the warnings for entries it
 * cannot use. The first fixture fills an index in code through SetEntries, which builds the tables
 * and logs its warnings at once, so SetUp already leaves one in the log. The second loads an index
 * from a test project, which the typed Load and the folder queries need. GUIDs are compared by
 * value, while results and messages keep the text they were given.
 */
#include "support/LogCapture.h"

#include "assets/AssetTypes.h"
#include "assets/DataBundle.h"
#include "assets/Index.h"
#include "core/NotifySettings.h"
#include "platform/assets/Project.h"
#include "platform/assets/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

using Tarn::AssetManagement::Index;
using Tarn::AssetManagement::IndexEntry;
using Strings = std::vector<std::string>;

namespace
{

// The numbers match the categories in the entries below; the queries take either such an enum or a
// plain number.
enum class Kind : std::int32_t
{
    Bundle = 0,
    Scene = 1,
    Tag = 3,
};

// Built in code: every spelling of a GUID, an unparsable one, an entry without a path.
class IndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        index.SetName("Index");
        // Six entries, five of them with a usable GUID. Of the three in category 3, one has the
        // text "xyz" and drops out, which leaves two tags.
        index.SetEntries({
            {"Assets/Resources/Story/Intro.asset", "a1000000000000000000000000000001", 4},
            {"Assets/Resources/Tags/Red.asset", "{B2000000-0000-0000-0000-000000000002}", 3},
            {"Assets/Resources/Broken.asset", "xyz", 3},
            {"Assets/Scenes/Forest.scene", "c3000000-0000-0000-0000-000000000003", 1},
            {"", "d4000000000000000000000000000004", 0},
            {"Assets/Resources/Tags/Blue.asset", "(b2000000-0000-0000-0000-000000000005)", 3},
        });
    }

    // Has to exist before SetUp fills the index, because the warning the first test looks for is
    // logged there.
    Testing::LogCapture log;
    Index index;
};

TEST_F(IndexTest, UnparsableGuidIsWarnedWithTheIndexAsContextAndLeftOutOfEveryTable)
{
    // One warning in total: the entry without a path is accepted silently.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, Engine::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].Text,
              "[Tarn.AssetManagement]: Unable to parse assetGUID for Assets/Resources/Broken.asset - xyz");
    EXPECT_EQ(log.Lines()[0].Context, &index);

    // The entry with the empty path counts here: 6 entries less the unparsable one make 5.
    EXPECT_EQ(index.GuidToEntry().Size(), 5u);
    EXPECT_FALSE(index.AssetPathToEntry().contains("Assets/Resources/Broken.asset"));
    Strings tags;
    for (const IndexEntry* entry : index.GetAssetsOfType(Kind::Tag))
        tags.push_back(entry->AssetPath);
    // Within a category the entries keep the order in which they were given.
    EXPECT_EQ(tags, (Strings{"Assets/Resources/Tags/Red.asset", "Assets/Resources/Tags/Blue.asset"}));
}

TEST_F(IndexTest, EverySpellingOfAGuidFindsTheSameEntry)
{
    const IndexEntry* red = index.AssetPathToEntry().at("Assets/Resources/Tags/Red.asset");
    // Plain, with dashes, in braces and in parentheses, in small or capital letters. The entry
    // itself was stored with braces and capitals.
    for (const char* spelling : {"b2000000000000000000000000000002", "B2000000000000000000000000000002",
                                 "b2000000-0000-0000-0000-000000000002", "{b2000000-0000-0000-0000-000000000002}",
                                 "(B2000000-0000-0000-0000-000000000002)"})
    {
        SCOPED_TRACE(spelling);
        const IndexEntry* found = nullptr;
        EXPECT_TRUE(index.TryGuidToIndexEntry(spelling, found));
        EXPECT_EQ(found, red);
        EXPECT_TRUE(index.GuidExists(spelling));
        // The part up to "Resources/" and the extension are cut: "Assets/Resources/Tags/Red.asset"
        // becomes "Tags/Red".
        EXPECT_EQ(index.GuidToResourcePath(spelling), "Tags/Red");
    }
    const IndexEntry* found = nullptr;
    EXPECT_TRUE(index.TryGuidToIndexEntry(*Engine::Guid::Parse("b2000000000000000000000000000002"), found));
    EXPECT_EQ(found, red);
}

TEST_F(IndexTest, QueriesWithEmptyMalformedOrUnknownGuidsFindNothing)
{
    // In order: empty, not a GUID, one digit short, an opening brace without its partner, and a
    // well-formed GUID that no entry has.
    for (const char* guid : {"", "xyz", "b2000000-0000-0000-0000-00000000000", "{b2000000000000000000000000000002",
                             "e5000000000000000000000000000005"})
    {
        SCOPED_TRACE(guid);
        // Starts out pointing at a real entry, so the check below proves that a failed lookup
        // resets it to null.
        const IndexEntry* found = &index.Entries()[0];
        EXPECT_FALSE(index.TryGuidToIndexEntry(guid, found));
        EXPECT_EQ(found, nullptr);
        EXPECT_FALSE(index.GuidExists(guid));
        EXPECT_EQ(index.GuidToResourcePath(guid), "");
        EXPECT_FALSE(index.ValidateGuid(guid, 3));
        // No project is open in this fixture; a GUID that finds no entry gives null all the same.
        EXPECT_EQ(index.Load<Tarn::Core::NotifySettings>(guid), nullptr);
    }
}

TEST_F(IndexTest, DiagnosticTextsQuoteTheCallersText)
{
    struct Case
    {
        const char* Guid;
        const char* Path;
        const char* FileName;
    };
    // An empty, a malformed, an unknown GUID and one whose entry has no path each get their own
    // text in angle brackets, and the last two repeat the caller's spelling. The scene lies
    // outside Resources, so its path keeps "Assets/" and loses just the extension.
    const Case cases[] = {
        {"", "<null or empty guid>", "<null or empty guid>"},
        {"xyz", "<invalid guid format>", "<invalid guid format>"},
        {"{E5000000-0000-0000-0000-000000000005}", "<guid:{E5000000-0000-0000-0000-000000000005} not found in index>",
         "<guid:{E5000000-0000-0000-0000-000000000005} not found in index>"},
        {"d4000000-0000-0000-0000-000000000004", "<guid:d4000000-0000-0000-0000-000000000004 path empty>",
         "<guid:d4000000-0000-0000-0000-000000000004 path empty>"},
        {"A1000000000000000000000000000001", "Story/Intro", "Intro"},
        {"c3000000000000000000000000000003", "Assets/Scenes/Forest", "Forest"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Guid);
        EXPECT_EQ(index.GuidToResourcePathDebug(c.Guid), c.Path);
        EXPECT_EQ(index.GuidToResourceFilenameDebug(c.Guid), c.FileName);
    }
}

TEST_F(IndexTest, ValidateGuidNeedsTheEntrysCategory)
{
    EXPECT_TRUE(index.ValidateGuid("b2000000000000000000000000000002", 3));
    EXPECT_TRUE(index.ValidateGuid("b2000000000000000000000000000002", Kind::Tag));
    // The GUID is known, but its entry has category 3 and Scene is 1, so being in the index is not
    // enough.
    EXPECT_FALSE(index.ValidateGuid("b2000000000000000000000000000002", Kind::Scene));
    EXPECT_EQ(index.AssetPathToEntry().at("Assets/Scenes/Forest.scene")->GetAssetEnum<Kind>(), Kind::Scene);
}

TEST_F(IndexTest, CategoryWithoutEntriesGivesAnEmptyList)
{
    EXPECT_TRUE(index.GetAssetsOfType(11).empty());
    // A negative number is treated like any other unused category.
    EXPECT_TRUE(index.GetAssetsOfType(-1).empty());
}

TEST_F(IndexTest, RepeatedGuidOrPathKeepsTheFirstEntryAndWarns)
{
    // Drops the warning from SetUp, so that the list below holds those of the new entries alone.
    log.Clear();
    // The second entry repeats the first GUID in another spelling; the third has a new GUID but
    // repeats the first path.
    index.SetEntries({
        {"Assets/A.asset", "a1000000000000000000000000000001", 0},
        {"Assets/B.asset", "A1000000-0000-0000-0000-000000000001", 0},
        {"Assets/A.asset", "a1000000000000000000000000000002", 0},
        {"Assets/C.asset", "a1000000000000000000000000000003", 0},
    });
    EXPECT_EQ(log.Warnings(),
              (Strings{"[Tarn.AssetManagement]: Duplicate assetGUID for Assets/B.asset - "
                       "A1000000-0000-0000-0000-000000000001: already used by Assets/A.asset; the entry is skipped",
                       "[Tarn.AssetManagement]: Duplicate asset path Assets/A.asset - "
                       "a1000000000000000000000000000002: already indexed; the entry is skipped"}));
    EXPECT_EQ(index.GuidToResourcePath("a1000000000000000000000000000001"), "Assets/A");
    // An entry skipped for its path must not stay reachable by its GUID.
    EXPECT_FALSE(index.GuidExists("a1000000000000000000000000000002"));
    // Entries A and C remain. The category 0 entry from SetUp is gone too, otherwise there would
    // be 3: SetEntries replaces the old tables.
    EXPECT_EQ(index.GetAssetsOfType(0).size(), 2u);
}

// Loaded from a project: tables built after the load, and Load<T> through the project's resources.
class LoadedIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tarn::AssetManagement::RegisterAssetTypes();
        project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "index-basic");
        ASSERT_NE(project, nullptr);
        index = Engine::Resources::Load<Index>("Index");
        ASSERT_NE(index, nullptr);
    }

    Testing::LogCapture log;
    std::unique_ptr<Engine::Project> project;
    Index* index = nullptr;
};

TEST_F(LoadedIndexTest, LoadsAssetsOfTheRequestedTypeOnly)
{
    EXPECT_EQ(index->Version(), 7);
    EXPECT_EQ(index->GuidToEntry().Size(), 4u);

    const char* quiet = "c1000000-0000-0000-0000-000000000001";
    auto* settings = index->Load<Tarn::Core::NotifySettings>(quiet);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Name(), "Quiet");
    // Both ways lead to the same object, so Load returns the project's asset and not a copy.
    EXPECT_EQ(settings, project->Assets().LoadByGuid(*Engine::Guid::Parse(quiet)));
    // The GUID is right but the type is not, which gives null and no warning.
    EXPECT_EQ(index->Load<Tarn::AssetManagement::DataBundle>(quiet), nullptr);
    EXPECT_TRUE(index->ValidateGuid<Tarn::Core::NotifySettings>(quiet));
    EXPECT_FALSE(index->ValidateGuid<Tarn::AssetManagement::DataBundle>(quiet));

    // A scene has no resource path to load from.
    EXPECT_FALSE(index->ValidateGuid<Engine::Object>("5c000000000000000000000000000001"));
    // The scene is known to the index, and even the base class as the requested type does not make
    // it loadable.
    EXPECT_EQ(index->Load<Engine::Object>(*Engine::Guid::Parse("5c000000000000000000000000000001")), nullptr);
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LoadedIndexTest, AssetPathsInAFolderMatchWholeFolderNames)
{
    // Despite the method's name the results are GUIDs, in the spelling of their entries. The
    // neighbouring folder BundlesOld begins with the same letters and must not match.
    EXPECT_EQ(index->GetAssetPathsInPath("Assets/Resources/Bundles", 0),
              (Strings{"B1000000-0000-0000-0000-000000000001"}));
    // A slash at the end makes no difference.
    EXPECT_EQ(index->GetAssetPathsInPath("Assets/Resources/Bundles/", 0),
              (Strings{"B1000000-0000-0000-0000-000000000001"}));
    // Folders below the given one are searched too, so both bundles are found.
    EXPECT_EQ(index->GetAssetPathsInPath("Assets/Resources", 0),
              (Strings{"B1000000-0000-0000-0000-000000000001", "{b1000000-0000-0000-0000-000000000002}"}));
    // A folder that exists but has nothing in the category gives an empty list without a warning.
    EXPECT_TRUE(index->GetAssetPathsInPath("Assets/Resources/Bundles", 1).empty());
    EXPECT_TRUE(log.Warnings().empty());

    EXPECT_TRUE(index->GetAssetPathsInPath("Assets/Nowhere", 0).empty());
    // This path exists but is a file, so it is warned about like a missing folder.
    EXPECT_TRUE(index->GetAssetPathsInPath("Assets/Resources/Index.asset", 0).empty());
    EXPECT_EQ(log.Warnings(),
              (Strings{"[Tarn.AssetManagement]: Path needs to be a folder Assets/Nowhere",
                       "[Tarn.AssetManagement]: Path needs to be a folder Assets/Resources/Index.asset"}));
    // Unlike the warnings about entries, these carry no object as context.
    EXPECT_EQ(log.Lines().back().Context, nullptr);
}

} // namespace
