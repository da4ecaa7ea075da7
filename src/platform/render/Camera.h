#pragma once
// Camera: a view into the world from its scene object (looking along the object's forward axis).
// This stand-in renders no pixels; each render runs the camera's image passes (ImagePass.h) and
// records their blits (LastFrameBlits), so tests can see what a camera applied.
//
// In the render phase of each frame every live camera (enabled, object active) renders once, in
// creation order. Camera::Render() renders one camera at once, live or not (cameras that are kept
// disabled and rendered on request).
//
// Pixel size: the target texture's size when the camera has one; otherwise the headset's eye
// texture while stereo rendering is on, else its screen.
//
// The stand-in picture (Texture.h): a render clears the camera's frame image to its background colour
// (clear modes Skybox and SolidColor; Depth and Nothing keep what was there), the image passes blit it
// on, and without passes the frame goes straight to the target. A capture camera may borrow the image
// passes of the camera it stands in for (SetImagePassSource), so that its picture shows their effect.

#include "platform/core/Enum.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector.h"
#include "platform/render/Graphics.h"
#include "platform/world/Component.h"
#include "platform/world/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class RenderTexture;
class IImagePass;
class Shader;

enum class RenderingPath : std::int32_t
{
    UsePlayerSettings = -1,
    VertexLit = 0,
    Forward = 1,
    DeferredShading = 3,
};
TARN_ENUM(RenderingPath, "HostkitEngine.RenderingPath", UsePlayerSettings, VertexLit, Forward, DeferredShading)

enum class CameraClearFlags : std::int32_t
{
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};
TARN_ENUM(CameraClearFlags, "HostkitEngine.CameraClearFlags", Skybox, SolidColor, Depth, Nothing)

class Camera : public Component
{
    TARN_OBJECT(Camera, Component, "HostkitEngine.Camera")

public:
    Camera();
    ~Camera() override;

    /// The first live camera, by creation order, whose `main` flag is set; else the first live
    /// camera; else null (also without a current world).
    static Camera* Main();
    /// The live cameras in creation order.
    static std::vector<Camera*> AllCameras();

    bool IsMainCamera() const noexcept { return main_; }
    void SetMainCamera(bool isMain) noexcept { main_ = isMain; }
    /// A camera that follows the head takes the headset's head rotation as its local rotation at
    /// the start of every frame, before any step runs (persisted "followsHead", off by default).
    bool FollowsHead() const noexcept { return followsHead_; }
    void SetFollowsHead(bool follows) noexcept { followsHead_ = follows; }

    /// Vertical, in degrees (default 60); kept within [0.00001, 179].
    float FieldOfView() const noexcept { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClip() const noexcept { return nearClip_; }
    void SetNearClip(float distance) noexcept { nearClip_ = distance; }
    float FarClip() const noexcept { return farClip_; }
    void SetFarClip(float distance) noexcept { farClip_ = distance; }

    bool Orthographic() const noexcept { return orthographic_; }
    void SetOrthographic(bool orthographic) noexcept { orthographic_ = orthographic; }
    /// Half the view's height in world units, for an orthographic camera (default 5).
    float OrthographicSize() const noexcept { return orthographicSize_; }
    void SetOrthographicSize(float size) noexcept { orthographicSize_ = size; }

    CameraClearFlags ClearFlags() const noexcept { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) noexcept { clearFlags_ = flags; }
    Color BackgroundColor() const noexcept { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) noexcept { backgroundColor_ = color; }
    int CullingMask() const noexcept { return cullingMask_; }
    void SetCullingMask(int mask) noexcept { cullingMask_ = mask; }

    int PixelWidth() const;
    int PixelHeight() const;
    /// Width over height: the pixel size's unless set.
    float Aspect() const;
    void SetAspect(float aspect) noexcept { aspect_ = aspect; }
    /// Back to the pixel size's aspect.
    void ResetAspect() noexcept { aspect_ = 0; }

    /// The ray through a screen point in pixels (origin bottom-left; z is ignored). A perspective
    /// camera's rays start at its position, so the middle of the screen gives its forward ray; an
    /// orthographic camera's run parallel to its forward axis from the point on its view plane.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;

    /// Perspective or orthographic projection from the fields above (clip space as in Matrix4x4).
    Matrix4x4 ProjectionMatrix() const;
    /// World to camera space; camera space looks down its negative z axis.
    Matrix4x4 WorldToCameraMatrix() const;

    /// Null renders to the screen (or the headset's eyes).
    RenderTexture* TargetTexture() const noexcept;
    void SetTargetTexture(RenderTexture* target);

    RenderingPath GetRenderingPath() const noexcept { return renderingPath_; }
    void SetRenderingPath(RenderingPath path) noexcept { renderingPath_ = path; }

    /// Every setting of `other` but its main flag, its object's placement, its target and its enabled flag.
    void CopyFrom(const Camera& other);

    /// Renders with `shader`'s sub-shaders picked by the tag `replacementTag` until reset.
    void SetReplacementShader(Shader* shader, std::string replacementTag);
    void ResetReplacementShader();
    Shader* ReplacementShader() const noexcept;
    const std::string& ReplacementTag() const noexcept { return replacementTag_; }
    /// Renders once with a replacement shader, leaving the one set (if any) in place.
    void RenderWithShader(Shader* shader, std::string replacementTag);
    /// The replacement shader of the last render; null for a normal one.
    Shader* LastRenderShader() const noexcept;

    /// The camera whose image passes this one runs instead of its own; null for its own.
    void SetImagePassSource(Camera* source) noexcept { passSource_ = source; }

    /// Renders once now: the image passes run and their blits replace LastFrameBlits.
    void Render();
    /// The blits of the camera's last render, in order.
    const std::vector<BlitRecord>& LastFrameBlits() const noexcept { return lastFrame_; }
    /// How often the camera has rendered.
    int RenderCount() const noexcept { return renderCount_; }
    /// The image the camera renders before its passes (their first source), sized to the camera.
    RenderTexture& FrameImage();

    void OnAfterLoad() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderTexture& Buffer(std::unique_ptr<RenderTexture>& buffer, const char* suffix);

    bool main_ = false;
    bool followsHead_ = false;
    float fieldOfView_ = 60;
    float nearClip_ = 0.3f;
    float farClip_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 0};
    int cullingMask_ = -1;
    Ref<RenderTexture> targetTexture_;
    float aspect_ = 0;
    RenderingPath renderingPath_ = RenderingPath::UsePlayerSettings;
    Ref<Shader> replacementShader_;
    std::string replacementTag_;
    Ref<Shader> lastRenderShader_;
    Ref<Camera> passSource_;

    std::vector<BlitRecord> lastFrame_;
    int renderCount_ = 0;
    // The camera's own images: what it renders, two for passing between image passes, and its
    // screen output when it has no target.
    std::unique_ptr<RenderTexture> frame_;
    std::unique_ptr<RenderTexture> between_[2];
    std::unique_ptr<RenderTexture> output_;
    // The image passes of the frame being rendered; kept for their room.
    std::vector<IImagePass*> passLookup_;
    std::vector<Ref<Component>> passes_;
};

/// Keeps a world's live cameras and renders them in the render phase.
/// The 360-degree capture a video-mode camera carries; it keeps no state in this build.
class PanoramaCapture : public Component
{
    TARN_OBJECT(PanoramaCapture, Component, "HostkitEngine.PanoramaCapture")
};

class CameraService : public WorldService
{
public:
    explicit CameraService(World& world);
    ~CameraService() override;

    const std::vector<Camera*>& Cameras() const noexcept { return cameras_; }
    void Add(Camera& camera);
    void Remove(Camera& camera);

private:
    void FollowHead();
    void RenderAll();

    World& world_;
    World::HandlerId headHandler_;
    World::HandlerId handler_;
    std::vector<Camera*> cameras_;
    // The cameras of the frame being rendered; kept for its room.
    std::vector<Ref<Camera>> renderList_;
};

} // namespace Engine
