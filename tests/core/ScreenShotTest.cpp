/*
 * Drives the screenshot code with small images of a plain red camera and checks pixels, formats,
 * side effects and the written PNG. The fixture builds a single camera that draws nothing but its
 * clear colour, so the expected pixels can be worked out by hand. An image pass attached to the
 * same object shows whether effects on the viewpoint reach the captured image. The last tests
 * cover a null viewpoint, the overload that takes no camera, and a path that cannot be written.
 */
#include "core/ScreenShot.h"

#include "support/SceneFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImagePass.h"
#include "platform/render/Material.h"
#include "platform/world/Reflect.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

using Engine::Camera;
using Engine::Color;
using Engine::Color32;
using Tarn::Core::ScreenShot;

namespace ScreenShotTests
{

// A fade as the screen-fade effects do it: the camera image blended towards a texture.
class HalfFade : public Engine::Component, public Engine::IImagePass
{
    TARN_OBJECT(HalfFade, Engine::Component, "Tarn.ScreenShotTests.HalfFade")

public:
    void OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) override
    {
        // The material is null until a test assigns it, so a test must set it before capturing.
        Engine::Graphics::Blit(source, destination, material, 0);
    }
    Engine::Material* material = nullptr;
};
TARN_DEFINE_TYPE(HalfFade)
{
    type.Implements<Engine::IImagePass>();
}

class ScreenShotTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        // A solid opaque red makes the pixels predictable, and the main camera flag serves the
        // overload that is given no viewpoint.
        camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera.SetBackgroundColor(Color(1, 0, 0, 1));
        camera.SetMainCamera(true);
    }

    // Declared before the camera because members are initialised in declaration order and the
    // camera is added to this object.
    Engine::SceneObject& eye = Create("Eye");
    Camera& camera = eye.AddComponent<Camera>();
};

TEST_F(ScreenShotTest, TheImageShowsTheClearColourThroughTheViewpointsFade)
{
    // The last argument selects the format: true gives RGBA32, false RGB24. A 4 by 2 image has 8
    // pixels.
    auto image = ScreenShot::Capture(&camera, 4, 2, true);
    ASSERT_EQ(image->Pixels32().size(), 8u);
    EXPECT_EQ(image->Pixels32().front(), Color32(255, 0, 0, 255));
    EXPECT_EQ(image->Format(), Engine::TextureFormat::RGBA32);

    Engine::Shader shader("Hidden/Fade", {});
    Engine::Material fade(shader);
    Engine::Texture2D black(4, 4);
    black.SetTexel(Color::Black());
    fade.SetTexture(Engine::Shader::PropertyToID("_BlendTex"), &black);
    fade.SetFloat(Engine::Shader::PropertyToID("_Blend"), 0.5f);
    eye.AddComponent<HalfFade>().material = &fade;
    image = ScreenShot::Capture(&camera, 4, 2, false);
    // Red 255 blended halfway to black is 127.5, stored as 128.
    EXPECT_EQ(image->Pixels32().back(), Color32(128, 0, 0, 255));
    EXPECT_EQ(image->Format(), Engine::TextureFormat::RGB24);
}

TEST_F(ScreenShotTest, TheTemporaryCameraAndTargetGoAndTheActiveTargetComesBack)
{
    Engine::RenderTexture active(8, 8);
    // A target of the test's own is made active so that restoring it can be told apart from
    // resetting to null.
    Engine::RenderTexture::SetActive(&active);
    const auto before = Camera::AllCameras().size();
    ScreenShot::Capture(&camera, 2, 2, false);
    EXPECT_EQ(Engine::RenderTexture::Active(), &active);
    EXPECT_EQ(Camera::AllCameras().size(), before);
    EXPECT_EQ(eye.GetTransform().Parent(), nullptr);
    EXPECT_EQ(camera.RenderCount(), 0) << "the viewpoint itself does not render";
    Engine::RenderTexture::SetActive(nullptr);

    // Caught by hand because the parameter name and the message are checked as well as the type.
    try
    {
        ScreenShot::Capture(nullptr, 2, 2, false);
        FAIL() << "no exception";
    }
    catch (const Engine::ArgumentNullException& error)
    {
        EXPECT_EQ(error.ParamName(), "viewpoint");
        EXPECT_STREQ(error.what(), "The specified camera was a NULL value! A valid camera reference must be passed to "
                                   "capture a screenshot.");
    }
}

TEST_F(ScreenShotTest, WritesAPngOfTheMainCamera)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "corvale-screenshot-test.png";
    ScreenShot::Capture(3, 2, file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(file);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
              (std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    // PNG stores the width big-endian in bytes 16 to 19 and the height in 20 to 23, so small sizes
    // show up in the last byte of each.
    EXPECT_EQ(bytes[19], 3); // IHDR width
    EXPECT_EQ(bytes[23], 2); // IHDR height
    EXPECT_EQ(bytes[25], 2) << "colour type RGB";

    EXPECT_THROW(ScreenShot::Capture(&camera, 2, 2, "/no-such-folder/shot.png"), Engine::PlatformException);
}

} // namespace ScreenShotTests
