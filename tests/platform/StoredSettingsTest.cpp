/*
 * Tests a key-value settings store, both in memory and backed by a JSON file in a temporary
 * folder. The store is reached through static calls and so is shared by the tests, which is why
 * the fixture switches it to memory before and after each one. UseFile reads a file into the
 * store, setters change the values held, and Save writes them out. Problems with a file are
 * expected as warnings in the captured log, not as exceptions.
 */
#include "platform/serialization/StoredSettings.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Engine::StoredSettings;

class StoredSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StoredSettings::UseMemory();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the
        // string then holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "corvale-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "settings.json";
    }
    void TearDown() override
    {
        // Detaches the store from the file before the folder holding it is deleted.
        StoredSettings::UseMemory();
        fs::remove_all(folder);
    }

    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // call returns. Binary mode keeps the bytes unchanged.
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // A missing or empty file gives an empty string.
    static std::string Read(const fs::path& path)
    {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }

    Testing::LogCapture log;
    fs::path folder;
    fs::path file;
};

TEST_F(StoredSettingsTest, ValuesHaveOneKindEach)
{
    EXPECT_EQ(StoredSettings::GetInt("n", 5), 5);
    StoredSettings::SetInt("n", 3);
    EXPECT_EQ(StoredSettings::GetInt("n", 5), 3);
    // Asking for another kind than the stored one gives the caller's default; the 3 is not
    // converted to text or to a float.
    EXPECT_EQ(StoredSettings::GetString("n", "none"), "none");
    EXPECT_EQ(StoredSettings::GetFloat("n", 1.5f), 1.5f);

    // A key holds one value, so storing text under it replaces the number.
    StoredSettings::SetString("n", "text");
    EXPECT_EQ(StoredSettings::GetInt("n", 5), 5);
    EXPECT_EQ(StoredSettings::GetString("n"), "text");

    StoredSettings::SetFloat("f", 0.25f);
    EXPECT_TRUE(StoredSettings::HasKey("f"));
    StoredSettings::DeleteKey("f");
    EXPECT_FALSE(StoredSettings::HasKey("f"));
    StoredSettings::DeleteAll();
    EXPECT_FALSE(StoredSettings::HasKey("n"));
}

TEST_F(StoredSettingsTest, SaveAndLoadKeepEveryValueExactly)
{
    // The folder "deeper" does not exist yet, so Save has to create it.
    const fs::path nested = folder / "deeper" / "settings.json";
    StoredSettings::UseFile(nested); // missing: an empty store, no complaint
    StoredSettings::SetInt("min", INT_MIN);
    StoredSettings::SetFloat("tenth", 0.1f);
    StoredSettings::SetFloat("tiny", 1.17549435e-38f);
    StoredSettings::SetFloat("third", 1.0f / 3);
    StoredSettings::SetString("text", "quote \" line\nbreak \xC3\xA9");
    StoredSettings::Save();

    // Empties the store, so the values checked below can only have come from the file.
    StoredSettings::UseMemory();
    EXPECT_FALSE(StoredSettings::HasKey("min"));
    StoredSettings::UseFile(nested);
    EXPECT_EQ(StoredSettings::GetInt("min"), INT_MIN);
    EXPECT_EQ(StoredSettings::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(StoredSettings::GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(StoredSettings::GetFloat("third"), 1.0f / 3);
    EXPECT_EQ(StoredSettings::GetString("text"), "quote \" line\nbreak \xC3\xA9");
    EXPECT_TRUE(log.Lines().empty());

    const auto document = nlohmann::json::parse(Read(nested));
    EXPECT_EQ(document["version"], 1);
    // The float is written in its short form; widened to a double it would come out as
    // 0.10000000149011612.
    EXPECT_EQ(document["values"]["tenth"]["float"].dump(), "0.1");
    // Only the settings file is left behind: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(nested.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(StoredSettingsTest, CorruptFileIsReportedAndLeftAloneUntilSave)
{
    const std::string corrupt = "{\n  \"version\": 1,\n  \"values\": {\"a\": {\"int\": 3},}\n}\n";
    Write(file, corrupt);
    StoredSettings::UseFile(file);

    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0].rfind(file.string() + ":3:30: syntax error", 0), 0u) << log.Warnings()[0];
    // The entry before the syntax error is well formed, but nothing is salvaged from a file that
    // does not parse.
    EXPECT_FALSE(StoredSettings::HasKey("a"));

    // Changing a value touches memory only, so the user's damaged file can still be repaired by
    // hand until Save replaces it.
    StoredSettings::SetInt("b", 4);
    EXPECT_EQ(Read(file), corrupt);
    StoredSettings::Save();
    StoredSettings::UseFile(file);
    EXPECT_EQ(StoredSettings::GetInt("b"), 4);
}

TEST_F(StoredSettingsTest, FilesOfTheWrongShapeStartEmpty)
{
    // Positions count from 1. In the nesting case the brackets start at column 13 and the outer
    // object is level 1, so the 128th bracket, at column 12 + 128 = 140, is the first beyond 128
    // levels. The last case shows that a long value is cut short in the message.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[1, 2]", "expected {\"version\": 1"},
        {"{\"values\": {}}", "expected {\"version\": 1"},
        {"{\"version\": 1, \"values\": []}", "expected {\"version\": 1"},
        {"{\"version\": 2, \"values\": {}}", "version 2 is not supported"},
        {"", ":1:1: syntax error"},
        {"{\"version\": 1,\n \"values\": {\"a\": {\"float\": 1e999}}}", ":2:28: the number is out of range"},
        {"{\"version\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"values\": {}}",
         ":1:140: nesting deeper than 128 levels"},
        {"{\"version\": [[[\"" + std::string(1000, 'x') + "\"]]], \"values\": {}}",
         ": version [[[\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... is not supported"},
    };
    for (const auto& [text, message] : cases)
    {
        SCOPED_TRACE(text);
        // Warnings add up across cases, so the log is emptied to let the count of one hold for
        // each.
        log.Clear();
        Write(file, text);
        StoredSettings::UseFile(file);
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_EQ(log.Warnings()[0].rfind(file.string() + ":", 0), 0u);
        EXPECT_NE(log.Warnings()[0].find(message), std::string::npos) << log.Warnings()[0].substr(0, 300);
    }
}

TEST_F(StoredSettingsTest, BadEntriesAreLeftOutAndTheRestKept)
{
    // Five entries are bad: a number given as text, an int above 2147483647, two kinds at once, a
    // number too large for a float, and a value without a kind. Each costs one warning and leaves
    // its neighbours alone.
    Write(file, R"({"version": 1, "values": {
        "good": {"int": 7},
        "quoted": {"int": "3"},
        "wide": {"int": 3000000000},
        "both": {"int": 1, "float": 2},
        "huge": {"float": 1e300},
        "bare": 5,
        "name": {"string": "x"}}})");
    StoredSettings::UseFile(file);
    EXPECT_EQ(StoredSettings::GetInt("good"), 7);
    EXPECT_EQ(StoredSettings::GetString("name"), "x");
    for (const char* key : {"quoted", "wide", "both", "huge", "bare"})
        EXPECT_FALSE(StoredSettings::HasKey(key)) << key;
    ASSERT_EQ(log.Warnings().size(), 5u);
    EXPECT_EQ(log.Warnings()[0].rfind(file.string() + ": values.", 0), 0u) << log.Warnings()[0];
}

TEST_F(StoredSettingsTest, UnreadableAndUnwritablePlacesAreReported)
{
    fs::create_directory(file); // a folder where the file should be
    StoredSettings::UseFile(file);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0], file.string() + ": is a folder, not a file; starting with no stored settings.");

    // The parent of this path is a plain file, so the folder needed for saving cannot be made.
    const fs::path blocked = folder / "plain" / "settings.json";
    Write(folder / "plain", "a file, not a folder");
    StoredSettings::UseFile(blocked);
    StoredSettings::SetInt("kept", 1);
    // Drops whatever UseFile reported, so the count below covers Save alone.
    log.Clear();
    StoredSettings::Save();
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0].rfind(blocked.string() + ": the stored settings cannot be saved: ", 0), 0u)
        << log.Warnings()[0];
    // A failed save must not lose the values held in memory.
    EXPECT_EQ(StoredSettings::GetInt("kept"), 1);
}

TEST_F(StoredSettingsTest, DefaultFileFollowsTheEnvironment)
{
    // The order matches the fields of Case and the values array below; one index links a name to
    // its value.
    const char* names[] = {"CORVALE_SETTINGS", "XDG_DATA_HOME", "HOME"};
    // The values are copied because setenv may invalidate what getenv returned, and an empty
    // optional keeps "not set" apart from "set to nothing".
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names)
    {
        const char* value = std::getenv(name);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }

    struct Case
    {
        const char* settings;
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // The settings variable wins, then an absolute data folder, then the home folder, and with
    // none of them a bare file name. A relative data folder is passed over, and empty strings
    // count as not set.
    const Case cases[] = {
        {"/x/s.json", "/data", "/home/u", "/x/s.json"},
        {nullptr, "/data", "/home/u", "/data/corvale/settings.json"},
        {nullptr, "relative", "/home/u", "/home/u/.local/share/corvale/settings.json"},
        {"", "", "/home/u", "/home/u/.local/share/corvale/settings.json"},
        {nullptr, nullptr, nullptr, "settings.json"},
    };
    for (const Case& c : cases)
    {
        const char* values[] = {c.settings, c.dataHome, c.home};
        for (int i = 0; i < 3; ++i)
            values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
        // EXPECT lets the test go on after a mismatch, so the environment is still restored below.
        EXPECT_EQ(StoredSettings::DefaultFile(), fs::path(c.expected));
    }

    for (int i = 0; i < 3; ++i)
        saved[static_cast<std::size_t>(i)] ? ::setenv(names[i], saved[static_cast<std::size_t>(i)]->c_str(), 1)
                                           : ::unsetenv(names[i]);
}

} // namespace
