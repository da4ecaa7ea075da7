#pragma once
// RuntimePlatform: which kind of device the application runs on. The headless program and the tests
// run as a Linux player; a host, or a test that stands in for a phone, says otherwise.

#include "platform/core/Enum.h"

#include <cstdint>

namespace Engine
{

enum class RuntimePlatform : std::int32_t
{
    LinuxPlayer = 0,
    WindowsPlayer = 1,
    OSXPlayer = 2,
    Android = 3,
    IPhonePlayer = 4,
    WebGLPlayer = 5,
};
TARN_ENUM(RuntimePlatform, "HostkitEngine.RuntimePlatform", LinuxPlayer, WindowsPlayer, OSXPlayer, Android,
          IPhonePlayer, WebGLPlayer)

struct CurrentPlatform
{
    CurrentPlatform() = delete;
    static RuntimePlatform Get() noexcept { return current; }
    static void Set(RuntimePlatform platform) noexcept { current = platform; }

private:
    static inline RuntimePlatform current = RuntimePlatform::LinuxPlayer;
};

} // namespace Engine
