/*
 * Answers graphics capability queries from one process-wide set of settings that starts with
 * everything on. Each getter and setter goes through the same static object, so a change holds for
 * all later queries until ResetForTests puts a fresh set in its place. Render texture formats are
 * kept as one bit each, indexed by enum value.
 */
#include "platform/services/SystemInfo.h"

#include <bitset>

namespace Engine
{

namespace
{
// R8 is 14, which makes 15 bits. This holds while the enum runs from 0 without gaps and R8 stays
// last.
constexpr std::size_t FormatCount = static_cast<std::size_t>(RenderTextureFormat::R8) + 1;

struct Capabilities
{
    int shaderLevel = 50;
    bool renderTextures = true;
    bool cubemapRenderTextures = true;
    bool computeShaders = true;
    std::bitset<FormatCount> formats = std::bitset<FormatCount>().set();
};

Capabilities& Current() noexcept
{
    static Capabilities capabilities;
    return capabilities;
}

// Guards the bitset, whose test and set throw on an index out of range; from these noexcept
// functions that would end the program. The sign is checked before the cast, as a negative value
// would turn into a huge one.
bool IsMember(RenderTextureFormat format) noexcept
{
    const auto index = static_cast<std::int32_t>(format);
    return index >= 0 && static_cast<std::size_t>(index) < FormatCount;
}
} // namespace

int SystemInfo::GraphicsShaderLevel() noexcept
{
    return Current().shaderLevel;
}

void SystemInfo::SetGraphicsShaderLevel(int level) noexcept
{
    Current().shaderLevel = level;
}

bool SystemInfo::SupportsRenderTextures() noexcept
{
    return Current().renderTextures;
}

void SystemInfo::SetSupportsRenderTextures(bool supported) noexcept
{
    Current().renderTextures = supported;
}

bool SystemInfo::SupportsCubemapRenderTextures() noexcept
{
    return Current().cubemapRenderTextures;
}

void SystemInfo::SetSupportsCubemapRenderTextures(bool supported) noexcept
{
    Current().cubemapRenderTextures = supported;
}

bool SystemInfo::SupportsComputeShaders() noexcept
{
    return Current().computeShaders;
}

void SystemInfo::SetSupportsComputeShaders(bool supported) noexcept
{
    Current().computeShaders = supported;
}

bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) noexcept
{
    return IsMember(format) && Current().formats.test(static_cast<std::size_t>(format));
}

void SystemInfo::SetRenderTextureFormatSupported(RenderTextureFormat format, bool supported) noexcept
{
    if (IsMember(format))
        Current().formats.set(static_cast<std::size_t>(format), supported);
}

void SystemInfo::ResetForTests() noexcept
{
    Current() = Capabilities();
}

} // namespace Engine
