/*
 * Chooses a set of quality values for the running platform and hands it to the engine's quality
 * settings. Initialize picks an entry and EmulateConfiguration is given one; both then go through
 * PushDefinition, which falls back to the default, applies the values and notifies listeners. The
 * choice is held in static state shared by the whole process, so one configuration is in force at
 * a time.
 */
#include "graphics/PlatformConfig.h"

#include "core/NotifyManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/Exceptions.h"
#include "platform/render/QualitySettings.h"
#include "platform/world/Reflect.h"

namespace Tarn::GFX::MultiPlatform
{

TARN_DEFINE_TYPE(PlatformDefinition)
{
    type.Field("maxFXLOD", &PlatformDefinition::maxFXLOD)
        .Field("maxShaderLOD", &PlatformDefinition::maxShaderLOD)
        .Field("lodBias", &PlatformDefinition::lodBias)
        .Field("antiAliasing", &PlatformDefinition::antiAliasing)
        .Field("masterTextureLimit", &PlatformDefinition::masterTextureLimit);
}

TARN_DEFINE_TYPE(PlatformConfiguration)
{
    type.Field("definition", &PlatformConfiguration::definition)
        .Field("runtimePlatform", &PlatformConfiguration::runtimePlatform);
}

TARN_DEFINE_TYPE(PlatformConfig)
{
    type.Field("defaultDefinition", &PlatformConfig::defaultDefinition)
        .Field("configurations", &PlatformConfig::configurations);
}

void PlatformDefinition::Apply() const
{
    Engine::QualitySettings::SetGlobalMaximumShaderLOD(maxShaderLOD);
    Engine::QualitySettings::SetMasterTextureLimit(masterTextureLimit);
    Engine::QualitySettings::SetLodBias(lodBias);
    Engine::QualitySettings::SetAntiAliasing(antiAliasing);
}

int PlatformConfiguration::CompareTo(const PlatformConfiguration& key) const noexcept
{
    return runtimePlatform == key.runtimePlatform ? 0 : 1;
}

std::string PlatformConfiguration::ToString() const
{
    return Engine::EnumName(runtimePlatform) + (emulated ? " (Emulated)" : "");
}

PlatformConfig* PlatformConfig::Load()
{
    if (PlatformConfig* initialised = Instance())
        return initialised;
    return Engine::Resources::Load<PlatformConfig>(FILE_LOCATION);
}

void PlatformConfig::Initialize()
{
    // The check comes before any change, so a refused call leaves the configuration in force as it
    // was.
    if (Instance() != nullptr)
        throw Engine::InvalidOperationException("A PlatformConfig has already been initialized.");
    instance = this;

    // The generated entry has two uses: it is the key the authored entries are compared with, and
    // it stays current when none of them matches.
    generated = std::make_unique<PlatformConfiguration>();
    generated->runtimePlatform = Engine::CurrentPlatform::Get();
    current = generated.get();
    PlatformDefinition* found = nullptr;
    for (const Engine::Ref<PlatformConfiguration>& entry : configurations)
        if (entry && entry->CompareTo(*generated) == 0)
        {
            // The loop does not stop at a match, so the last one wins along with its definition.
            // If two entries match and only the first has a definition, found ends up null and the
            // default is used.
            current = entry;
            found = entry->definition.GetIfPresent();
        }
    if (found == nullptr)
        Core::LoggerOf<PlatformConfig>().Warning(this, "No PlatformDefinition could be located for current platform "
                                                       "configuration. The default PlatformDefinition will be loaded.");
    PushDefinition(found);
}

void PlatformConfig::EmulateConfiguration(PlatformConfiguration& configuration)
{
    // The old mark is cleared before the new one is set. In the other order, emulating the entry
    // that is already current would leave it unmarked.
    if (PlatformConfiguration* replaced = CurrentConfiguration())
        replaced->emulated = false;
    current = &configuration;
    configuration.emulated = true;
    PushDefinition(configuration.definition.GetIfPresent());
}

void PlatformConfig::PushDefinition(PlatformDefinition* pushed)
{
    definition_ = pushed != nullptr ? pushed : defaultDefinition.GetIfPresent();
    if (PlatformDefinition* inForce = Definition())
        inForce->Apply();
    // Listeners run after the values are applied, so they can read Definition(). They are also
    // told when there was no definition to apply, in which case it returns null.
    if (onRefresh.HasListeners())
        onRefresh.Invoke();
}

void PlatformConfig::ResetForTests()
{
    instance = nullptr;
    definition_ = nullptr;
    // This reference may point to the generated entry, so it is cleared before that entry is
    // destroyed.
    current = nullptr;
    generated.reset();
    onRefresh = {};
}

} // namespace Tarn::GFX::MultiPlatform
