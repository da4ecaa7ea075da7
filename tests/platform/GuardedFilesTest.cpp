// Files that are not what they seem (pipes, devices, folders, looping or escaping links, huge files,
// hostile names) end in a clear message, never a hang; written files replace their targets atomically.

#include "platform/serialization/GuardedFiles.h"
#include "platform/assets/Project.h"
#include "platform/serialization/Serialization.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

class GuardedFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so it needs a writable string that ends with
        // them. The unique name keeps parallel runs apart.
        std::string pattern = (fs::temp_directory_path() / "corvale-guarded-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    // remove_all deletes symbolic links themselves and does not follow them, so the links to
    // devices and looping targets made below do no harm here.
    void TearDown() override { fs::remove_all(folder); }

    // Creates missing parent folders first, so a test can name a nested path directly.
    static void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the next step reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
    Testing::LogCapture log;
};

// The size limit is inclusive: the two bytes of "fits" pass a limit of 2, while 2000 bytes fail a
// limit of 1000. Each refusal returns no text and puts the reason in the error, starting with the
// display name instead of the full path.
TEST_F(GuardedFilesTest, OnlyRegularFilesWithinTheLimitAreRead)
{
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would wait
    // forever.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    // A relative target is looked up in the link's own folder, so this link points to itself.
    fs::create_symlink("loop", folder / "loop");
    // The link itself looks harmless; it is the target that has no end, so the type has to be
    // judged after following the link.
    fs::create_symlink("/dev/zero", folder / "endless");
    Write(folder / "big", std::string(2000, ' '));
    Write(folder / "fits", "{}");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"pipe", "pipe: is a named pipe, not a regular file"},
        {"folder", "folder: is a folder, not a file"},
        {"loop", "loop: is a symbolic link that loops"},
        {"endless", "endless: is a device, not a regular file"},
        {"big", "big: is larger than 1000 bytes, the limit for this file"},
        {"missing", "missing: the file cannot be read: No such file or directory"},
    };
    for (const auto& [name, message] : cases)
    {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(Engine::ReadRegularFile(folder / name, name, 1000, error));
        EXPECT_EQ(error, message);
    }
    std::string error;
    EXPECT_EQ(Engine::ReadRegularFile(folder / "fits", "fits", 2, error), "{}");
}

TEST_F(GuardedFilesTest, NamesArePrintedEscaped)
{
    // Valid UTF-8 passes through unchanged. Control characters and bytes that are not UTF-8 are
    // written as escapes, so a name cannot break a line or send terminal codes.
    EXPECT_EQ(Engine::EscapedName("Assets/Plain ä.asset"), "Assets/Plain ä.asset");
    EXPECT_EQ(Engine::EscapedName("two\nlines\t\x1b[31m.asset"), "two\\nlines\\t\\x1B[31m.asset");
    EXPECT_EQ(Engine::EscapedName("latin1 \xE9t\xE9.asset"), "latin1 \\xE9t\\xE9.asset");
    // 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte.
    EXPECT_FALSE(Engine::IsValidUtf8("\xC3\x28"));

    std::string error;
    EXPECT_FALSE(Engine::ParseDocument("{\"a\":\n  [1, -1e999]}", "forged\nError: x.asset", error));
    EXPECT_EQ(error, "forged\\nError: x.asset:2:7: the number is out of range");
}

TEST_F(GuardedFilesTest, WritesReplaceTheTargetAtomicallyAndKeepItsPermissions)
{
    const fs::path file = folder / "Index.asset";
    Write(file, "old");
    // Differs from the 0644 a new file gets under the common umask 022, so the check below shows
    // that the old mode was carried over.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // A user's file at the name a temporary file once had, and a link there, are left alone.
    Write(folder / "Index.asset.tmp", "mine");
    const fs::path outside = folder / "outside";
    Write(outside, "outside");
    fs::create_symlink(outside, folder / ".Index.asset.tmp");

    EXPECT_EQ(Engine::WriteFileAtomically(file, "new"), "");
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms(0640));
    EXPECT_EQ(Read(folder / "Index.asset.tmp"), "mine");
    EXPECT_EQ(Read(outside), "outside");
    // The four entries are Index.asset, Index.asset.tmp, the file outside and the link; one more
    // would be a leftover.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4) << "no temporary file left";

    // A folder stands where the file should go, so the write fails. The fifth entry is this
    // folder, not a temporary file.
    fs::create_directory(folder / "taken");
    EXPECT_NE(Engine::WriteFileAtomically(folder / "taken", "text"), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5) << "removed on failure";
}

TEST_F(GuardedFilesTest, PathsResolveThroughTheirLinks)
{
    const fs::path project = folder / "project";
    fs::create_directories(project / "Assets");
    Write(folder / "elsewhere/file", "");
    fs::create_directory_symlink(folder / "elsewhere", project / "Assets/Linked");
    fs::create_symlink(folder / "elsewhere/file", project / "Assets/Link.asset");
    // The root is made canonical because the temporary folder may itself be reached through a
    // link, which would make resolved paths look as if they lay elsewhere.
    const fs::path real = fs::canonical(project);
    // Neither New nor the file exists yet; a path about to be created must still resolve.
    EXPECT_TRUE(Engine::ResolvesInside(real, project / "Assets/New/Index.asset"));
    EXPECT_TRUE(Engine::ResolvesInside(real, project / "Assets/../Assets/x"));
    EXPECT_FALSE(Engine::ResolvesInside(real, project / "Assets/Linked/Index.asset"));
    EXPECT_FALSE(Engine::ResolvesInside(real, project / "Assets/Link.asset"));
    // "project-other" starts with the text "project", so comparing plain string prefixes would
    // wrongly accept it.
    EXPECT_FALSE(Engine::ResolvesInside(real, project / "../project-other/x"));
}

TEST_F(GuardedFilesTest, AProjectReportsWhatItCannotReadAndReadsNothingFromOutside)
{
    const fs::path project = folder / "project";
    // Valid content, so the files that carry it are refused for their names or their location, not
    // for what they hold.
    const std::string guid = R"({"guid": "c3000000000000000000000000000001", "type": "X"})";
    Write(project / "Assets/Good.asset", R"({"guid": "c3000000000000000000000000000002", "type": "X"})");
    fs::create_directories(project / "Assets/Folder.asset");
    fs::create_symlink("Loop.asset", project / "Assets/Loop.asset");
    Write(folder / "Outside.asset", guid);
    fs::create_symlink(folder / "Outside.asset", project / "Assets/Outside.asset");
    Write(project / "Assets/Bad\xE9.asset", guid);
    Write(project / "Assets/Two\nlines.asset", guid);
    Write(folder / "project.json", R"({"name": "Stolen"})");
    fs::create_symlink(folder / "project.json", project / "project.json");

    auto opened = Engine::Project::Open(project);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Assets().AllAssetPaths(), std::vector<std::string>{"Assets/Good.asset"});
    // The folder's own name stands in when project.json gives none.
    EXPECT_EQ(opened->Name(), "project") << "project.json from outside is not read";
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "Assets/Folder.asset: is a folder, not a file; it is not part of the project",
                                "Assets/Loop.asset: is a symbolic link that loops; it is not part of the project"}));
    const auto warnings = log.Warnings();
    // Ends the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_EQ(warnings[0],
              "Assets/Bad\\xE9.asset: skipped: the file name is not valid UTF-8 or holds control characters");
    // The message names the resolved target, so the expected path has to be made canonical too.
    EXPECT_EQ(warnings[1], "Assets/Outside.asset: not read: the link leads outside the project folder, to " +
                               fs::canonical(folder / "Outside.asset").string());
    EXPECT_EQ(warnings[2],
              "Assets/Two\\nlines.asset: skipped: the file name is not valid UTF-8 or holds control characters");
    EXPECT_EQ(warnings[3], "project.json: not read: the link leads outside the project folder");
}

} // namespace
