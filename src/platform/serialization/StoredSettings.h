#pragma once
// Stored settings: integer, float and text values by key that outlive the process, like a preferences
// store. One store per process, in memory until UseFile names its file. Changes stay in memory until
// Save() writes the whole store to that file (atomically: a reader sees the old file or the new one).
//
// The file is JSON:  {"version": 1, "values": {"NOTIFY_MinSeverity": {"int": 2}, "Volume": {"float": 0.5},
//                                               "NOTIFY_SeverityOverrides": {"string": "A.B|3"}}}
// All calls belong on the frame-loop thread.

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine
{

class StoredSettings
{
public:
    /// The value stored under `key`, or `defaultValue` when the key is absent or holds another kind.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    /// Stores the value under `key`, replacing whatever kind was there.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the store to its file now (nothing happens for an in-memory store). A failure is logged as
    /// a warning naming the file; the values stay in memory and the old file stays as it was.
    static void Save();

    /// Backs the store by `file` and loads it, replacing the values in memory. A missing file is an empty
    /// store; a corrupt or unreadable one is logged as a warning naming the file and the place, the store
    /// starts empty, and the file is left alone until the next Save.
    static void UseFile(std::filesystem::path file);

    /// An empty store that is never written: the state at start-up, and what tests use.
    static void UseMemory();

    /// $CORVALE_SETTINGS when set; else $XDG_DATA_HOME/corvale/settings.json (an absolute $XDG_DATA_HOME
    /// only); else $HOME/.local/share/corvale/settings.json; else settings.json in the working directory.
    static std::filesystem::path DefaultFile();
};

} // namespace Engine
