/*
 * Renders one frame from a copy of the given camera into an off-screen target and reads the pixels
 * back into a texture. The file overloads end in the bool overload, which does the rendering; the
 * path overload then encodes the result as PNG and writes it. CaptureScope remembers the active
 * render target and owns the temporary camera, so both are dealt with on return and on an
 * exception.
 */
#include "core/ScreenShot.h"

#include "platform/core/Exceptions.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <fstream>

namespace Tarn::Core
{

namespace
{
// Puts the previous render target back and drops the temporary camera, whatever happens in between.
class CaptureScope
{
public:
    // Reads the active target at construction, so the scope must exist before the capture makes
    // its own target active.
    CaptureScope() : previous_(Engine::RenderTexture::Active()) {}
    ~CaptureScope()
    {
        Engine::RenderTexture::SetActive(previous_.GetIfPresent());
        if (Engine::SceneObject* camera = cameraObject_.GetIfPresent())
            Engine::World::Current().DestroyImmediate(*camera);
    }
    CaptureScope(const CaptureScope&) = delete;
    CaptureScope& operator=(const CaptureScope&) = delete;

    void Own(Engine::SceneObject& cameraObject) { cameraObject_ = cameraObject; }

private:
    Engine::Ref<Engine::RenderTexture> previous_;
    Engine::Ref<Engine::SceneObject> cameraObject_;
};
} // namespace

void ScreenShot::Capture(int width, int height, const std::string& filePath)
{
    Capture(Engine::Camera::Main(), width, height, filePath);
}

void ScreenShot::Capture(Engine::Camera* viewpoint, int width, int height, const std::string& filePath)
{
    const std::unique_ptr<Engine::Texture2D> image = Capture(viewpoint, width, height, false);
    const std::vector<std::uint8_t> png = image->EncodeToPNG();
    std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open leaves the stream in a failed state and the write does nothing, so this one
    // test covers both steps.
    if (!file)
        throw Engine::PlatformException("Could not write the screenshot to '" + filePath + "'.");
}

std::unique_ptr<Engine::Texture2D> ScreenShot::Capture(Engine::Camera* viewpoint, int width, int height,
                                                       bool useAlphaChannel)
{
    if (!Engine::IsPresent(viewpoint))
        throw Engine::ArgumentNullException("viewpoint", "The specified camera was a NULL value! A valid camera "
                                                         "reference must be passed to capture a screenshot.");
    CaptureScope scope;
    const auto target = std::make_unique<Engine::RenderTexture>(width, height, 24, Engine::RenderTextureFormat::ARGB32);
    target->SetName("ScreenShot Target");

    Engine::SceneObject& cameraObject = Engine::SceneObject::Create("ScreenShot Camera");
    // Handed over before any further setup, so an exception in the steps below still destroys the
    // camera object.
    scope.Own(cameraObject);
    cameraObject.GetTransform().SetPosition(viewpoint->GetTransform().Position());
    cameraObject.GetTransform().SetRotation(viewpoint->GetTransform().Rotation());
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetEnabled(false);
    camera.CopyFrom(*viewpoint);
    camera.ResetAspect();
    camera.SetImagePassSource(viewpoint);
    // Set after CopyFrom, so a target taken over from the viewpoint could not replace this one.
    camera.SetTargetTexture(target.get());
    camera.Render();

    // ReadPixels copies from the active render target, so the rendered one has to be active first.
    Engine::RenderTexture::SetActive(target.get());
    auto image = std::make_unique<Engine::Texture2D>(
        width, height, useAlphaChannel ? Engine::TextureFormat::RGBA32 : Engine::TextureFormat::RGB24);
    image->SetName("ScreenShot");
    image->ReadPixels(Engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    return image;
}

} // namespace Tarn::Core
