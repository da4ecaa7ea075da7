#pragma once
// Per-platform quality settings. A PlatformConfig asset lists PlatformConfiguration entries, each
// pairing a run-time platform with a PlatformDefinition (a set of quality values), plus a default
// definition. A host that wants per-platform settings loads the configuration at start-up and
// initialises it once; another platform's entry can then be emulated.
//
// A configuration with no entry for the platform, an entry without a definition, or an emulation
// before initialisation all fall back to the default definition; with no definition at all nothing
// is applied. Instance, Definition and CurrentConfiguration are process-wide; ResetForTests() clears
// them and the OnRefresh listeners.

#include "platform/core/EventHook.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/services/RuntimePlatform.h"

#include <memory>
#include <string>
#include <vector>

namespace Tarn::GFX::MultiPlatform
{

class PlatformDefinition : public Engine::Object
{
    TARN_OBJECT(PlatformDefinition, Engine::Object, "Tarn.GFX.MultiPlatform.PlatformDefinition")

public:
    /// Sets the engine's maximum shader level of detail, texture mip limit, level-of-detail bias and
    /// anti-aliasing sample count. maxFXLOD is kept for effect components; nothing applies it.
    void Apply() const;

    int maxFXLOD = 0;
    int maxShaderLOD = 300;
    float lodBias = 1;
    int antiAliasing = 0;
    int masterTextureLimit = 0;
};

class PlatformConfiguration : public Engine::Object
{
    TARN_OBJECT(PlatformConfiguration, Engine::Object, "Tarn.GFX.MultiPlatform.PlatformConfiguration")

public:
    /// 0 when both name the same platform, otherwise 1: an equality test, not an ordering.
    int CompareTo(const PlatformConfiguration& key) const noexcept;
    /// The platform's name, followed by " (Emulated)" while emulated.
    std::string ToString() const override;

    Engine::Ref<PlatformDefinition> definition;
    Engine::RuntimePlatform runtimePlatform = Engine::RuntimePlatform::LinuxPlayer;
    /// Not persisted.
    bool emulated = false;
};

class PlatformConfig : public Engine::Object
{
    TARN_OBJECT(PlatformConfig, Engine::Object, "Tarn.GFX.MultiPlatform.PlatformConfig")

public:
    static constexpr const char* FILE_LOCATION = "Platform/PlatformConfig";

    /// The initialised configuration, else the asset at FILE_LOCATION (not initialised), else null.
    static PlatformConfig* Load();
    static PlatformConfig* Instance() noexcept { return instance.GetIfPresent(); }
    static PlatformDefinition* Definition() noexcept { return definition_.GetIfPresent(); }
    /// The entry in force: the last matching authored entry, the emulated one, or a generated entry
    /// for the running platform without a definition.
    static PlatformConfiguration* CurrentConfiguration() noexcept { return current.GetIfPresent(); }
    /// Told whenever a definition has been applied.
    static Engine::Event<>& OnRefresh() noexcept { return onRefresh; }

    /// Makes this the configuration in force and applies the last entry for the running platform, or
    /// the default definition (with a warning). Throws InvalidOperationException when a configuration
    /// has been initialised already.
    void Initialize();
    /// Applies another entry's definition as if the application ran on its platform.
    void EmulateConfiguration(PlatformConfiguration& configuration);
    /// Makes `definition` the one in force (the default definition when it is none), applies it and
    /// tells the listeners.
    void PushDefinition(PlatformDefinition* definition);

    static void ResetForTests();

    Engine::Ref<PlatformDefinition> defaultDefinition;
    std::vector<Engine::Ref<PlatformConfiguration>> configurations;

private:
    static inline Engine::Ref<PlatformConfig> instance;
    static inline Engine::Ref<PlatformDefinition> definition_;
    static inline Engine::Ref<PlatformConfiguration> current;
    // The entry Initialize makes for the running platform; it is in force when no entry matches.
    static inline std::unique_ptr<PlatformConfiguration> generated;
    static inline Engine::Event<> onRefresh;
};

} // namespace Tarn::GFX::MultiPlatform
