#pragma once
// ScreenShot: renders a camera's view once into an off-screen target and saves or returns the image.
// A temporary, disabled camera at the viewpoint's world pose, with its clear mode, background,
// clip planes, culling mask and rendering path, renders into a temporary target; the image passes
// of the viewpoint (a screen fade) apply to it too. Until a real renderer lands the picture is the
// render stand-in's flat colour (the background, blended by any fade). The previous render target is
// restored, and the temporary camera and target released, also when something fails.

#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace Tarn::Core
{

class ScreenShot
{
public:
    ScreenShot() = delete;

    /// Through the main camera; throws ArgumentNullException when there is none.
    static void Capture(int width, int height, const std::string& filePath);
    /// Writes the image as an RGB PNG to `filePath`; a file that cannot be written throws
    /// PlatformException naming it.
    static void Capture(Engine::Camera* viewpoint, int width, int height, const std::string& filePath);
    /// A literal path would otherwise convert to the bool of the form below.
    static void Capture(Engine::Camera* viewpoint, int width, int height, const char* filePath)
    {
        Capture(viewpoint, width, height, std::string(filePath));
    }
    /// The image (RGBA when `useAlphaChannel`, RGB otherwise). A missing camera throws
    /// ArgumentNullException for "viewpoint".
    static std::unique_ptr<Engine::Texture2D> Capture(Engine::Camera* viewpoint, int width, int height,
                                                      bool useAlphaChannel);
};

} // namespace Tarn::Core
