#include "core/Assert.h"

#include "core/NotifyManager.h"
#include "support/SceneFixture.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/services/SystemInfo.h"
#include "platform/world/MissingComponent.h"
#include "platform/world/Reflect.h"

#include <array>
#include <functional>
#include <optional>

using Engine::RenderTextureFormat;
using Engine::SystemInfo;
using Tarn::GFX::Assert;
using Tarn::GFX::AssertException;
using Pragma = Tarn::GFX::Assert::Pragma;
using Strings = std::vector<std::string>;

namespace AssertTests
{

class Effect : public Engine::Component
{
    TARN_OBJECT(Effect, Engine::Component, "Tarn.AssertTests.Effect")
};

class Lens : public Engine::Component
{
    TARN_OBJECT(Lens, Engine::Component, "Tarn.AssertTests.Lens")
};

TARN_DEFINE_TYPE(Effect) {}
TARN_DEFINE_TYPE(Lens) {}

class AssertTest : public Testing::SceneFixture
{
protected:
    // The notify set-up and the platform abilities are static state shared by the whole process.
    // Without these resets, a format or shader level switched off by one test would still be off
    // in the next.
    void SetUp() override
    {
        Tarn::Core::NotifyManager::ResetForTests();
        SystemInfo::ResetForTests();
    }
    void TearDown() override { SystemInfo::ResetForTests(); }

    // The whole outcome of one failed check: state of the component, log lines, thrown message.
    struct Outcome
    {
        bool result;
        bool enabled;
        Strings warnings;
        Strings errors;
        std::optional<std::string> thrown;
    };
    // Runs one check from a known start, with the component enabled and the log empty, and reads
    // the state afterwards whether the check returned or threw. An exception of another type is
    // not caught here and fails the test.
    template <class Check> Outcome Run(Check check)
    {
        // An earlier check may have disabled the component. Without this line its state would leak
        // into the next Outcome.
        effect.SetEnabled(true);
        log.Clear();
        // Value initialisation sets result to false, so a check that throws reports false just
        // like one that returns it.
        Outcome outcome{};
        try
        {
            outcome.result = check();
        }
        catch (const AssertException& error)
        {
            outcome.thrown = error.Message();
        }
        outcome.enabled = effect.Enabled();
        outcome.warnings = log.Warnings();
        outcome.errors = log.Errors();
        return outcome;
    }

    // These initialisers run when the fixture is constructed, before SetUp, and in the order of
    // declaration. rig must therefore stay above effect, which is added to it. The name "Rig" is
    // what the expected messages quote.
    Engine::SceneObject& rig = Create("Rig");
    Effect& effect = rig.AddComponent<Effect>();
};

TEST_F(AssertTest, PragmaDecidesWhatAFailureDoes)
{
    const std::string message =
        "Component 'Rig' requires that the field or property '_lens' of type 'Tarn.AssertTests.Lens' not be null.";
    // Logged lines carry the logger's name in front, while a thrown message is the bare text.
    const std::string line = "[Tarn.GFX.AssertHandle]: " + message;
    struct Case
    {
        Pragma pragma;
        bool enabled;
        Strings warnings;
        Strings errors;
        bool throws;
    };
    // One row for each reaction. Warning logs and leaves the component enabled,
    // DisabledWithWarning logs the same line and disables it, Error logs an error and disables it,
    // and Exception throws with nothing logged and the component still enabled.
    for (const Case& c :
         {Case{Pragma::Warning, true, {line}, {}, false}, Case{Pragma::DisabledWithWarning, false, {line}, {}, false},
          Case{Pragma::Error, false, {}, {line}, false}, Case{Pragma::Exception, true, {}, {}, true}})
    {
        SCOPED_TRACE(Engine::EnumName(c.pragma));
        const Outcome outcome =
            Run([&] { return Assert::NotNull<Lens>(effect, static_cast<Lens*>(nullptr), "_lens", c.pragma); });
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(c.enabled, outcome.enabled);
        EXPECT_EQ(c.warnings, outcome.warnings);
        EXPECT_EQ(c.errors, outcome.errors);
        // Comparing optionals covers both directions: a missing exception fails the Exception row,
        // and an unexpected one fails the other rows.
        EXPECT_EQ(c.throws ? std::optional(message) : std::nullopt, outcome.thrown);
    }
    // The component is the context of the line.
    Run([&] { return Assert::NotNull<Lens>(effect, static_cast<Lens*>(nullptr), "_lens", Pragma::Warning); });
    // Run clears the log first, so the single line here comes from the last check and not from the
    // table above.
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(&effect, log.Lines()[0].Context);
}

TEST_F(AssertTest, ChecksAndTheirMessages)
{
    Lens& lens = Create("Other").AddComponent<Lens>();
    // Checks that should pass use Exception, so a wrong failure throws and cannot go unnoticed.
    EXPECT_TRUE(Assert::NotNull<Lens>(effect, &lens, "_lens", Pragma::Exception));
    EXPECT_TRUE(Assert::NotNull(effect, Engine::Ref<Lens>(lens), "_lens", Pragma::Exception));
    // At this point the one Lens sits on "Other", and the search covers the object of effect
    // alone. Warning lets the failure come back as a null pointer. Once a Lens is added to rig,
    // the same call finds it.
    EXPECT_EQ(nullptr, Assert::GetComponent<Lens>(effect, Pragma::Warning));
    Lens& attached = rig.AddComponent<Lens>();
    EXPECT_EQ(&attached, Assert::GetComponent<Lens>(effect, Pragma::Exception));
    EXPECT_TRUE(Assert::SupportsShaderModel(effect, 50, Pragma::Exception));
    EXPECT_TRUE(Assert::SupportsRenderTextureFormat(effect, Pragma::Exception, RenderTextureFormat::RHalf));
    EXPECT_TRUE(Assert::RequireComponent<Lens>(effect, Pragma::Exception));
    // Destroyed on purpose: the 'Lens' row of the table wraps it in a Ref and expects NotNull to
    // treat it as null.
    Engine::DestroyImmediate(lens);
    // Stands on an object without an Effect, so requiring one from it fails and the message names
    // 'Bare'.
    Lens& bareLens = Create("Bare").AddComponent<Lens>();

    // The abilities are lowered after the passing checks above, which rely on the defaults. From
    // here on, shader levels above 30 and the two switched-off formats are unsupported.
    SystemInfo::SetGraphicsShaderLevel(30);
    SystemInfo::SetSupportsRenderTextures(false);
    SystemInfo::SetSupportsCubemapRenderTextures(false);
    SystemInfo::SetSupportsComputeShaders(false);
    SystemInfo::SetRenderTextureFormatSupported(RenderTextureFormat::RHalf, false);
    SystemInfo::SetRenderTextureFormatSupported(RenderTextureFormat::R8, false);
    // ARGB32 stays supported and comes first. The expected message names RHalf and not R8, so the
    // check passes over supported entries and reports the first unsupported one in list order.
    const std::array<RenderTextureFormat, 3> formats{RenderTextureFormat::ARGB32, RenderTextureFormat::RHalf,
                                                     RenderTextureFormat::R8};

    struct Case
    {
        const char* message;
        std::function<bool()> check;
    };
    // The rows hold the exact thrown text. A shader level is written as a tenth of its number
    // without a trailing zero: 35 becomes '3.5' and 40 becomes '4'.
    const Case cases[] = {
        {"Component 'Bare' requires a 'Tarn.AssertTests.Effect' Component to be attached.",
         [&] { return Assert::RequireComponent<Effect>(bareLens, Pragma::Exception); }},
        {"Component 'Rig' requires a 'HostkitEngine.MissingComponent' Component to be attached.",
         [&] { return Assert::RequireComponent<Engine::MissingComponent>(effect, Pragma::Exception); }},
        {"Component 'Rig' requires that the field or property 'Lens' of type 'Tarn.AssertTests.Lens' not be null.",
         [&] { return Assert::NotNull(effect, Engine::Ref<Lens>(lens), "Lens", Pragma::Exception); }},
        {"Required ShaderModel '3.5' is not supported on this platform.",
         [&] { return Assert::SupportsShaderModel(effect, 35, Pragma::Exception); }},
        {"Required ShaderModel '4' is not supported on this platform.",
         [&] { return Assert::SupportsShaderModel(effect, 40, Pragma::Exception); }},
        {"Platform does not support RenderTextures.",
         [&] { return Assert::SupportsRenderTextures(effect, Pragma::Exception); }},
        {"Platform does not support Cubemap RenderTextures.",
         [&] { return Assert::SupportsCubeRenderTextures(effect, Pragma::Exception); }},
        {"Platform does not support Compute Shaders.",
         [&] { return Assert::SupportsComputeShaders(effect, Pragma::Exception); }},
        {"Platform does not support RenderTexture Format 'RHalf'.",
         [&] { return Assert::SupportsRenderTextureFormats(effect, Pragma::Exception, formats); }},
        {"Platform does not support RenderTexture Format 'R8'.",
         [&] { return Assert::SupportsRenderTextureFormat(effect, Pragma::Exception, RenderTextureFormat::R8); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        const Outcome outcome = Run(c.check);
        EXPECT_EQ(std::optional<std::string>(c.message), outcome.thrown);
    }
    // The limit is inclusive: level 30 is accepted when the platform offers exactly 30.
    EXPECT_TRUE(Assert::SupportsShaderModel(effect, 30, Pragma::Exception));
    EXPECT_TRUE(Assert::SupportsRenderTextureFormat(effect, Pragma::Exception, RenderTextureFormat::ARGB32));
}

TEST_F(AssertTest, CameraAndMaterialPropertyChecks)
{
    const Outcome noCamera = Run([&] { return Assert::AttachedCamera(effect, Pragma::Error); });
    EXPECT_FALSE(noCamera.result);
    EXPECT_FALSE(noCamera.enabled);
    EXPECT_EQ(Strings{"[Tarn.GFX.AssertHandle]: Component 'Rig' requires a Camera Component to be attached."},
              noCamera.errors);
    rig.AddComponent<Engine::Camera>();
    EXPECT_TRUE(Assert::AttachedCamera(effect, Pragma::Exception));

    Engine::Shader shader("Hidden/Tint", {{"_Tint", Engine::ShaderPropertyType::Color, {}}});
    Engine::Material material(shader);
    material.SetName("Glass");
    EXPECT_TRUE(Assert::HasMaterialProperty(effect, &material, "_Tint", Pragma::Exception));
    // The ID is looked up and not written out, so the expected text does not depend on a
    // particular number.
    const int id = Engine::Shader::PropertyToID("_Wrap");
    const Outcome missing =
        Run([&] { return Assert::HasMaterialProperty(effect, &material, "_Wrap", Pragma::Exception); });
    EXPECT_EQ("Material 'Glass' requires the specified property '_Wrap' [ID " + std::to_string(id) + "].",
              missing.thrown.value_or(""));
    const Outcome noMaterial =
        Run([&] { return Assert::HasMaterialProperty(effect, nullptr, "_Wrap", Pragma::Warning); });
    EXPECT_FALSE(noMaterial.result);
    EXPECT_TRUE(noMaterial.enabled);
    EXPECT_EQ(1u, noMaterial.warnings.size());
}

// DoLog reports without checking anything, so the lambdas return true themselves to suit Run. The
// component stays enabled even with DisabledWithWarning, unlike in a failed check.
TEST_F(AssertTest, DoLogFollowsThePragmaWithoutDisabling)
{
    const Outcome warned = Run(
        [&]
        {
            Assert::DoLog(&effect, Pragma::DisabledWithWarning, "{0} of {1}", 1, "two");
            return true;
        });
    EXPECT_TRUE(warned.enabled);
    EXPECT_EQ(Strings{"[Tarn.GFX.AssertHandle]: 1 of two"}, warned.warnings);

    const Outcome failed = Run(
        [&]
        {
            // The component may be null here. With no arguments after the text, braces are kept as
            // they are and not read as placeholders.
            Assert::DoLog(nullptr, Pragma::Error, "verbatim {braces}");
            return true;
        });
    EXPECT_EQ(Strings{"[Tarn.GFX.AssertHandle]: verbatim {braces}"}, failed.errors);

    const Outcome thrown = Run(
        [&]
        {
            // With Exception the formatted text is thrown without the logger's name, and nothing
            // reaches the log.
            Assert::DoLog(&effect, Pragma::Exception, "{0}%", 50);
            return true;
        });
    EXPECT_EQ(std::optional<std::string>("50%"), thrown.thrown);
    EXPECT_TRUE(thrown.warnings.empty() && thrown.errors.empty());
}

} // namespace AssertTests
