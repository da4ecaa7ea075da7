/*
 * Checks how a platform configuration picks the definition for the current platform, applies it to
 * the quality settings and falls back to a default. Tests fill the list through Entry and
 * Definition, then call Initialize or EmulateConfiguration and read the static accessors. Distinct
 * level of detail biases show which definition won. The configuration in force is static, so it
 * must be reset between tests and before a second initialisation.
 */
#include "graphics/PlatformConfig.h"

#include "core/NotifyManager.h"
#include "support/SceneFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/render/QualitySettings.h"

#include <memory>

using Engine::QualitySettings;
using Engine::RuntimePlatform;
using Tarn::GFX::MultiPlatform::PlatformConfig;
using Tarn::GFX::MultiPlatform::PlatformConfiguration;
using Tarn::GFX::MultiPlatform::PlatformDefinition;

namespace PlatformConfigTests
{

class PlatformConfigTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        Tarn::Core::NotifyManager::ResetForTests();
        PlatformConfig::ResetForTests();
        QualitySettings::ResetForTests();
        // Entries for Android are the ones that match, whatever machine runs the tests.
        Engine::CurrentPlatform::Set(RuntimePlatform::Android);
        // No other definition in these tests uses 0.5, so reading it back proves that the default
        // was applied.
        fallback.lodBias = 0.5f;
        config.defaultDefinition = &fallback;
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the static state does not keep pointing at
        // this test's configuration.
        PlatformConfig::ResetForTests();
        QualitySettings::ResetForTests();
        Engine::CurrentPlatform::Set(RuntimePlatform::LinuxPlayer);
    }

    // Each definition is allocated separately, so its address stays valid when the vector grows;
    // entries and the tests hold on to it.
    PlatformDefinition& Definition(float lodBias, int antiAliasing = 0)
    {
        auto& definition = *definitions.emplace_back(std::make_unique<PlatformDefinition>());
        definition.lodBias = lodBias;
        definition.antiAliasing = antiAliasing;
        return definition;
    }
    // Appends to the list in call order, which matters because a later match wins. The definition
    // may be null.
    PlatformConfiguration& Entry(RuntimePlatform platform, PlatformDefinition* definition)
    {
        auto& entry = *entries.emplace_back(std::make_unique<PlatformConfiguration>());
        entry.runtimePlatform = platform;
        entry.definition = definition;
        config.configurations.emplace_back(&entry);
        return entry;
    }

    static constexpr const char* NoDefinitionWarning =
        "[Tarn.GFX.MultiPlatform.PlatformConfig]: No PlatformDefinition could be located for current platform "
        "configuration. The default PlatformDefinition will be loaded.";

    PlatformDefinition fallback;
    PlatformConfig config;
    std::vector<std::unique_ptr<PlatformDefinition>> definitions;
    std::vector<std::unique_ptr<PlatformConfiguration>> entries;
};

TEST_F(PlatformConfigTest, TheLastEntryForThePlatformIsAppliedAndListenersAreTold)
{
    // Both this entry and the third match Android. The third wins, giving a bias of 2 and not 3.
    Entry(RuntimePlatform::Android, &Definition(3));
    Entry(RuntimePlatform::IPhonePlayer, &Definition(4));
    Entry(RuntimePlatform::Android, &Definition(2, 4));
    int refreshes = 0;
    // Must be added before Initialize, which raises the refresh.
    PlatformConfig::OnRefresh().AddListener([&] { ++refreshes; });

    config.Initialize();

    EXPECT_EQ(QualitySettings::LodBias(), 2.0f);
    EXPECT_EQ(QualitySettings::AntiAliasing(), 4);
    // The helper sets no shader level, so this is the value applied when a definition leaves it
    // alone.
    EXPECT_EQ(QualitySettings::GlobalMaximumShaderLOD(), 300);
    EXPECT_EQ(PlatformConfig::Instance(), &config);
    EXPECT_EQ(PlatformConfig::Definition(), definitions[2].get());
    EXPECT_EQ(PlatformConfig::CurrentConfiguration(), entries[2].get());
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(PlatformConfigTest, WithoutAnEntryOrWithoutADefinitionTheDefaultIsAppliedWithOneWarning)
{
    Entry(RuntimePlatform::IPhonePlayer, &Definition(4));
    config.Initialize();
    EXPECT_EQ(QualitySettings::LodBias(), 0.5f);
    // Comparing the whole list also proves that the warning came just once.
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{NoDefinitionWarning});
    // There is a current configuration even when no entry matched, and it carries the running
    // platform.
    EXPECT_EQ(PlatformConfig::CurrentConfiguration()->ToString(), "Android");

    // Without this reset the second Initialize would throw.
    PlatformConfig::ResetForTests();
    log.Clear();
    // This time an entry matches but has no definition, which leads to the same default and the
    // same warning.
    Entry(RuntimePlatform::Android, nullptr);
    config.Initialize();
    EXPECT_EQ(PlatformConfig::Definition(), &fallback);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{NoDefinitionWarning});
}

TEST_F(PlatformConfigTest, ASecondInitializeThrowsAndTheFirstStaysInForce)
{
    config.Initialize();
    PlatformConfig other;
    // Caught by hand so that the message can be checked as well as the type.
    try
    {
        other.Initialize();
        FAIL() << "no exception";
    }
    catch (const Engine::InvalidOperationException& error)
    {
        EXPECT_STREQ(error.what(), "A PlatformConfig has already been initialized.");
    }
    EXPECT_EQ(PlatformConfig::Instance(), &config);
    // Load returns the configuration already in force.
    EXPECT_EQ(PlatformConfig::Load(), &config);
}

TEST_F(PlatformConfigTest, EmulationMarksOnlyTheEntryInForce)
{
    PlatformConfiguration& android = Entry(RuntimePlatform::Android, &Definition(2));
    PlatformConfiguration& phone = Entry(RuntimePlatform::IPhonePlayer, &Definition(4));
    PlatformConfiguration& noDefinition = Entry(RuntimePlatform::WebGLPlayer, nullptr);
    config.Initialize();

    // Emulating replaces the applied definition after a normal start, and the mark appears in the
    // entry's text.
    config.EmulateConfiguration(phone);
    EXPECT_EQ(QualitySettings::LodBias(), 4.0f);
    EXPECT_EQ(phone.ToString(), "IPhonePlayer (Emulated)");
    EXPECT_EQ(android.ToString(), "Android");

    // An entry without a definition falls back to the default instead of failing.
    config.EmulateConfiguration(noDefinition);
    EXPECT_EQ(QualitySettings::LodBias(), 0.5f);
    // The mark has left the phone entry because another is now emulated.
    EXPECT_EQ(phone.ToString(), "IPhonePlayer");
    EXPECT_EQ(noDefinition.CompareTo(phone), 1);
    EXPECT_EQ(android.CompareTo(*PlatformConfig::CurrentConfiguration()), 1);
}

TEST_F(PlatformConfigTest, EmulationBeforeInitialisationAppliesTheEntry)
{
    PlatformConfiguration& phone = Entry(RuntimePlatform::IPhonePlayer, &Definition(4));
    // No Initialize comes first: emulating alone applies the definition and makes this very entry
    // current.
    config.EmulateConfiguration(phone);
    EXPECT_EQ(QualitySettings::LodBias(), 4.0f);
    EXPECT_EQ(PlatformConfig::CurrentConfiguration(), &phone);
}

} // namespace PlatformConfigTests
