#pragma once
// LightmapSettings: how many baked light maps the loaded scenes carry. Nothing bakes or loads light
// maps yet; hosts and tests set the count.

namespace Engine
{

struct LightmapSettings
{
    LightmapSettings() = delete;
    static int Count() noexcept { return count; }
    static void SetCount(int lightmaps) noexcept { count = lightmaps < 0 ? 0 : lightmaps; }

private:
    static inline int count = 0;
};

} // namespace Engine
