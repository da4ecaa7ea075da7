/*
 * Gives fuzz targets a one-time type registration, a silent log and files to feed to the loaders.
 * Types and folders are set up once per process, while file contents are replaced on each write.
 */
#include "FuzzSupport.h"

#include "core/NotifyManager.h"
#include "entities/EntityTypes.h"
#include "platform/core/Log.h"
#include "story/nodes/StoryNodeTypes.h"

#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace Fuzzing
{

namespace
{
class SilentLogSink : public Engine::LogSink
{
public:
    void Write(Engine::LogLevel, std::string_view, const Engine::Object*) override {}
};
} // namespace

void Prepare()
{
    // A static initialiser runs once, however many inputs follow.
    static const bool prepared = []
    {
        Tarn::Corvale::Vignette::Data::RegisterStoryNodeTypes();
        Tarn::Corvale::Data::RegisterEntityTypes();
        // Static because the log is given its address and uses it after this lambda returns.
        static SilentLogSink silent;
        Engine::Log::SetSink(&silent);
        return true;
    }();
    (void)prepared;
}

const std::filesystem::path& ScratchFolder(std::string_view name)
{
    // Map nodes do not move, so returned references stay valid as folders are added.
    static std::map<std::string, std::filesystem::path, std::less<>> folders;
    if (const auto found = folders.find(name); found != folders.end())
        return found->second;
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
    // The process id keeps parallel fuzzers apart.
    const std::filesystem::path folder = base / ("corvale-fuzz-" + std::to_string(::getpid())) / std::string(name);
    // Clears leftovers from an earlier process with the same id.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    return folders.emplace(std::string(name), folder).first->second;
}

void WriteBytes(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace Fuzzing
