/*
 * Each output forwards its message unchanged to the engine's log at one fixed level, with no
 * filtering or formatting of its own.
 */
#include "core/NotifyOutput.h"

#include "platform/core/Log.h"

namespace Tarn::Core
{

void EngineLogOutput::Log(const Engine::Object* source, std::string_view msg)
{
    Engine::Log::Info(msg, source);
}

void EngineWarningOutput::Log(const Engine::Object* source, std::string_view msg)
{
    Engine::Log::Warning(msg, source);
}

void EngineErrorOutput::Log(const Engine::Object* source, std::string_view msg)
{
    Engine::Log::Error(msg, source);
}

} // namespace Tarn::Core
