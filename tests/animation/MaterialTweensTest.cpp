/*
 * Tests of the tweens that write to a material property or an audio mixer parameter. The material
 * tests build an inactive object, configure the tween and then activate it, after which the tween
 * works on its own copy of the shared material. They then drive progress by hand or by a frame
 * step and compare the copy, the shared material and the renderer's current material. The mixer
 * test needs no renderer and reads the value back from the mixer.
 */
#include "TweenFixture.h"

#include "animation/MaterialColorTween.h"
#include "animation/MixerParameterTween.h"
#include "animation/TextureBlendTween.h"

#include "platform/audio/AudioMixer.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

#include <string>
#include <vector>

namespace TweenTests
{
namespace
{

using Engine::Color;
using Tarn::Corvale::Animation::MaterialColorTween;
using Tarn::Corvale::Animation::MixerParameterTween;
using Tarn::Corvale::Animation::TextureBlendTween;
using Strings = std::vector<std::string>;

class MaterialTweensTest : public TweenFixture
{
protected:
    // The shader declares `_Color` and `_Blend` and nothing else, which the failure test relies on
    // when it asks for `_Tint`.
    MaterialTweensTest()
        : shader("Lit",
                 {{"_Color", Engine::ShaderPropertyType::Color, {}}, {"_Blend", Engine::ShaderPropertyType::Float, {}}})
    {
        shared.SetShader(&shader);
        shared.SetName("Paint");
    }

    // A renderer with the shared material and a tween of kind T, configured by `setUp` before it is created.
    template <class T, class SetUp> T& Tweened(const char* name, SetUp setUp)
    {
        Engine::SceneObject& object = Create(name);
        // Inactive while it is put together, so the tween is created with its renderer, curve and
        // `setUp` values in place.
        object.SetActive(false);
        object.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(&shared);
        T& tween = object.AddComponent<T>();
        // Set before `setUp` runs, so that a test can replace the curve.
        tween.SetCurve(Linear());
        setUp(tween);
        object.SetActive(true);
        return tween;
    }
    static Engine::Renderer& RendererOf(const Engine::Component& tween)
    {
        return *tween.GetComponent<Engine::Renderer>();
    }

    // Declared before the material that points to it, so it is destroyed after that material.
    Engine::Shader shader;
    Engine::Material shared;
};

TEST_F(MaterialTweensTest, AColourTweenChangesOnlyItsOwnObjectAndDisablingGivesTheSharedMaterialBack)
{
    auto& tween = Tweened<MaterialColorTween>("Tweened", [](MaterialColorTween&) {});
    Engine::SceneObject& other = Create("Other");
    auto& otherRenderer = other.AddComponent<Engine::MeshRenderer>();
    otherRenderer.SetSharedMaterial(&shared);
    Engine::Material* instance = RendererOf(tween).SharedMaterial();
    // An assertion that stops the test, since the checks below would prove nothing if the copy
    // were the shared material.
    ASSERT_NE(instance, &shared);
    EXPECT_EQ(instance->Name(), "Paint (Instance)");
    EXPECT_EQ(instance->GetColor("_Color"), (Color{0, 0, 0, 1})) << "the initial colour is written when created";
    tween.SetProgress(0.5f);
    // Halfway along a linear curve from black each colour channel is 0.5, while alpha stays 1.
    EXPECT_EQ(instance->GetColor("_Color"), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(shared.GetColor("_Color"), (Color{0, 0, 0, 0}));
    EXPECT_EQ(otherRenderer.SharedMaterial(), &shared);
    tween.SetEnabled(false);
    EXPECT_EQ(RendererOf(tween).SharedMaterial(), &shared);
    tween.SetEnabled(true);
    // Enabling again has to bring back the same copy, not make a second one.
    EXPECT_EQ(RendererOf(tween).SharedMaterial(), instance);
    // The reference can report that the copy is gone, which the raw pointer cannot. The renderer
    // is fetched here as well, because RendererOf goes through the tween that is about to be
    // destroyed.
    const Engine::Ref<Engine::Material> copy(instance);
    Engine::Renderer& renderer = RendererOf(tween);
    Engine::Destroy(tween);
    Step();
    EXPECT_EQ(renderer.SharedMaterial(), &shared);
    EXPECT_FALSE(copy.IsPresent()) << "the copy is released with the tween";
}

TEST_F(MaterialTweensTest, AColourTweenPosesOnItsFirstFrameEvenWithNoSetOnStart)
{
    auto& tween = Tweened<MaterialColorTween>("Tweened", [](MaterialColorTween& made) { made.SetNoSetOnStart(true); });
    Engine::Material* instance = RendererOf(tween).SharedMaterial();
    // A colour the tween would not write itself; if the first frame skipped posing, 0.3 would
    // still be there afterwards.
    instance->SetColor("_Color", Color{0.3f, 0.3f, 0.3f, 1});
    Step();
    EXPECT_EQ(instance->GetColor("_Color"), (Color{0, 0, 0, 1}));
}

TEST_F(MaterialTweensTest, ABlendTweenWritesExactlyItsEndAtTheTopOfACurveAboveOne)
{
    auto& tween = Tweened<TextureBlendTween>("Blended",
                                             [](TextureBlendTween& made)
                                             {
                                                 made.SetInitial(0.2f);
                                                 made.SetEnd(0.8f);
                                                 // The curve ends at 1.5, so plain interpolation
                                                 // would give 0.2 + 1.5 * 0.6 = 1.1 at progress 1.
                                                 // The test demands exactly 0.8 there, and a single
                                                 // completion.
                                                 made.SetCurve(Engine::AnimationCurve::Linear(0, 0, 1, 1.5f));
                                             });
    Engine::Material* instance = RendererOf(tween).SharedMaterial();
    EXPECT_EQ(instance->GetFloat("_Blend"), 0.2f);
    int completed = 0;
    tween.Completed().AddListener([&completed] { ++completed; });
    tween.SetProgress(1);
    EXPECT_EQ(instance->GetFloat("_Blend"), 0.8f);
    EXPECT_EQ(completed, 1);
}

TEST_F(MaterialTweensTest, FailedChecksKeepTheRenderersMaterialAndDisableTheTween)
{
    struct Case
    {
        const char* name;
        bool renderer;
        std::string line;
    };
    // Looked up at run time because the expected message contains the number.
    const int id = Engine::Shader::PropertyToID("_Tint");
    for (const Case& failing :
         {Case{"no renderer", false,
               "[Tarn.GFX.AssertHandle]: Component 'Plain' requires a 'HostkitEngine.Renderer' Component to be "
               "attached."},
          Case{"no property", true,
               Engine::Format(
                   "[Tarn.GFX.AssertHandle]: Material 'Paint' requires the specified property '_Tint' [ID {0}].", id)}})
    {
        SCOPED_TRACE(failing.name);
        // The log is compared as a whole, so lines of the previous case must go first.
        log.Clear();
        Engine::SceneObject& object = Create("Plain");
        object.SetActive(false);
        if (failing.renderer)
            object.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(&shared);
        auto& tween = object.AddComponent<MaterialColorTween>();
        // The property is missing from the shader in both cases, yet without a renderer just the
        // renderer's line is expected: the first failed check ends the setup.
        tween.SetProperty("_Tint");
        object.SetActive(true);
        EXPECT_EQ(log.Errors(), Strings{failing.line});
        EXPECT_FALSE(tween.Enabled());
        EXPECT_EQ(tween.Material().Instance(), nullptr);
        // Enabling by hand after the failure must not make the tween touch the renderer's
        // material.
        tween.SetEnabled(true);
        tween.SetProgress(1);
        EXPECT_EQ(tween.CurrentProgress(), 1.0f) << "the progress is recorded, nothing is posed";
        if (failing.renderer)
        {
            EXPECT_EQ(object.GetComponent<Engine::Renderer>()->SharedMaterial(), &shared);
        }
    }
}

TEST_F(MaterialTweensTest, AMixerTweenFollowsItsCurveInTheMixersUnits)
{
    Engine::AudioMixer mixer;
    mixer.ExposeParameter("Music", -80);
    Tarn::Corvale::Audio::AudioMixerParameter parameter;
    parameter.SetTarget(&mixer, "Music");
    auto& tween = AddTween<MixerParameterTween>("Music");
    tween.SetMixerParameter(&parameter);
    tween.SetValues(-80, 0);
    // The ease curve is 3t² - 2t³. At 0.25 it gives 0.15625, and -80 + 80 * 0.15625 = -67.5; at
    // 0.5 it gives 0.5 and so -40.
    tween.SetCurve(Engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    float value = 0;
    for (const auto& [progress, expected] : {std::pair{0.25f, -67.5f}, std::pair{0.5f, -40.0f}, std::pair{1.0f, 0.0f}})
    {
        tween.SetProgress(progress);
        mixer.GetFloat("Music", value);
        EXPECT_NEAR(value, expected, 1e-4f) << "at " << progress;
    }
    // The last step of the loop set progress 1, which completes the tween without a frame step.
    EXPECT_TRUE(tween.Complete());
}

} // namespace
} // namespace TweenTests
