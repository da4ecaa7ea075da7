/*
 * Exercises the camera components and drawing helpers by reading back what the engine recorded:
 * primitives, clears, blits, shader globals and log errors. Scene objects come from the shared
 * scene fixture, and frames are run with Step or a direct camera render. Much of the recorded
 * state is static, so the fixture clears it on both sides of a test. Several tests add a component
 * to an inactive object, because its settings must be in place before it is first enabled.
 */
#include "graphics/CameraProperties.h"
#include "graphics/CustomProjector.h"
#include "graphics/GraphicsTypes.h"
#include "graphics/ImageFXBase.h"
#include "graphics/OffscreenBufferCamera.h"
#include "graphics/RenderHelpers.h"
#include "graphics/ReplacementShader.h"
#include "graphics/ShaderLib.h"

#include "core/Assert.h"
#include "core/NotifyManager.h"
#include "support/SceneFixture.h"

#include "platform/render/GL.h"
#include "platform/services/SystemInfo.h"

#include <set>

using Engine::Camera;
using Engine::GL;
using Engine::Vector3;
using Strings = std::vector<std::string>;
namespace GFX = Tarn::GFX;

namespace CameraComponentsTests
{

class CameraComponentsTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        GFX::RegisterGraphicsTypes();
        // These resets come before the test body, so that what it reads back is its own output and
        // not that of an earlier test.
        Tarn::Core::NotifyManager::ResetForTests();
        GL::ResetForTests();
        Engine::Shader::ResetGlobalsForTests();
    }
    void TearDown() override
    {
        GL::ResetForTests();
        Engine::Shader::ResetGlobalsForTests();
        // Undoes the render texture support switched off by one of the tests.
        Engine::SystemInfo::ResetForTests();
        Engine::RenderTexture::SetActive(nullptr);
    }

    Engine::SceneObject& rig = Create("Rig");
};

TEST_F(CameraComponentsTest, FullScreenQuadCoversTheTargetInCornerOrder)
{
    // Constructing a shader is enough for the library to find it by name. No shader exists for
    // BlitAdd, so that lookup gives null.
    Engine::Shader shader("Hidden/Tarn/ImageFX/BlitCopy", {}, 2);
    EXPECT_EQ(GFX::Shaders::ShaderLib::ImageFX::BlitCopy(), &shader);
    EXPECT_EQ(GFX::Shaders::ShaderLib::ImageFX::BlitAdd(), nullptr);
    EXPECT_EQ(GFX::Shaders::ShaderLib::Variables::ID_tarnBLEND(), Engine::Shader::PropertyToID("_Blend"));

    Engine::Material material(shader);
    Engine::RenderTexture target(8, 8);
    GFX::Blit::OrthoQuad(target, GFX::Quad::FullScreen, material, 1);

    ASSERT_EQ(GL::Primitives().size(), 1u);
    const Engine::GLPrimitive& quad = GL::Primitives()[0];
    EXPECT_EQ(quad.target.GetIfPresent(), &target);
    EXPECT_EQ(quad.material.GetIfPresent(), &material);
    EXPECT_EQ(quad.pass, 1);
    // The projection maps 0 to 1 onto the full target, so a quad with unit corners covers it at
    // any size. Its depth of 0.1 lies within the range of -1 to 100.
    EXPECT_EQ(quad.projection, Engine::Matrix4x4::Ortho(0, 1, 0, 1, -1, 100));
    ASSERT_EQ(quad.vertices.size(), 4u);
    // Corners start at (0, 0); index 2 is the opposite corner and index 3 the one at (0, 1). A
    // changed order would alter the winding or the texture mapping.
    EXPECT_EQ(quad.vertices[0].position, Vector3(0, 0, 0.1f));
    EXPECT_EQ(quad.vertices[2].position, Vector3(1, 1, 0.1f));
    EXPECT_EQ(quad.vertices[3].texcoord, Engine::Vector2(0, 1));

    GFX::GLUtils::ClearTarget(target, GFX::ClearInstructions::ToWhite);
    EXPECT_EQ(target.Texel(), Engine::Color::White());
    GFX::GLUtils::ClearTarget(target, GFX::ClearInstructions::OnlyDepth0);
    EXPECT_EQ(target.Texel(), Engine::Color::White()) << "a depth-only clear keeps the colour";
    EXPECT_EQ(GL::Clears().back().depth, 0.0f);
}

TEST_F(CameraComponentsTest, ScreenScaling)
{
    world.GetHeadset().SetScreenSize(1920, 1080);
    // 1920 * 0.5 = 960, and below 1080 * 0.25 = 270.
    EXPECT_EQ(GFX::ScreenUtils::GetScaledWidth(0.5f), 960);
    EXPECT_EQ(GFX::ScreenUtils::GetScaledHeight(0.25f), 270);
}

TEST_F(CameraComponentsTest, OffscreenBuffersComeAndGoWithEnableAndTakeFreshNames)
{
    rig.AddComponent<Camera>();
    auto& offscreen = rig.AddComponent<GFX::OffscreenBufferCamera>();
    // Collects the name of each buffer: two in the loop and one after it. A name used twice would
    // leave fewer than three in the set.
    std::set<std::string> names;
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(offscreen.Buffer(), nullptr);
        names.insert(offscreen.Buffer()->Name());
        offscreen.SetEnabled(false);
        EXPECT_EQ(offscreen.Buffer(), nullptr);
        offscreen.SetEnabled(true);
    }
    names.insert(offscreen.Buffer()->Name());
    EXPECT_EQ(names.size(), 3u);

    GFX::OffscreenBufferCamera& made =
        GFX::OffscreenBufferCamera::Create(64, 32, GFX::DepthBufferSize::SIXTEEN, Engine::RenderTextureFormat::ARGB32,
                                           Engine::RenderTextureReadWrite::Linear, true, Engine::FilterMode::Point);
    EXPECT_EQ(made.GetSceneObject().Name(), "Offscreen Buffer Camera");
    // The created camera stays disabled, so the test draws with it through an explicit Render
    // call.
    EXPECT_FALSE(made.Camera()->Enabled());
    EXPECT_EQ(made.Camera()->GetRenderingPath(), Engine::RenderingPath::Forward);
    EXPECT_EQ(made.Buffer()->Width(), 64);
    EXPECT_EQ(made.Buffer()->Depth(), 16);
    EXPECT_TRUE(made.Buffer()->GeneratesMips());

    Camera& source = Create("Source").AddComponent<Camera>();
    source.SetFieldOfView(30);
    made.backgroundColor = Engine::Color::Red();
    made.clearFlags = Engine::CameraClearFlags::SolidColor;
    Engine::Shader replacement("Hidden/Depth", {});
    auto definition = GFX::ReplacementShaderDefinition::Create(&replacement, "RenderType");
    // The field of view comes from the source camera, while the background colour comes from the
    // component's own field.
    made.Render(source, definition.get());
    EXPECT_EQ(made.Camera()->FieldOfView(), 30.0f);
    EXPECT_EQ(made.Camera()->BackgroundColor(), Engine::Color::Red());
    EXPECT_EQ(made.Camera()->LastRenderShader(), &replacement);
    EXPECT_EQ(made.Camera()->ReplacementShader(), nullptr) << "rendering once leaves no replacement behind";
}

TEST_F(CameraComponentsTest, AReplacementShaderTakesEffectOnlyWhenEnabledLater)
{
    Camera& camera = rig.AddComponent<Camera>();
    Engine::Shader replacement("Hidden/Depth", {});
    auto definition = GFX::ReplacementShaderDefinition::Create(&replacement, "RenderType");
    // Added while inactive, so the definition is set before the component can first be enabled.
    rig.SetActive(false);
    auto& component = rig.AddComponent<GFX::ReplacementShader>();
    component.SetDefinition(definition.get());
    rig.SetActive(true);
    // Activating the object leaves the component disabled even with a definition set. The shader
    // reaches the camera on the explicit enable and is taken off again on disable.
    EXPECT_FALSE(component.Enabled());
    EXPECT_EQ(camera.ReplacementShader(), nullptr);
    component.SetEnabled(true);
    EXPECT_EQ(camera.ReplacementShader(), &replacement);
    EXPECT_EQ(camera.ReplacementTag(), "RenderType");
    component.SetEnabled(false);
    EXPECT_EQ(camera.ReplacementShader(), nullptr);
}

TEST_F(CameraComponentsTest, ComponentsWithoutACameraDisableThemselves)
{
    const auto& fx = rig.AddComponent<GFX::ImageFXBase>();
    EXPECT_FALSE(fx.Enabled());
    const auto& projector = Create("Projector").AddComponent<GFX::CustomProjector>();
    EXPECT_FALSE(projector.Enabled());
    // The whole list is compared, so order and count matter: the effect reports its missing camera
    // and its missing shader, then the projector reports its camera.
    EXPECT_EQ(log.Errors(),
              (Strings{"[Tarn.GFX.AssertHandle]: Component 'Rig' requires a Camera Component to be attached.",
                       "[Tarn.GFX.AssertHandle]: Component 'Rig' requires that the field or property 'shader' of "
                       "type 'HostkitEngine.Shader' not be null.",
                       "[Tarn.GFX.CustomProjector]: 'Projector' requires a HostkitEngine.Camera Component."}));

    Engine::SystemInfo::SetSupportsRenderTextures(false);
    log.Clear();
    const auto& unsupported = Create("NoTargets").AddComponent<GFX::ImageFXBase>();
    EXPECT_TRUE(unsupported.Enabled()) << "a thrown assertion leaves the component enabled";
    // This object lacks a camera and a shader too, yet logs a single error: the thrown assertion
    // ends the checks. The size is asserted first because the next line indexes the list.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Platform does not support RenderTextures."), std::string::npos) << log.Errors()[0];
}

TEST_F(CameraComponentsTest, AnImageEffectBlitsThroughItsOwnMaterial)
{
    Camera& camera = rig.AddComponent<Camera>();
    Engine::Shader shader("Hidden/Tint", {});
    // The shader and pass are set while inactive, so the effect finds them when activation enables
    // it and it makes its material.
    rig.SetActive(false);
    auto& fx = rig.AddComponent<GFX::ImageFXBase>();
    fx.SetShader(&shader);
    fx.SetPass(1);
    rig.SetActive(true);
    ASSERT_NE(fx.GetMaterial(), nullptr);
    camera.Render();
    // One render with one effect gives one blit, which must use the effect's own material and
    // chosen pass.
    ASSERT_EQ(camera.LastFrameBlits().size(), 1u);
    EXPECT_EQ(camera.LastFrameBlits()[0].material.GetIfPresent(), fx.GetMaterial());
    EXPECT_EQ(camera.LastFrameBlits()[0].pass, 1);
    fx.SetEnabled(false);
    // The material lasts only while the effect is enabled, so callers must not keep the pointer.
    EXPECT_EQ(fx.GetMaterial(), nullptr);
}

TEST_F(CameraComponentsTest, AnOrthographicProjectorSitsAtHeightZeroAndPublishesItsMatrix)
{
    rig.GetTransform().SetPosition({3, 5, 7});
    Camera& camera = rig.AddComponent<Camera>();
    camera.SetOrthographic(true);
    auto& projector = rig.AddComponent<GFX::CustomProjector>();
    projector.aspect = 2;
    // The frame moves the projector from height 5 to 0, keeping x and z, and passes its aspect on
    // to the camera.
    Step();
    EXPECT_EQ(rig.GetTransform().Position(), Vector3(3, 0, 7));
    EXPECT_EQ(camera.Aspect(), 2.0f);
    const int mode = Engine::Shader::PropertyToID("_CustomProjectorMode");
    EXPECT_EQ(Engine::Shader::GetGlobalFloat(mode), -2.0f);
    EXPECT_EQ(Engine::Shader::GetGlobalMatrix(Engine::Shader::PropertyToID("_CustomProjector")), projector.Matrix());
    // The right-hand factor applies first: world to camera, then camera to clip space.
    EXPECT_EQ(projector.Matrix(), camera.ProjectionMatrix() * camera.WorldToCameraMatrix());

    // Takes effect without another frame. The centre's height of 9 is dropped for 0, and the
    // aspect is x over z: 2 / 0.5 = 4.
    projector.ConfigureOrthoProjectionFromBounds(Engine::Bounds{{4, 9, 6}, {2, 1, 0.5f}});
    EXPECT_EQ(rig.GetTransform().Position(), Vector3(4, 0, 6));
    EXPECT_EQ(camera.OrthographicSize(), 1.0f);
    EXPECT_EQ(projector.aspect, 4.0f);
}

TEST_F(CameraComponentsTest, CameraPropertiesReadBackFromTheProjection)
{
    struct Case
    {
        float fov, aspect, nearClip, farClip;
    };
    for (const Case& c : {Case{60, 1.5f, 0.3f, 1000}, Case{90, 1, 0.1f, 100}, Case{45, 0.5f, 1, 50}})
    {
        // The near distance differs in every case, so it is enough to identify one.
        SCOPED_TRACE(c.nearClip);
        const auto read = GFX::CameraProperties::FromProjection(
            Engine::Matrix4x4::Perspective(c.fov, c.aspect, c.nearClip, c.farClip));
        EXPECT_NEAR(read.fieldOfView, c.fov, 1e-3f);
        EXPECT_NEAR(read.aspect, c.aspect, 1e-5f);
        // Clip distances are held to a thousandth of their own size, so a far plane of 1000 may be
        // off by 1 but a near plane of 0.3 only by 0.0003.
        EXPECT_NEAR(read.nearClip, c.nearClip, c.nearClip * 1e-3f);
        EXPECT_NEAR(read.farClip, c.farClip, c.farClip * 1e-3f);
    }
}

} // namespace CameraComponentsTests
