/*
 * Holds the sky, ambient, fog and probe values in one function-local static struct, which the
 * accessors read and write through Settings(). The struct's member initialisers are the single
 * source of the start-up values, because Reset assigns a freshly built struct over the old one.
 * Getters return by value, so a caller changes a setting only through its setter. Nothing is
 * checked or clamped on the way in.
 */
#include "platform/render/RenderSettings.h"

#include "platform/world/Reflect.h"

namespace Engine
{

// The body is empty because LightProbes describes no persisted fields of its own.
TARN_DEFINE_TYPE(LightProbes) {}

namespace
{
// A new setting needs a member here with its start value as the initialiser; Reset then covers it
// without a change of its own.
struct GlobalRenderSettings
{
    Ref<Object> skybox;
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    Color ambientSkyColor{0.2f, 0.2f, 0.2f, 1.0f};
    Color ambientEquatorColor{0.1f, 0.1f, 0.1f, 1.0f};
    Color ambientGroundColor{0.05f, 0.05f, 0.05f, 1.0f};
    float ambientIntensity = 1.0f;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;
    Ref<LightProbes> lightProbes;
    int recomputeCount = 0;
};

// The struct is built on the first call, so code that runs during another file's static
// initialisation can already use it.
GlobalRenderSettings& Settings()
{
    static GlobalRenderSettings settings;
    return settings;
}
} // namespace

Ref<Object> RenderSettings::Skybox()
{
    return Settings().skybox;
}
void RenderSettings::SetSkybox(Ref<Object> skybox)
{
    Settings().skybox = std::move(skybox);
}
AmbientMode RenderSettings::GetAmbientMode()
{
    return Settings().ambientMode;
}
void RenderSettings::SetAmbientMode(AmbientMode mode)
{
    Settings().ambientMode = mode;
}
Color RenderSettings::AmbientLight()
{
    return Settings().ambientLight;
}
void RenderSettings::SetAmbientLight(const Color& color)
{
    Settings().ambientLight = color;
}
Color RenderSettings::AmbientSkyColor()
{
    return Settings().ambientSkyColor;
}
void RenderSettings::SetAmbientSkyColor(const Color& color)
{
    Settings().ambientSkyColor = color;
}
Color RenderSettings::AmbientEquatorColor()
{
    return Settings().ambientEquatorColor;
}
void RenderSettings::SetAmbientEquatorColor(const Color& color)
{
    Settings().ambientEquatorColor = color;
}
Color RenderSettings::AmbientGroundColor()
{
    return Settings().ambientGroundColor;
}
void RenderSettings::SetAmbientGroundColor(const Color& color)
{
    Settings().ambientGroundColor = color;
}
float RenderSettings::AmbientIntensity()
{
    return Settings().ambientIntensity;
}
void RenderSettings::SetAmbientIntensity(float intensity)
{
    Settings().ambientIntensity = intensity;
}

bool RenderSettings::Fog()
{
    return Settings().fog;
}
void RenderSettings::SetFog(bool fog)
{
    Settings().fog = fog;
}
Color RenderSettings::FogColor()
{
    return Settings().fogColor;
}
void RenderSettings::SetFogColor(const Color& color)
{
    Settings().fogColor = color;
}
FogMode RenderSettings::GetFogMode()
{
    return Settings().fogMode;
}
void RenderSettings::SetFogMode(FogMode mode)
{
    Settings().fogMode = mode;
}
float RenderSettings::FogStartDistance()
{
    return Settings().fogStartDistance;
}
void RenderSettings::SetFogStartDistance(float distance)
{
    Settings().fogStartDistance = distance;
}
float RenderSettings::FogEndDistance()
{
    return Settings().fogEndDistance;
}
void RenderSettings::SetFogEndDistance(float distance)
{
    Settings().fogEndDistance = distance;
}
float RenderSettings::FogDensity()
{
    return Settings().fogDensity;
}
void RenderSettings::SetFogDensity(float density)
{
    Settings().fogDensity = density;
}

Ref<LightProbes> RenderSettings::InstalledLightProbes()
{
    return Settings().lightProbes;
}
void RenderSettings::InstallLightProbes(Ref<LightProbes> probes)
{
    Settings().lightProbes = std::move(probes);
}

void RenderSettings::RecomputeEnvironmentLighting()
{
    // Only the count changes: three calls after a reset make EnvironmentRecomputeCount return 3,
    // and the ambient values stay as they were.
    ++Settings().recomputeCount;
}
int RenderSettings::EnvironmentRecomputeCount()
{
    return Settings().recomputeCount;
}

void RenderSettings::Reset()
{
    // Replacing the whole struct also lets go of the references to the sky and the probes and puts
    // the recompute count back to 0, so a count taken before a reset cannot be compared with one
    // taken after it.
    Settings() = GlobalRenderSettings();
}

} // namespace Engine
