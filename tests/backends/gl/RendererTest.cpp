// The GL renderer drawing small scenes without a display, compared with checked-in reference images
// within a tolerance (support/ReferenceImage.h).

#include "support/LogCapture.h"
#include "support/ReferenceImage.h"
#include "support/SceneFixture.h"

#include "backends/gl/GlRenderer.h"
#include "backends/gl/HeadlessContext.h"
#include "platform/PlatformTypes.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/world/SceneObject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using Engine::Gl::RgbaImage;

const std::filesystem::path RenderProject = std::filesystem::path(CORVALE_TEST_DATA) / "render-scene";
const std::filesystem::path References = std::filesystem::path(CORVALE_TEST_DATA) / "../backends/gl/reference";

std::array<int, 4> PixelAt(const RgbaImage& image, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

class RendererTest : public ::testing::Test
{
protected:
    static constexpr int Width = 240, Height = 135;

    void SetUp() override
    {
        std::string error;
        context_ = Engine::Gl::HeadlessContext::Create(error);
        ASSERT_NE(context_, nullptr) << error;
        Engine::RegisterPlatformTypes();
        Engine::RenderSettings::Reset();
        // One view over the whole screen, unless a test turns stereo on.
        world.GetHeadset().SetStereoEnabled(false);
        world.GetHeadset().SetScreenSize(Width, Height);
        world.GetHeadset().SetEyeTextureSize(Width / 2, Height);
        renderer_ = std::make_unique<Engine::Gl::GlRenderer>(Engine::Gl::RendererFiles{RenderProject}, Width, Height);
    }
    void TearDown() override { Engine::RenderSettings::Reset(); }

    // Loads the render project's scene and draws one frame.
    RgbaImage DrawRenderScene()
    {
        project_ = Engine::Project::Open(RenderProject);
        EXPECT_NE(project_, nullptr);
        EXPECT_NE(Engine::SceneFile::LoadSingle(world, project_->StartScene()), nullptr);
        renderer_->BeginFrame();
        world.Step(1.0 / 60.0);
        return renderer_->ReadScreen();
    }

    void ExpectLooksLike(const RgbaImage& image, const std::string& name)
    {
        // Edges move by a pixel between rasterisers; a few hundred pixels of 32400 may differ.
        Testing::ExpectLooksLike(image, References / name, 300);
    }

    Testing::LogCapture log;
    Engine::World world;
    std::unique_ptr<Engine::Gl::HeadlessContext> context_;
    std::unique_ptr<Engine::Gl::GlRenderer> renderer_;
    std::unique_ptr<Engine::Project> project_;
};

TEST_F(RendererTest, DrawsPrimitivesMaterialsLightAndWorldSpaceText)
{
    // Lit cube and sphere, a checkered floor tiled four times, a see-through cube, a caption, a ring
    // filled to 60 % and a texture whose file is broken.
    const RgbaImage image = DrawRenderScene();
    ExpectLooksLike(image, "render-scene.png");
    const auto errors = log.Errors();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& line)
                            { return line.starts_with("Assets/Images/broken.png: cannot decode"); }),
              1);
    EXPECT_EQ(PixelAt(image, 66, 28), (std::array<int, 4>{255, 0, 255, 255})) << "the placeholder is magenta";
}

TEST_F(RendererTest, InStereoEachEyeSeesTheSceneFromItsOwnPlaceOnItsHalfOfTheScreen)
{
    world.GetHeadset().SetStereoEnabled(true);
    const RgbaImage image = DrawRenderScene();
    ExpectLooksLike(image, "render-scene-stereo.png");
    // The eyes stand apart, so the two halves differ a little.
    RgbaImage left{Width / 2, Height, {}}, right{Width / 2, Height, {}};
    const std::size_t row = static_cast<std::size_t>(Width) * 4, half = row / 2;
    for (int y = 0; y < Height; ++y)
    {
        const auto* at = image.pixels.data() + static_cast<std::size_t>(y) * row;
        left.pixels.insert(left.pixels.end(), at, at + half);
        right.pixels.insert(right.pixels.end(), at + half, at + row);
    }
    const int differing = Testing::DifferingPixels(left, right, 24);
    EXPECT_GT(differing, 20);
    EXPECT_LT(differing, Width * Height / 4);
}

TEST_F(RendererTest, FogAndAmbientComeFromTheRenderSettings)
{
    Engine::RenderSettings::SetAmbientMode(Engine::AmbientMode::Flat);
    Engine::RenderSettings::SetAmbientLight(Engine::Color(0.2f, 0.2f, 0.4f, 1));
    Engine::RenderSettings::SetFog(true);
    Engine::RenderSettings::SetFogMode(Engine::FogMode::Linear);
    Engine::RenderSettings::SetFogColor(Engine::Color(0.8f, 0.8f, 0.8f, 1));
    Engine::RenderSettings::SetFogStartDistance(2);
    Engine::RenderSettings::SetFogEndDistance(12);
    ExpectLooksLike(DrawRenderScene(), "render-scene-fog.png");
}

TEST_F(RendererTest, AFadeBlitMixesTheBlendTextureInByTheBlendValue)
{
    // A camera draws its background into a target, which a fade material blits onto the screen.
    Engine::SceneObject& object = Engine::SceneObject::Create("Camera");
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Engine::Color(1, 0, 0, 1));
    Engine::RenderTexture target(16, 16);
    camera.SetTargetTexture(&target);
    camera.SetEnabled(false);
    camera.Render();

    Engine::Shader shader("Hidden/Fade", {{"_MainTex", Engine::ShaderPropertyType::Texture, {}},
                                          {"_BlendTex", Engine::ShaderPropertyType::Texture, {}},
                                          {"_Blend", Engine::ShaderPropertyType::Float, {}}});
    Engine::Material fade(shader);
    Engine::Texture2D white(4, 4);
    fade.SetTexture("_BlendTex", &white);
    for (const auto& [blend, expected] :
         {std::pair{0.0f, std::array<int, 4>{255, 0, 0, 255}}, std::pair{0.25f, std::array<int, 4>{255, 64, 64, 255}},
          std::pair{1.0f, std::array<int, 4>{255, 255, 255, 255}}})
    {
        fade.SetFloat("_Blend", blend);
        Engine::Graphics::Blit(&target, nullptr, &fade);
        const auto pixel = PixelAt(renderer_->ReadScreen(), Width / 2, Height / 2);
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(pixel[c], expected[c], 2) << "blend " << blend << ", channel " << c;
    }
}

TEST_F(RendererTest, ATargetOverTheDriversLimitsIsRefusedWithOneErrorBeforeAllocating)
{
    Engine::SceneObject& object = Engine::SceneObject::Create("Camera");
    auto& camera = object.AddComponent<Engine::Camera>();
    Engine::RenderTexture huge(20000, 16);
    huge.SetName("Huge");
    camera.SetTargetTexture(&huge);
    camera.SetEnabled(false);
    camera.Render();
    camera.Render();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Errors()[0].starts_with("Render texture 'Huge' (20000 x 16): the GL driver draws into at most"))
        << log.Errors()[0];
}

TEST_F(RendererTest, ASkyCameraShowsTheSkyMaterialsPanoramaElseItsBackground)
{
    auto& camera = Engine::SceneObject::Create("Camera").AddComponent<Engine::Camera>();
    camera.SetBackgroundColor(Engine::Color(1, 0, 0, 1));
    Engine::Shader shader("Skybox/Panoramic", {{"_MainTex", Engine::ShaderPropertyType::Texture, {}}});
    Engine::Material sky(shader);
    Engine::Texture2D panorama(1, 1);
    panorama.SetPixels32({Engine::Color32(0, 0, 255, 255)});
    panorama.Apply();
    sky.SetTexture("_MainTex", &panorama);
    for (const auto& [skybox, expected] :
         {std::pair{static_cast<Engine::Object*>(nullptr), std::array<int, 4>{255, 0, 0, 255}},
          std::pair{static_cast<Engine::Object*>(&sky), std::array<int, 4>{0, 0, 255, 255}}})
    {
        Engine::RenderSettings::SetSkybox(skybox);
        renderer_->BeginFrame();
        world.Step(1.0 / 60.0);
        EXPECT_EQ(PixelAt(renderer_->ReadScreen(), Width / 2, Height / 3), expected);
    }
}

TEST_F(RendererTest, PixelsSetInCodeAreDrawnAndDrawnAgainWhenTheyChange)
{
    // As video frames are: each change of a texture's pixels shows in the next drawing.
    Engine::Texture2D frame(1, 1);
    for (const auto& colour : {std::array<int, 4>{0, 255, 0, 255}, std::array<int, 4>{255, 0, 0, 255}})
    {
        frame.SetPixels32(
            {Engine::Color32(static_cast<std::uint8_t>(colour[0]), static_cast<std::uint8_t>(colour[1]),
                             static_cast<std::uint8_t>(colour[2]), static_cast<std::uint8_t>(colour[3]))});
        frame.Apply();
        Engine::Graphics::Blit(&frame, nullptr);
        EXPECT_EQ(PixelAt(renderer_->ReadScreen(), 3, 3), colour);
    }
}

} // namespace
