#pragma once
// What every fuzz target shares: the program's types registered once, the log sent nowhere (messages
// about bad input are the expected outcome, and printing them would slow the fuzzer down), and a
// scratch project folder per process for the formats that are read from files.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Fuzzing
{

/// Registers every type the program knows and silences the engine log; call at the start of each input.
void Prepare();

/// An empty folder of this process for `name`, made on first use (in memory when /dev/shm exists).
const std::filesystem::path& ScratchFolder(std::string_view name);

/// Replaces `file` (creating its folders) with the bytes.
void WriteBytes(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

inline std::string_view Text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace Fuzzing
