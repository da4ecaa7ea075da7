#pragma once
// RenderBackend: what draws pixels, when a program installs one (the GL renderer under src/backends/gl).
// Without one, which is how the run time plays headless and in tests, cameras and blits only keep
// their records (Camera.h, Graphics.h).
//
// With one, a camera's render draws the scene it sees before its image passes run: into the camera's
// frame image when it has passes (the first pass's source), else straight into its target texture, or
// into the screen when it has no target. The last pass of a camera without a target writes the camera's
// output image, which is then copied onto the screen. Every Graphics::Blit is also drawn.
// Frame-loop thread only; one back end per process.

namespace Engine
{

class Camera;
class Material;
class RenderTexture;
class Texture;

class RenderBackend
{
public:
    RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;
    virtual ~RenderBackend() = default;

    /// The installed back end, or null.
    static RenderBackend* Installed() noexcept;
    /// Installs `backend` (null uninstalls); the caller keeps it alive until it uninstalls it.
    static void Install(RenderBackend* backend) noexcept;

    /// Draws what `camera` sees into `target`; null is the screen.
    virtual void DrawView(Camera& camera, RenderTexture* target) = 0;
    /// Copies `source` into `destination` (null is the screen), through the material's pass when one
    /// is given (-1 for all).
    virtual void Blit(Texture* source, RenderTexture* destination, const Material* material, int pass) = 0;
    /// Draws what lies over every camera's picture on the screen (screen-space overlay UI): called once
    /// a frame, after the last camera.
    virtual void DrawOverlay() {}
};

} // namespace Engine
