#pragma once
// QualitySettings: the engine's global quality values. There is no real renderer behind them yet: they
// are kept as they are set, for the graphics library's per-platform configuration and for tests.
// ResetForTests() restores the defaults.

namespace Engine
{

struct QualityValues
{
    int maximumShaderLOD = 600;
    float lodBias = 1;
    int antiAliasing = 0;
    int masterTextureLimit = 0;
};

struct QualitySettings
{
    QualitySettings() = delete;

    /// The highest shader level of detail used (default 600).
    static int GlobalMaximumShaderLOD() noexcept { return values.maximumShaderLOD; }
    static void SetGlobalMaximumShaderLOD(int lod) noexcept { values.maximumShaderLOD = lod; }
    /// Multiplier on level-of-detail switching distances (default 1).
    static float LodBias() noexcept { return values.lodBias; }
    static void SetLodBias(float bias) noexcept { values.lodBias = bias; }
    /// Multisample count: 0, 2, 4 or 8 (default 0).
    static int AntiAliasing() noexcept { return values.antiAliasing; }
    static void SetAntiAliasing(int samples) noexcept { values.antiAliasing = samples; }
    /// Mip levels skipped when textures are used; 0 is full resolution (default 0).
    static int MasterTextureLimit() noexcept { return values.masterTextureLimit; }
    static void SetMasterTextureLimit(int limit) noexcept { values.masterTextureLimit = limit; }

    static void ResetForTests() noexcept { values = {}; }

private:
    static inline QualityValues values;
};

} // namespace Engine
