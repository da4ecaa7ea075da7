/*
 * Fades are driven by hand here, and the result is judged by what each camera really drew: the
 * blend is read back from the blits recorded for the last frame. The usual path is to put an
 * effect on a camera object, list it in a controller, push a source with an instruction, send
 * values through the source, and call Step() to render. Controller events land in the shared call
 * log, so a test can check both that they fired and how often. The remaining tests cover creation
 * checks, the material handling of instructions, their text form, lifetimes, and loading the same
 * objects from a project.
 */
#include "presentation/PresentationFixture.h"

#include "presentation/CardboardImageFX.h"
#include "presentation/GenericImageFX.h"
#include "presentation/OVRImageFX.h"
#include "presentation/ScreenFadeController.h"
#include "presentation/ScreenFadeInstruction.h"
#include "presentation/ScreenFadeSource.h"
#include "presentation/Video360ImageFX.h"

#include "platform/assets/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/services/SystemInfo.h"
#include "platform/world/Reflect.h"
#include "platform/world/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace PresentationTests
{

using Tarn::Corvale::GFX::CardboardImageFX;
using Tarn::Corvale::GFX::GenericImageFX;
using Tarn::Corvale::GFX::OVRImageFX;
using Tarn::Corvale::GFX::ScreenFadeController;
using Tarn::Corvale::GFX::ScreenFadeEffect;
using Tarn::Corvale::GFX::ScreenFadeInstruction;
using Tarn::Corvale::GFX::ScreenFadeSource;
using Tarn::Corvale::GFX::Video360ImageFX;

// A fade clip as the sequencer drives one: push, values each frame, completion.
class FakeFade : public ScreenFadeSource
{
public:
    bool IsFadeFinished() const override { return finished; }
    void Send(float value) { OnProcessFrame.Invoke(value); }
    void Complete(bool persist)
    {
        // Set before the event is raised, so a listener that asks IsFadeFinished() during
        // completion already gets true.
        finished = true;
        OnComplete.Invoke(persist);
    }
    // Public so that a test can mark the source finished without raising OnComplete, a state
    // Complete() cannot produce.
    bool finished = false;
};

// Clip data that embeds an instruction, as the sequencer's fade clips do.
class FadeClipData : public Engine::Object
{
    TARN_OBJECT(FadeClipData, Engine::Object, "Testing.Presentation.FadeClipData")

public:
    ScreenFadeInstruction _fadeInstruction;
};

TARN_DEFINE_TYPE(FadeClipData)
{
    // Registering the field is what lets the loader fill the embedded instruction; the
    // file-loading test reads it back from Fades/ToBlack.
    type.Field("_fadeInstruction", &FadeClipData::_fadeInstruction);
}

// Holds one instruction, with its shader and texture, for the tests to push, and helpers that
// build cameras, effects and controllers in the world.
class ScreenFadeControllerTest : public PresentationFixture
{
protected:
    ScreenFadeControllerTest()
        : shader("Hidden/Fade", {{"_MainTex", Engine::ShaderPropertyType::Texture, {}},
                                 {"_BlendTex", Engine::ShaderPropertyType::Texture, {}},
                                 {"_Blend", Engine::ShaderPropertyType::Float, {}}}),
          black(4, 4)
    {
        // Has to happen before an asset of this type is loaded, so it is done before any test body
        // can open the project.
        Engine::TypeRegistry::Instance().Register<FadeClipData>();
        black.SetName("Black");
        toBlack.shader = &shader;
        toBlack.blendTex = &black;
        // None of the tests sends 0.25, so reading it back means the authored value was kept, not
        // a driven one.
        toBlack.blend = 0.25f;
    }

    // A camera object carrying an effect of type T (created disabled, as scenes author them).
    template <class T> T& AddEffect(const char* name)
    {
        Engine::SceneObject& object = Create(name);
        // The camera goes on before the effect because the effect looks for one when it is
        // created; without it, it logs an error and disables itself, as the NoCamera case shows.
        cameras.push_back(&object.AddComponent<Engine::Camera>());
        auto& effect = object.AddComponent<T>();
        // Starting disabled means that a later Enabled() can only come from the controller's push.
        effect.SetEnabled(false);
        return effect;
    }

    ScreenFadeController& MakeController(std::initializer_list<ScreenFadeEffect*> list)
    {
        auto& controller = Create("Fader").AddComponent<ScreenFadeController>();
        for (ScreenFadeEffect* effect : list)
            controller.effects.emplace_back(effect);
        // Every controller made here reports to the same call log, so entries do not tell which
        // controller raised them.
        controller.OnInterrupted.AddListener([this] { calls.Add("interrupted"); });
        controller.OnFadeComplete.AddListener([this] { calls.Add("complete"); });
        return controller;
    }

    // The blend value the camera last drew with; -1 when it drew no fade (no blit through a material).
    static float DrawnBlend(const Engine::Camera& camera)
    {
        // The blend comes from the values recorded with the blit, so it is what was used for
        // drawing and not what the material holds now.
        for (const Engine::BlitRecord& blit : camera.LastFrameBlits())
            if (blit.material)
                return blit.values.GetFloat(Engine::Shader::PropertyToID("_Blend"));
        // The fades send values from 0 to 1, so -1 cannot be mistaken for a drawn blend; a fade at
        // 0 still blits and gives 0.
        return -1;
    }

    // Shader and texture are declared before toBlack, which points to both, so they are destroyed
    // after it.
    Engine::Shader shader;
    Engine::Texture2D black;
    ScreenFadeInstruction toBlack;
    // Filled in the order the effects are added, so cameras[0] belongs to the first one; the Video
    // camera is appended by its test itself.
    std::vector<Engine::Camera*> cameras;
};

TEST_F(ScreenFadeControllerTest, APersistingFadeHoldsTheImageUntilALaterFadeReturnsToThePlainOne)
{
    GenericImageFX& effect = AddEffect<GenericImageFX>("Eye");
    ScreenFadeController& controller = MakeController({&effect});
    Step();
    EXPECT_TRUE(cameras[0]->LastFrameBlits().empty()) << "a disabled effect takes no part in rendering";

    FakeFade out;
    controller.PushInstruction(&out, toBlack);
    EXPECT_TRUE(effect.Enabled());
    for (float value : {0.0f, 0.5f, 1.0f})
    {
        // A value only reaches the image in the next rendered frame, hence Send before Step. The
        // first value, 0.0, also shows that an enabled effect draws even when the blend is zero.
        out.Send(value);
        Step();
        EXPECT_FLOAT_EQ(DrawnBlend(*cameras[0]), value);
    }
    const Engine::BlitRecord& blit = cameras[0]->LastFrameBlits().front();
    EXPECT_EQ(blit.pass, 0);
    EXPECT_EQ(blit.values.GetTexture(Engine::Shader::PropertyToID("_BlendTex")), &black);
    EXPECT_EQ(blit.material->GetShader(), &shader);

    // Completing with persist true releases the source but keeps the instruction and the enabled
    // effects, so the image holds at 1.0 for the next three frames with nothing sent.
    out.Complete(true);
    EXPECT_EQ(controller.CurrentPlayable(), nullptr);
    ASSERT_NE(controller.CurrentInstruction(), nullptr);
    Step(3);
    EXPECT_TRUE(effect.Enabled());
    EXPECT_FLOAT_EQ(DrawnBlend(*cameras[0]), 1.0f) << "holding keeps the last image";

    FakeFade back;
    controller.PushInstruction(&back, toBlack);
    for (float value : {1.0f, 0.0f})
        back.Send(value);
    // With persist false the effects are switched off and the instruction is dropped, which ends
    // the hold.
    back.Complete(false);
    EXPECT_FALSE(effect.Enabled());
    EXPECT_EQ(controller.CurrentInstruction(), nullptr);
    Step();
    EXPECT_TRUE(cameras[0]->LastFrameBlits().empty());
    EXPECT_EQ(calls.Entries(), (std::vector<std::string>{"complete", "complete"}))
        << "a push from the holding state interrupts nothing";
}

TEST_F(ScreenFadeControllerTest, ANewerFadeInterruptsOnceAndTheOlderOneChangesNothingAfterwards)
{
    GenericImageFX& effect = AddEffect<GenericImageFX>("Eye");
    ScreenFadeController& controller = MakeController({&effect});
    FakeFade first;
    FakeFade second;
    controller.PushInstruction(&first, toBlack);
    first.Send(0.3f);
    controller.PushInstruction(&second, toBlack);
    second.Send(0.6f);
    // The first source was neither finished nor completed when the second was pushed, so exactly
    // one interruption is reported.
    EXPECT_EQ(calls.Entries(), std::vector<std::string>{"interrupted"});

    // The replaced source goes on sending: its 0.9 must not overwrite the 0.6 of the newer fade,
    // and its completion must neither disable the effect nor be reported.
    first.Send(0.9f);
    first.Complete(false);
    EXPECT_FLOAT_EQ(effect.Value(), 0.6f);
    EXPECT_TRUE(effect.Enabled());
    EXPECT_EQ(controller.CurrentPlayable(), &second);
    EXPECT_EQ(calls.Entries(), std::vector<std::string>{"interrupted"});
}

TEST_F(ScreenFadeControllerTest, AFinishedSourceIsReplacedWithoutInterruptionAndCannotEndTheNewFade)
{
    GenericImageFX& effect = AddEffect<GenericImageFX>("Eye");
    ScreenFadeController& controller = MakeController({&effect});
    FakeFade first;
    FakeFade second;
    controller.PushInstruction(&first, toBlack);
    first.finished = true; // finished, its completion not reported yet
    controller.PushInstruction(&second, toBlack);
    // The late report comes from a source that is no longer current. If the controller still
    // listened, persist false would disable the effect and log a "complete"; the call log stays
    // empty instead.
    first.OnComplete.Invoke(false);
    EXPECT_TRUE(calls.Entries().empty());
    EXPECT_TRUE(effect.Enabled());
    EXPECT_EQ(controller.CurrentPlayable(), &second);
}

TEST_F(ScreenFadeControllerTest, EachDeviceEffectFadesItsCameraExceptTheViewerRigWhichOnlyKeepsTheValues)
{
    GenericImageFX& generic = AddEffect<GenericImageFX>("Generic");
    OVRImageFX& headset = AddEffect<OVRImageFX>("Headset");
    Engine::SceneObject& video = Create("Video");
    // Video360ImageFX checks for the capture component when it is created, so this object is put
    // together by hand, with the capture first, and not through AddEffect.
    video.AddComponent<Engine::PanoramaCapture>();
    cameras.push_back(&video.AddComponent<Engine::Camera>());
    Video360ImageFX& flat = video.AddComponent<Video360ImageFX>();
    CardboardImageFX& viewer = AddEffect<CardboardImageFX>("Viewer");
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();

    // The viewer's effect alone, first: the material keeps its authored blend.
    ScreenFadeController& viewerOnly = MakeController({&viewer});
    FakeFade fade;
    viewerOnly.PushInstruction(&fade, toBlack);
    fade.Send(0.75f);
    EXPECT_FLOAT_EQ(viewer.Value(), 0.75f);
    ASSERT_NE(viewer.Instruction(), nullptr);
    ASSERT_NE(viewer.Instruction()->Material(), nullptr);
    // The effect took 0.75 as its value, yet its material still has the authored 0.25: this effect
    // stores the value without passing it on.
    EXPECT_FLOAT_EQ(viewer.Instruction()->Material()->GetFloat("_Blend"), 0.25f);
    // Ends the first controller's fade before the same viewer effect is handed to the second
    // controller.
    fade.Complete(false);

    ScreenFadeController& all = MakeController({&generic, &headset, &flat, &viewer});
    FakeFade fade2;
    all.PushInstruction(&fade2, toBlack);
    fade2.Send(0.75f);
    Step();
    for (std::size_t i = 0; i < cameras.size(); ++i)
    {
        SCOPED_TRACE(cameras[i]->Name());
        // Camera names are the object names given above: Generic, Headset and Video must draw
        // 0.75, while Viewer must give -1 and have no blits at all.
        const bool draws = cameras[i]->Name() != "Viewer";
        EXPECT_FLOAT_EQ(DrawnBlend(*cameras[i]), draws ? 0.75f : -1.0f);
        EXPECT_EQ(cameras[i]->LastFrameBlits().empty(), !draws) << "the viewer rig's camera runs no fade pass";
    }
}

TEST_F(ScreenFadeControllerTest, CreationChecksDisableOrThrowWithTheirMessages)
{
    struct Case
    {
        const char* name;
        // Adds what the case needs and returns the effect; the checks run while the component is
        // being added, so the error is already logged on return.
        std::function<ScreenFadeEffect&(Engine::SceneObject&)> add;
        bool supportsTargets;
        const char* error;
        bool staysEnabled;
    };
    // Only the missing camera disables the effect; missing render texture support or a missing
    // capture component is logged and leaves it enabled. Each case meets the other requirements,
    // so exactly one error is expected.
    const Case cases[] = {
        {"NoCamera", [](Engine::SceneObject& o) -> ScreenFadeEffect& { return o.AddComponent<GenericImageFX>(); }, true,
         "[Tarn.GFX.AssertHandle]: Component 'NoCamera' requires a Camera Component to be attached.", false},
        {"NoTargets",
         [](Engine::SceneObject& o) -> ScreenFadeEffect&
         {
             o.AddComponent<Engine::Camera>();
             return o.AddComponent<CardboardImageFX>();
         },
         false, "Platform does not support RenderTextures.", true},
        {"NoCapture",
         [](Engine::SceneObject& o) -> ScreenFadeEffect&
         {
             o.AddComponent<Engine::Camera>();
             return o.AddComponent<Video360ImageFX>();
         },
         true, "Component 'NoCapture' requires a 'HostkitEngine.PanoramaCapture' Component to be attached.", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        // The setting is static, so each case sets it; otherwise the false of NoTargets would
        // carry over into NoCapture.
        Engine::SystemInfo::SetSupportsRenderTextures(c.supportsTargets);
        ScreenFadeEffect& effect = c.add(Create(c.name));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(log.Lines().back().Context, &effect);
        EXPECT_EQ(effect.Enabled(), c.staysEnabled);
    }
}

TEST_F(ScreenFadeControllerTest, InstructionsMakeAFreshMaterialPerInitializeAndCopiesKeepOnlyTheAuthoredFields)
{
    toBlack.Initialize();
    Engine::Material* first = toBlack.GetMaterial();
    EXPECT_EQ(first->GetTexture("_BlendTex"), &black);
    EXPECT_FLOAT_EQ(first->GetFloat("_Blend"), 0.25f);
    EXPECT_EQ(toBlack.IdBlend(), Engine::Shader::PropertyToID("_Blend"));
    EXPECT_EQ(toBlack.IdMainTex(), Engine::Shader::PropertyToID("_MainTex"));
    // SetBlend writes to the current material only: that goes to 0.8 while the blend field stays
    // at 0.25, the value the next Initialize starts from.
    toBlack.SetBlend(0.8f);
    EXPECT_FLOAT_EQ(toBlack.GetMaterial()->GetFloat("_Blend"), 0.8f);
    EXPECT_FLOAT_EQ(toBlack.blend, 0.25f) << "the authored value stays";

    // This reference does not keep the material alive, so it turns false once the second
    // Initialize has replaced the first material.
    Engine::Ref<Engine::Material> kept(first);
    toBlack.Initialize();
    EXPECT_NE(toBlack.GetMaterial(), first);
    EXPECT_FALSE(kept) << "only the newest material is kept";
    EXPECT_FLOAT_EQ(toBlack.GetMaterial()->GetFloat("_Blend"), 0.25f);

    // A copy takes the shader, texture and blend but makes its own material, so driving one
    // instruction cannot change the image of the other.
    ScreenFadeInstruction copy = toBlack;
    EXPECT_NE(copy.GetMaterial(), toBlack.GetMaterial());
    EXPECT_EQ(copy.GetMaterial()->GetShader(), &shader);

    ScreenFadeInstruction bare;
    // No Initialize was called: SetBlend makes the material on demand, even without a shader.
    bare.SetBlend(0.5f);
    EXPECT_FLOAT_EQ(bare.GetMaterial()->GetFloat("_Blend"), 0.5f) << "a missing shader leaves a shader-less material";
}

TEST_F(ScreenFadeControllerTest, ToStringNamesShaderTextureAndBlend)
{
    EXPECT_EQ(toBlack.ToString(), "Shader: Hidden/Fade\nTex: Black\nBlend: 0.25");
    // A missing reference is written as <null>, so a half-filled or default instruction can still
    // be printed.
    toBlack.blendTex = nullptr;
    EXPECT_EQ(toBlack.ToString(), "Shader: Hidden/Fade\nTex: <null>\nBlend: 0.25");
    EXPECT_EQ(ScreenFadeInstruction().ToString(), "Shader: <null>\nTex: <null>\nBlend: 0");
}

TEST_F(ScreenFadeControllerTest, TheFadeOutlivesTheClipDataAndTheSourceThatPushedIt)
{
    GenericImageFX& effect = AddEffect<GenericImageFX>("Eye");
    ScreenFadeController& controller = MakeController({&effect});
    EXPECT_THROW(controller.PushInstruction(nullptr, toBlack), Engine::ArgumentNullException);
    {
        // Both live on the heap so that they can be destroyed while the fade is running. The frame
        // drawn afterwards still has blend 0.4, so the controller cannot depend on the pushed
        // instruction object or on its source.
        auto data = std::make_unique<ScreenFadeInstruction>(toBlack);
        auto fade = std::make_unique<FakeFade>();
        controller.PushInstruction(fade.get(), *data);
        fade->Send(0.4f);
        data.reset();
        fade.reset();
    }
    EXPECT_EQ(controller.CurrentPlayable(), nullptr) << "a destroyed source is forgotten";
    Step();
    EXPECT_FLOAT_EQ(DrawnBlend(*cameras[0]), 0.4f);

    FakeFade late;
    controller.PushInstruction(&late, toBlack);
    // Here the lifetimes are reversed: the controller goes first and must take its listeners off
    // the living source, or the Send below would call into a destroyed object.
    Engine::DestroyImmediate(controller.GetSceneObject());
    EXPECT_FALSE(late.OnProcessFrame.HasListeners());
    EXPECT_FALSE(late.OnComplete.HasListeners());
    late.Send(0.1f);
}

TEST_F(ScreenFadeControllerTest, ControllersEffectsHooksAndInstructionsLoadFromFiles)
{
    OpenProject();
    Engine::Scene* scene = Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene");
    ASSERT_NE(scene, nullptr);
    auto& clip = Load<FadeClipData>("Fades/ToBlack");
    EXPECT_EQ(clip._fadeInstruction.ToString(), "Shader: Hidden/Fade\nTex: Black\nBlend: 0.25");

    ScreenFadeController* fader = nullptr;
    ScreenFadeController* speaker = nullptr;
    // Fader is told apart by its object name; any other root with a controller is taken as the
    // speaker.
    for (Engine::SceneObject* root : scene->GetRootObjects())
        if (auto* controller = root->GetComponent<ScreenFadeController>())
            (root->Name() == "Fader" ? fader : speaker) = controller;
    ASSERT_NE(fader, nullptr);
    ASSERT_NE(speaker, nullptr);
    ASSERT_EQ(fader->effects.size(), 2u);
    ScreenFadeEffect* generic = fader->effects[0].GetIfPresent();
    ScreenFadeEffect* viewer = fader->effects[1].GetIfPresent();
    ASSERT_NE(dynamic_cast<GenericImageFX*>(generic), nullptr);
    ASSERT_NE(dynamic_cast<CardboardImageFX*>(viewer), nullptr);

    FakeFade fade;
    fader->PushInstruction(&fade, clip._fadeInstruction);
    fade.Send(0.5f);
    EXPECT_TRUE(generic->Enabled());
    // Completion turns off Fader's own effects, then the hook stored in the scene acts on the
    // second controller, which is why the viewer effect ends up enabled although Fader lists it
    // too.
    fade.Complete(false);
    EXPECT_FALSE(generic->Enabled());
    EXPECT_TRUE(viewer->Enabled()) << "the authored completion hook enabled the other controller's effects";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

} // namespace PresentationTests
