#pragma once
// SceneRenderSettings: a data asset that captures a scene's global lighting, sky and fog, so that
// the story can apply them when it moves to another scene. The node that applies them calls
// WriteToSun with the application's sun light (when present), then WriteToRenderSettings.

#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/serialization/RecordBuilderFwd.h"

namespace Tarn::Corvale::Data
{

class SceneRenderSettings : public Engine::Object
{
    TARN_OBJECT(SceneRenderSettings, Engine::Object, "Tarn.Corvale.Data.SceneRenderSettings")

public:
    /// The sun's placement and colour, for skies that need a sun even when the scene has no active
    /// light.
    struct DirectionalLightData
    {
        /// The sun's rotation as Euler angles in degrees.
        Engine::Vector3 Direction;
        Engine::Color Color;
        float Intensity = 0.0f;

        DirectionalLightData() = default;
        /// Read from a light: its world rotation, colour and intensity.
        explicit DirectionalLightData(const Engine::Light& light);

        static void DescribeRecord(Engine::RecordBuilder<DirectionalLightData>& record);
    };

    /// Reads the engine's current global render settings and installed light probes into this
    /// asset; the sun is not touched. The authoring tool's "Copy from Active Scene" and reset.
    void CopyFromActiveScene();
    void Reset() { CopyFromActiveScene(); }
    /// Writes this asset into the engine's global render settings, installs the light probes when
    /// the asset has them (otherwise the installed ones stay), then has the environment lighting
    /// recomputed. The authoring tool's "Write to Render Settings".
    void WriteToRenderSettings() const;
    /// Turns the light to the sun's direction and gives it the sun's intensity and colour.
    void WriteToSun(Engine::Light& sun) const;

    const DirectionalLightData& Sun() const noexcept { return _sun; }
    /// The authoring tool fills the sun from a chosen light.
    void SetSun(const DirectionalLightData& sun) noexcept { _sun = sun; }
    const Engine::Ref<Engine::LightProbes>& Probes() const noexcept { return _probes; }
    void SetProbes(Engine::Ref<Engine::LightProbes> probes) { _probes = std::move(probes); }

private:
    // The persisted values, in stored order. New assets hold zeros until they are reset.
    Engine::Ref<Engine::Object> _skybox;
    Engine::AmbientMode _ambientSource = Engine::AmbientMode::Skybox;
    Engine::Color _ambientLight;
    Engine::Color _ambientSkyColor;
    Engine::Color _ambientEquatorColor;
    Engine::Color _ambientGroundColor;
    float _ambientIntensity = 0.0f;
    DirectionalLightData _sun;
    bool _fog = false;
    Engine::Color _fogColor;
    Engine::FogMode _fogMode = static_cast<Engine::FogMode>(0);
    float _fogStartDistance = 0.0f;
    float _fogEndDistance = 0.0f;
    float _fogDensity = 0.0f;
    Engine::Ref<Engine::LightProbes> _probes;
};

} // namespace Tarn::Corvale::Data
