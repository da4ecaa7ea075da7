#pragma once
// RenderSettings: the engine's global render settings (sky, ambient light, fog) and the installed
// light probes. This stand-in keeps the values as plain process-wide state; nothing is rendered.
// Frame-loop thread only. Reset() restores the start-up values (tests call it).
//
// LightProbes: the data asset of baked light probes a scene installs; this stand-in holds no data.

#include "platform/core/Enum.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"

#include <cstdint>

namespace Engine
{

/// Where ambient light comes from.
enum class AmbientMode : std::int32_t
{
    Skybox = 0,
    Trilight = 1,
    Flat = 3,
    Custom = 4,
};
TARN_ENUM(AmbientMode, "HostkitEngine.AmbientMode", Skybox, Trilight, Flat, Custom)

/// How fog thickens with distance.
enum class FogMode : std::int32_t
{
    Linear = 1,
    Exponential = 2,
    ExponentialSquared = 3,
};
TARN_ENUM(FogMode, "HostkitEngine.FogMode", Linear, Exponential, ExponentialSquared)

class LightProbes : public Object
{
    TARN_OBJECT(LightProbes, Object, "HostkitEngine.LightProbes")
};

class RenderSettings
{
public:
    RenderSettings() = delete;

    /// The sky material; any asset stands for it until materials exist.
    static Ref<Object> Skybox();
    static void SetSkybox(Ref<Object> skybox);
    static AmbientMode GetAmbientMode();
    static void SetAmbientMode(AmbientMode mode);
    /// The flat ambient colour.
    static Color AmbientLight();
    static void SetAmbientLight(const Color& color);
    static Color AmbientSkyColor();
    static void SetAmbientSkyColor(const Color& color);
    static Color AmbientEquatorColor();
    static void SetAmbientEquatorColor(const Color& color);
    static Color AmbientGroundColor();
    static void SetAmbientGroundColor(const Color& color);
    static float AmbientIntensity();
    static void SetAmbientIntensity(float intensity);

    static bool Fog();
    static void SetFog(bool fog);
    static Color FogColor();
    static void SetFogColor(const Color& color);
    static FogMode GetFogMode();
    static void SetFogMode(FogMode mode);
    static float FogStartDistance();
    static void SetFogStartDistance(float distance);
    static float FogEndDistance();
    static void SetFogEndDistance(float distance);
    static float FogDensity();
    static void SetFogDensity(float density);

    /// The light probes the scene uses; none at start-up.
    static Ref<LightProbes> InstalledLightProbes();
    static void InstallLightProbes(Ref<LightProbes> probes);

    /// Recomputes the environment lighting from the current settings; the stand-in counts the calls.
    static void RecomputeEnvironmentLighting();
    static int EnvironmentRecomputeCount();

    /// Start-up values: no sky, ambient from the sky with dark grey colours and intensity 1, fog off
    /// (grey, exponential squared, 0 to 300, density 0.01), no probes, no recompute counted.
    static void Reset();
};

} // namespace Engine
