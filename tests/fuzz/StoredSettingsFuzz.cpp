// The stored settings file: loaded, the logger thresholds applied from it, then saved again.

#include "FuzzSupport.h"

#include "core/LoggingStartup.h"
#include "core/NotifyManager.h"
#include "platform/serialization/StoredSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::Prepare();
    const std::filesystem::path file = Fuzzing::ScratchFolder("settings") / "settings.json";
    Fuzzing::WriteBytes(file, data, size);
    Engine::StoredSettings::UseFile(file);
    Tarn::Core::ApplyStoredLoggerSettings();
    Engine::StoredSettings::Save();
    Engine::StoredSettings::UseFile(file);
    Engine::StoredSettings::UseMemory();
    Tarn::Core::NotifyManager::ResetForTests();
    return 0;
}
