#pragma once
// SystemInfo: what the device's graphics can do. There is no real device behind it: the values are
// settings, every capability on by default, that tests and the headless program change to stand in
// for weaker hardware. ResetForTests() restores the defaults.

#include "platform/core/Enum.h"

#include <cstdint>

namespace Engine
{

/// Pixel formats of off-screen render targets.
enum class RenderTextureFormat : std::int32_t
{
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    RGB565 = 3,
    ARGB4444 = 4,
    ARGB1555 = 5,
    Default = 6,
    ARGB2101010 = 7,
    DefaultHDR = 8,
    ARGBFloat = 9,
    RGFloat = 10,
    RGHalf = 11,
    RFloat = 12,
    RHalf = 13,
    R8 = 14,
};
TARN_ENUM(RenderTextureFormat, "HostkitEngine.RenderTextureFormat", ARGB32, Depth, ARGBHalf, RGB565, ARGB4444, ARGB1555,
          Default, ARGB2101010, DefaultHDR, ARGBFloat, RGFloat, RGHalf, RFloat, RHalf, R8)

struct SystemInfo
{
    SystemInfo() = delete;

    /// The shader model times ten (30 is shader model 3.0); 50 by default.
    static int GraphicsShaderLevel() noexcept;
    static void SetGraphicsShaderLevel(int level) noexcept;

    static bool SupportsRenderTextures() noexcept;
    static void SetSupportsRenderTextures(bool supported) noexcept;
    static bool SupportsCubemapRenderTextures() noexcept;
    static void SetSupportsCubemapRenderTextures(bool supported) noexcept;
    static bool SupportsComputeShaders() noexcept;
    static void SetSupportsComputeShaders(bool supported) noexcept;

    /// Every member of RenderTextureFormat is supported by default; values outside it never are.
    static bool SupportsRenderTextureFormat(RenderTextureFormat format) noexcept;
    static void SetRenderTextureFormatSupported(RenderTextureFormat format, bool supported) noexcept;

    /// Back to the defaults above.
    static void ResetForTests() noexcept;
};

} // namespace Engine
