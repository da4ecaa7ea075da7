#pragma once
// How the program touches files it did not write itself, and files it writes: every read of a
// document goes through ReadRegularFile, every write of one through WriteFileAtomically.
//
//   ReadRegularFile      reads only a regular file (a folder, a named pipe, a device or a looping link
//                        is refused by name before anything blocks), opens it non-blocking and stops
//                        at a size limit.
//   WriteFileAtomically  writes a fresh temporary file with a unique name beside the target (created
//                        exclusively, never through a link), flushes it and its folder to the disk and
//                        renames it over the target: a reader sees the old file or the new one. The
//                        target's permissions are kept; the temporary file is removed on failure.
//   ResolvesInside       whether a path, through every link, stays inside a folder.
//   EscapedName          a file name as it may be printed: control characters and bytes that are not
//                        UTF-8 appear as escapes, so a name cannot forge or break a line of the log.
//
// The limits are listed with their messages in docs/LIMITS.md.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

/// The largest asset, template, scene or index file read.
inline constexpr std::uintmax_t MaxAssetFileBytes = std::uintmax_t{256} << 20;
/// The largest project.json, stored settings or gaze script read.
inline constexpr std::uintmax_t MaxSmallFileBytes = std::uintmax_t{1} << 20;

/// The whole content of `file`; nothing (and `error` set to "<name>: <reason>") when it is not a
/// regular file, is larger than `maxBytes` or cannot be read. `name` is printed escaped.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::string_view name,
                                           std::uintmax_t maxBytes, std::string& error);

/// Why `file` cannot be read as a regular file ("is a folder, not a file", "is a symbolic link that
/// loops", ...); empty when it is a regular file (through its links).
std::string WhyNotARegularFile(const std::filesystem::path& file);

/// Replaces `file` with `text` atomically (see above). Returns an error text; empty on success.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

/// True when `path` (which need not exist yet) resolves, through every link of its existing part,
/// to `realFolder` or a place inside it. `realFolder` must be a real path (std::filesystem::canonical).
bool ResolvesInside(const std::filesystem::path& realFolder, const std::filesystem::path& path);

/// The length (1 to 4) of the well-formed UTF-8 sequence `text` starts with; 0 when it starts with none.
std::size_t Utf8SequenceLength(std::string_view text) noexcept;
bool IsValidUtf8(std::string_view text) noexcept;
/// `name` with '\n', '\r', '\t' as those escapes and other control bytes and bytes that are not part
/// of well-formed UTF-8 as "\xNN"; other text as it is.
std::string EscapedName(std::string_view name);

} // namespace Engine
