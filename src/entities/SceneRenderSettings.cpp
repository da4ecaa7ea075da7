/*
 * Carries environment settings between an asset's fields and the engine's global RenderSettings.
 * CopyFromActiveScene reads the globals into the fields and WriteToRenderSettings writes them
 * back. The sun takes a separate path: neither of those methods touches _sun, and WriteToSun
 * applies it to a light that the caller supplies.
 */
#include "entities/SceneRenderSettings.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "platform/world/Transform.h"

namespace Tarn::Corvale::Data
{

using Engine::RenderSettings;

TARN_DEFINE_TYPE(SceneRenderSettings)
{
    // The _sun entry is a nested record whose own fields are listed in
    // DirectionalLightData::DescribeRecord, so a value added to that struct has to be described
    // there.
    type.Field("_skybox", &SceneRenderSettings::_skybox)
        .Field("_ambientSource", &SceneRenderSettings::_ambientSource)
        .Field("_ambientLight", &SceneRenderSettings::_ambientLight)
        .Field("_ambientSkyColor", &SceneRenderSettings::_ambientSkyColor)
        .Field("_ambientEquatorColor", &SceneRenderSettings::_ambientEquatorColor)
        .Field("_ambientGroundColor", &SceneRenderSettings::_ambientGroundColor)
        .Field("_ambientIntensity", &SceneRenderSettings::_ambientIntensity)
        .Field("_sun", &SceneRenderSettings::_sun)
        .Field("_fog", &SceneRenderSettings::_fog)
        .Field("_fogColor", &SceneRenderSettings::_fogColor)
        .Field("_fogMode", &SceneRenderSettings::_fogMode)
        .Field("_fogStartDistance", &SceneRenderSettings::_fogStartDistance)
        .Field("_fogEndDistance", &SceneRenderSettings::_fogEndDistance)
        .Field("_fogDensity", &SceneRenderSettings::_fogDensity)
        .Field("_probes", &SceneRenderSettings::_probes);
}

// Takes a snapshot of the light's values and keeps no link to it. Rotation is held as Euler
// angles, the same form that WriteToSun sets.
SceneRenderSettings::DirectionalLightData::DirectionalLightData(const Engine::Light& light)
    : Direction(light.GetTransform().EulerAngles()), Color(light.GetColor()), Intensity(light.Intensity())
{
}

void SceneRenderSettings::DirectionalLightData::DescribeRecord(Engine::RecordBuilder<DirectionalLightData>& record)
{
    record.Field("Direction", &DirectionalLightData::Direction)
        .Field("Color", &DirectionalLightData::Color)
        .Field("Intensity", &DirectionalLightData::Intensity);
}

void SceneRenderSettings::CopyFromActiveScene()
{
    _skybox = RenderSettings::Skybox();
    _ambientSource = RenderSettings::GetAmbientMode();
    _ambientLight = RenderSettings::AmbientLight();
    _ambientSkyColor = RenderSettings::AmbientSkyColor();
    _ambientEquatorColor = RenderSettings::AmbientEquatorColor();
    _ambientGroundColor = RenderSettings::AmbientGroundColor();
    _ambientIntensity = RenderSettings::AmbientIntensity();
    // The fog colour, mode, distances and density are copied even when fog is off, so the asset
    // still holds them if fog is switched on later.
    _fog = RenderSettings::Fog();
    _fogColor = RenderSettings::FogColor();
    _fogMode = RenderSettings::GetFogMode();
    _fogStartDistance = RenderSettings::FogStartDistance();
    _fogEndDistance = RenderSettings::FogEndDistance();
    _fogDensity = RenderSettings::FogDensity();
    _probes = RenderSettings::InstalledLightProbes();
}

void SceneRenderSettings::WriteToRenderSettings() const
{
    RenderSettings::SetSkybox(_skybox);
    RenderSettings::SetAmbientMode(_ambientSource);
    // The ambient light and the sky, equator and ground colours are written whatever the ambient
    // mode is, so none is left over from the settings that applied before.
    RenderSettings::SetAmbientLight(_ambientLight);
    RenderSettings::SetAmbientSkyColor(_ambientSkyColor);
    RenderSettings::SetAmbientEquatorColor(_ambientEquatorColor);
    RenderSettings::SetAmbientGroundColor(_ambientGroundColor);
    RenderSettings::SetAmbientIntensity(_ambientIntensity);
    RenderSettings::SetFog(_fog);
    RenderSettings::SetFogColor(_fogColor);
    RenderSettings::SetFogMode(_fogMode);
    RenderSettings::SetFogStartDistance(_fogStartDistance);
    RenderSettings::SetFogEndDistance(_fogEndDistance);
    RenderSettings::SetFogDensity(_fogDensity);
    // With no probes stored, the call is left out and the probes already installed stay in place.
    if (_probes)
        RenderSettings::InstallLightProbes(_probes);
    // Runs last so that the lighting is computed from the skybox and ambient values written above
    // and not from the previous ones.
    RenderSettings::RecomputeEnvironmentLighting();
}

void SceneRenderSettings::WriteToSun(Engine::Light& sun) const
{
    // Only rotation, intensity and colour are set; the light's position stays as it was.
    sun.GetTransform().SetEulerAngles(_sun.Direction);
    sun.SetIntensity(_sun.Intensity);
    sun.SetColor(_sun.Color);
}

} // namespace Tarn::Corvale::Data
