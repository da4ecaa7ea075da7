#pragma once
// Outputs write formatted log texts somewhere. The default ones write to the engine's log, one per level.

#include <string_view>

namespace Engine
{
class Object;
}

namespace Tarn::Core
{

class INotifyLogger
{
public:
    virtual ~INotifyLogger() = default;
    /// `source` is the object the message concerns, or nullptr. An output may itself log or register
    /// processors; a change takes effect from the next message.
    virtual void Log(const Engine::Object* source, std::string_view msg) = 0;
};

/// The engine's log at information level, with `source` as the line's context.
class EngineLogOutput final : public INotifyLogger
{
public:
    void Log(const Engine::Object* source, std::string_view msg) override;
};

/// The engine's log at warning level, with `source` as the line's context.
class EngineWarningOutput final : public INotifyLogger
{
public:
    void Log(const Engine::Object* source, std::string_view msg) override;
};

/// The engine's log at error level, with `source` as the line's context.
class EngineErrorOutput final : public INotifyLogger
{
public:
    void Log(const Engine::Object* source, std::string_view msg) override;
};

} // namespace Tarn::Core
