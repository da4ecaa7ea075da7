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
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/serialization/Serialization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/world/Scene.h"
#include "platform/world/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        // Edges move by a pixel between rasterisers; 300 pixels of 32400 may differ, as many of smaller images.
        Testing::ExpectLooksLike(image, References / name, image.width * image.height * 300 / 32400);
    }

    // A smaller screen for a test of its own: smaller reference images.
    void UseScreen(int width, int height)
    {
        renderer_.reset();
        world.GetHeadset().SetScreenSize(width, height);
        world.GetHeadset().SetEyeTextureSize(width / 2, height);
        renderer_ = std::make_unique<Engine::Gl::GlRenderer>(Engine::Gl::RendererFiles{RenderProject}, width, height);
    }

    // A camera clearing to black, at `position`, turned by `euler` degrees.
    static Engine::Camera& AddCamera(const Engine::Vector3& position, const Engine::Vector3& euler)
    {
        auto& camera = Engine::SceneObject::Create("Camera").AddComponent<Engine::Camera>();
        camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera.SetBackgroundColor(Engine::Color(0, 0, 0, 1));
        camera.GetTransform().SetPosition(position);
        camera.GetTransform().SetRotation(Engine::Quaternion::Euler(euler.x, euler.y, euler.z));
        return camera;
    }

    // A primitive drawn with `material`.
    static Engine::SceneObject& AddPrimitive(Engine::PrimitiveType primitive, Engine::Material& material,
                                             const Engine::Vector3& position)
    {
        Engine::SceneObject& object = Engine::SceneObject::Create("Primitive");
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::MeshFilter>().SetPrimitive(primitive);
        object.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(&material);
        return object;
    }

    // An 8 x 8 m floor in the XZ plane, facing up, around the origin.
    static void AddFloor(Engine::Material& material)
    {
        Engine::SceneObject& floor = AddPrimitive(Engine::PrimitiveType::Quad, material, {0, 0, 0});
        floor.GetTransform().SetRotation(Engine::Quaternion::Euler(90, 0, 0));
        floor.GetTransform().SetLocalScale({8, 8, 1});
    }

    static void SetGreyAmbient(float level)
    {
        Engine::RenderSettings::SetAmbientMode(Engine::AmbientMode::Flat);
        Engine::RenderSettings::SetAmbientLight(Engine::Color(level, level, level, 1));
    }

    RgbaImage DrawFrame()
    {
        renderer_->BeginFrame();
        world.Step(1.0 / 60.0);
        return renderer_->ReadScreen();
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

TEST_F(RendererTest, PointAndSpotLightsReachTheirRangeAndConeAndTheCullingMaskHidesLayers)
{
    // A white floor in the dark: a red point light low over its left, a green spot light high over its
    // right, pointing down; a blue cube on layer 3, which the camera leaves out, and one on layer 0.
    UseScreen(96, 64);
    SetGreyAmbient(0.05f);
    Engine::Shader shader("Standard", {{"_Color", Engine::ShaderPropertyType::Color, {1, 1, 1, 1}}});
    Engine::Material white(shader);
    Engine::Shader unlit("Unlit/Color", {{"_Color", Engine::ShaderPropertyType::Color, {0, 0, 1, 1}}});
    Engine::Material blue(unlit);
    Engine::Camera& camera = AddCamera({0, 4, -4}, {45, 0, 0});
    camera.SetCullingMask(~(1 << 3));
    AddFloor(white);
    AddPrimitive(Engine::PrimitiveType::Cube, blue, {0, 0.5f, -1}).SetLayer(3);
    AddPrimitive(Engine::PrimitiveType::Cube, blue, {0, 0.5f, 2.5f});
    const auto addLight = [](Engine::LightType type, const Engine::Color& color, const Engine::Vector3& position)
    {
        Engine::SceneObject& object = Engine::SceneObject::Create("Light");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetRotation(Engine::Quaternion::Euler(90, 0, 0));
        auto& light = object.AddComponent<Engine::Light>();
        light.SetType(type);
        light.SetColor(color);
        return &light;
    };
    addLight(Engine::LightType::Point, Engine::Color(1, 0, 0, 1), {-2, 0.5f, 0})->SetRange(2);
    Engine::Light* spot = addLight(Engine::LightType::Spot, Engine::Color(0, 1, 0, 1), {2, 3, 0});
    spot->SetSpotAngle(40);
    spot->SetRange(10);

    const RgbaImage image = DrawFrame();
    ExpectLooksLike(image, "lights-and-layers.png");
    // Under each light its colour; past the point light's range and outside the cone only the ambient.
    const std::array<int, 4> ambient{13, 13, 13, 255};
    const auto expectNear = [&image](int x, int y, const std::array<int, 4>& expected)
    {
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(PixelAt(image, x, y)[c], expected[c], 40) << "at " << x << ", " << y << " channel " << c;
    };
    expectNear(28, 32, {230, 13, 13, 255});
    expectNear(68, 32, {13, 200, 13, 255});
    expectNear(4, 56, ambient);
    expectNear(92, 56, ambient);
    // The cube on layer 0 shows, the one on layer 3 does not.
    expectNear(48, 16, {0, 0, 255, 255});
    expectNear(48, 36, ambient);
}

TEST_F(RendererTest, ScreenCanvasesLieOverTheSceneInPixelsAndASlicedImageKeepsItsBorders)
{
    // On the left, over a cube, an overlay canvas's sliced image: an 8 x 8 picture with a white border
    // 2 pixels wide around red, stretched to 40 x 40 pixels, keeps a 2-pixel white border. On the
    // right, the camera's own canvas shows a yellow block; another camera's canvas shows nothing here.
    UseScreen(96, 64);
    Engine::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0});
    Engine::Shader unlit("Unlit/Color", {{"_Color", Engine::ShaderPropertyType::Color, {0, 0, 1, 1}}});
    Engine::Material blue(unlit);
    AddPrimitive(Engine::PrimitiveType::Cube, blue, {-1.5f, 0, 0}).GetTransform().SetLocalScale({2, 2, 2});

    Engine::Texture2D picture(8, 8);
    std::vector<Engine::Color32> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(std::min({x, y, 7 - x, 7 - y}) < 2 ? Engine::Color32(255, 255, 255, 255)
                                                                : Engine::Color32(255, 0, 0, 255));
    picture.SetPixels32(pixels);
    picture.Apply();
    picture.SetFilterMode(Engine::FilterMode::Point);
    Engine::Sprite sprite(picture);
    sprite.SetBorder({2, 2, 2, 2});
    const auto addCanvas = [](Engine::RenderMode mode)
    {
        Engine::SceneObject& object = Engine::SceneObject::Create("Canvas");
        // Its own place and size do not count on the screen.
        object.GetTransform().SetPosition({7, 7, 7});
        object.AddComponent<Engine::Canvas>().SetRenderMode(mode);
        return &object.GetTransform();
    };
    Engine::SceneObject& framed =
        Engine::SceneObject::Create("Framed", addCanvas(Engine::RenderMode::ScreenSpaceOverlay));
    framed.GetTransform().SetLocalPosition({-24, 0, 0});
    auto& image = framed.AddComponent<Engine::Image>();
    image.SetSprite(&sprite);
    image.SetType(Engine::ImageType::Sliced);
    image.SetRect({-20, -20, 40, 40});

    Engine::Transform* cameraCanvas = addCanvas(Engine::RenderMode::ScreenSpaceCamera);
    cameraCanvas->GetSceneObject().GetComponent<Engine::Canvas>()->SetWorldCamera(&camera);
    auto& block = Engine::SceneObject::Create("Block", cameraCanvas).AddComponent<Engine::Image>();
    block.SetColor(Engine::Color(1, 1, 0, 1));
    block.SetRect({20, -8, 16, 16});
    Engine::Camera& other = AddCamera({0, 100, 0}, {0, 0, 0});
    other.SetClearFlags(Engine::CameraClearFlags::Nothing);
    other.SetCullingMask(0);
    Engine::Transform* otherCanvas = addCanvas(Engine::RenderMode::ScreenSpaceCamera);
    otherCanvas->GetSceneObject().GetComponent<Engine::Canvas>()->SetWorldCamera(&other);
    auto& elsewhere = Engine::SceneObject::Create("Elsewhere", otherCanvas).AddComponent<Engine::Image>();
    elsewhere.SetColor(Engine::Color(0, 1, 0, 1));
    elsewhere.SetRect({20, 10, 16, 16});

    const RgbaImage image96 = DrawFrame();
    ExpectLooksLike(image96, "screen-canvases.png");
    // The image spans x 4 to 43 and y 12 to 51 (rows top down).
    const std::array<int, 4> white{255, 255, 255, 255}, red{255, 0, 0, 255};
    EXPECT_EQ(PixelAt(image96, 5, 30), white) << "the left border";
    EXPECT_EQ(PixelAt(image96, 8, 30), red) << "just inside the border";
    EXPECT_EQ(PixelAt(image96, 24, 13), white) << "the top border";
    EXPECT_EQ(PixelAt(image96, 24, 16), red);
    EXPECT_EQ(PixelAt(image96, 24, 30), red) << "the middle, over the cube";
    EXPECT_EQ(PixelAt(image96, 76, 32), (std::array<int, 4>{255, 255, 0, 255})) << "the camera's canvas";
    EXPECT_EQ(PixelAt(image96, 76, 16), (std::array<int, 4>{0, 0, 0, 255})) << "another camera's canvas";
}

TEST_F(RendererTest, ADirectionalLightWithShadowsShadowsTheFloorBehindACube)
{
    // Seen from above: a white floor, a cube floating over its middle, the sun low on the left. The
    // cube's shadow falls on the floor to its right, as dark as the ambient light leaves it; without
    // shadows the floor is lit there.
    UseScreen(64, 64);
    SetGreyAmbient(0.2f);
    Engine::Shader shader("Standard", {{"_Color", Engine::ShaderPropertyType::Color, {1, 1, 1, 1}}});
    Engine::Material white(shader);
    AddCamera({0, 6, -3}, {60, 0, 0});
    AddFloor(white);
    AddPrimitive(Engine::PrimitiveType::Cube, white, {-1, 1.5f, 0});
    Engine::SceneObject& sun = Engine::SceneObject::Create("Sun");
    sun.GetTransform().SetRotation(Engine::Quaternion::Euler(45, 90, 0));
    auto& light = sun.AddComponent<Engine::Light>();
    light.SetType(Engine::LightType::Directional);
    light.SetIntensity(0.7f);

    light.SetShadows(Engine::LightShadows::Soft);
    const RgbaImage shadowed = DrawFrame();
    ExpectLooksLike(shadowed, "shadows.png");
    light.SetShadows(Engine::LightShadows::None);
    const RgbaImage unshadowed = DrawFrame();
    int darker = 0;
    for (std::size_t i = 0; i < shadowed.pixels.size(); i += 4)
        darker += shadowed.pixels[i] + 60 < unshadowed.pixels[i] ? 1 : 0;
    EXPECT_GT(darker, 40) << "the shadow covers part of the floor";
    EXPECT_LT(darker, 64 * 64 / 4);
}

TEST_F(RendererTest, TheSamplesCaptionShowsAboveTheViewersGazeInItsColour)
{
    // The bundled sample's caption as its scene places it, typed out, seen from the sample camera's place
    // through one eye of a 320 x 360 stereo screen.
    UseScreen(160, 180);
    const auto sceneFile = std::filesystem::path(CORVALE_TEST_DATA) / "../../examples/sample/Assets/Scenes/Main.scene";
    std::string error;
    const auto scene = Engine::ParseDocumentFile(sceneFile.string(), "Main.scene", error);
    ASSERT_TRUE(scene) << error;
    const auto& objects = (*scene)["objects"];
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [](const Engine::Json& node) { return node.value("name", "") == "Caption"; });
    ASSERT_NE(found, objects.end());
    Engine::Json caption = *found;
    // Only the widgets: the story's own components are not known here.
    Engine::Json widgets = Engine::Json::array();
    for (const auto& component : caption["components"])
        if (component["type"].get<std::string>().starts_with("HostkitEngine."))
            widgets.push_back(component);
    caption["components"] = widgets;
    Engine::Scene& loaded = Engine::SceneFile::LoadDocument(world, {{"objects", Engine::Json::array({caption})}},
                                                            "Caption", "caption.scene");
    ASSERT_EQ(loaded.RootCount(), 1);
    loaded.GetRootObjects()[0]->GetComponent<Engine::Text>()->SetText(std::string("Follow the light home"));
    AddCamera({0, 1.6f, 0}, {0, 0, 0});

    const RgbaImage image = DrawFrame();
    // Warm letters, in the upper half, across the middle third and no wider than the view.
    int letters = 0, left = image.width, right = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (const auto pixel = PixelAt(image, x, y); pixel[0] > 120 && pixel[2] < pixel[0] - 30)
            {
                ++letters;
                EXPECT_LT(y, image.height / 2) << "at " << x << ", " << y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(letters, 30);
    EXPECT_LT(left, image.width / 3);
    EXPECT_GT(right, image.width * 2 / 3);
    EXPECT_GT(left, 0) << "the whole line fits the view";
    EXPECT_LT(right, image.width - 1);
}

} // namespace
