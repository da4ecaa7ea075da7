/*
 * Holds a camera's settings, derives its pixel size, rays and matrices from them, and renders it
 * by sending a frame image through a chain of image passes. Enabled cameras register with
 * CameraService, whose two phase handlers turn the head-following ones and render the list. While
 * Render runs, the slot behind Graphics::FrameRecord points at that camera's own list, which is
 * how blits made inside a pass reach lastFrame_. Images are created on first use and kept, so
 * later renders reuse them.
 */
#include "platform/render/Camera.h"

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/ImagePass.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine
{

TARN_DEFINE_TYPE(PanoramaCapture) {}

TARN_DEFINE_TYPE(Camera)
{
    // The aspect override, the replacement shader with its tag and the image pass source are not
    // registered here; they change only through code.
    type.Field("main", &Camera::main_)
        .Field("followsHead", &Camera::followsHead_)
        .Field("fieldOfView", &Camera::fieldOfView_)
        .Field("nearClipPlane", &Camera::nearClip_)
        .Field("farClipPlane", &Camera::farClip_)
        .Field("orthographic", &Camera::orthographic_)
        .Field("orthographicSize", &Camera::orthographicSize_)
        .Field("clearFlags", &Camera::clearFlags_)
        .Field("backgroundColor", &Camera::backgroundColor_)
        .Field("cullingMask", &Camera::cullingMask_)
        .Field("targetTexture", &Camera::targetTexture_)
        .Field("renderingPath", &Camera::renderingPath_);
}

namespace
{
// Above zero, so that the tangent of half the angle stays positive. The upper limit stays below
// 180, where that tangent has no finite value: at 179 it is tan(89.5), about 115.
constexpr float MinFieldOfView = 0.00001f;
constexpr float MaxFieldOfView = 179.0f;

// Makes `record` the list that blits go to while alive, and puts the previous one back after, so a
// camera rendered from inside another camera's image pass records into its own list.
class FrameRecording
{
public:
    // The slot is held by reference and its old value is taken before the body overwrites it.
    FrameRecording(std::vector<BlitRecord>*& slot, std::vector<BlitRecord>& record) : slot_(slot), previous_(slot)
    {
        slot_ = &record;
    }
    // Runs on an exception too, so the slot is not left pointing at the list of a render that has
    // ended.
    ~FrameRecording() { slot_ = previous_; }
    // A copy would put the previous list back a second time, possibly during a later render.
    FrameRecording(const FrameRecording&) = delete;
    FrameRecording& operator=(const FrameRecording&) = delete;

private:
    std::vector<BlitRecord>*& slot_;
    std::vector<BlitRecord>* previous_;
};
} // namespace

Camera::Camera() = default;
Camera::~Camera() = default;

Camera* Camera::Main()
{
    World* world = World::CurrentOrNull();
    if (world == nullptr)
        return nullptr;
    Camera* first = nullptr;
    for (Camera* camera : world->Service<CameraService>().Cameras())
    {
        if (!camera->IsActiveAndEnabled())
            continue;
        // A flagged camera ends the search, while an unflagged one is only remembered. With live
        // cameras A (unflagged), B and C (both flagged) the result is B; with B and C disabled it
        // is A.
        if (camera->main_)
            return camera;
        if (first == nullptr)
            first = camera;
    }
    return first;
}

std::vector<Camera*> Camera::AllCameras()
{
    // A separate list, so the caller can enable or disable cameras while walking it.
    std::vector<Camera*> live;
    if (World* world = World::CurrentOrNull())
        for (Camera* camera : world->Service<CameraService>().Cameras())
            if (camera->IsActiveAndEnabled())
                live.push_back(camera);
    return live;
}

void Camera::SetFieldOfView(float degrees)
{
    fieldOfView_ = std::clamp(degrees, MinFieldOfView, MaxFieldOfView);
}

int Camera::PixelWidth() const
{
    if (const RenderTexture* target = TargetTexture())
        return target->Width();
    const Headset& headset = World::Current().GetHeadset();
    return headset.StereoEnabled() ? headset.EyeTextureWidth() : headset.ScreenWidth();
}

int Camera::PixelHeight() const
{
    if (const RenderTexture* target = TargetTexture())
        return target->Height();
    const Headset& headset = World::Current().GetHeadset();
    return headset.StereoEnabled() ? headset.EyeTextureHeight() : headset.ScreenHeight();
}

float Camera::Aspect() const
{
    // Zero or less means no override. The casts below matter: 1920 by 1080 gives 1.78, where
    // integer division would give 1.
    if (aspect_ > 0)
        return aspect_;
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

// Scales the pixel position to [-1, 1] and then to the size of the view. On a 1920 by 1080 camera
// the point (1440, 540) gives x = 0.5 and y = 0; with a 90 degree field of view halfHeight is 1,
// so the local direction is (0.89, 0, 1).
Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const
{
    const Transform& transform = GetTransform();
    // The point in [-1, 1] on both axes, (0, 0) in the middle of the screen.
    const float x = 2.0f * screenPoint.x / static_cast<float>(PixelWidth()) - 1.0f;
    const float y = 2.0f * screenPoint.y / static_cast<float>(PixelHeight()) - 1.0f;
    const float aspect = Aspect();
    const Quaternion rotation = transform.Rotation();
    if (orthographic_)
    {
        // The size is half the view's height, so with size 5 and aspect 2, x = 0.5 moves the
        // origin 5 units to the side.
        const Vector3 offset(x * orthographicSize_ * aspect, y * orthographicSize_, 0.0f);
        return Ray(transform.Position() + rotation * offset, rotation * Vector3::Forward());
    }
    // The field of view comes from a file unchecked; clamp it so that the tangent stays finite.
    const float halfHeight =
        Mathf::Tan(std::clamp(fieldOfView_, MinFieldOfView, MaxFieldOfView) * 0.5f * Mathf::Deg2Rad);
    // A point on the plane one unit ahead, which makes the vector longer than 1 away from the
    // middle of the screen.
    const Vector3 local(x * halfHeight * aspect, y * halfHeight, 1.0f);
    return Ray(transform.Position(), rotation * local);
}

Matrix4x4 Camera::ProjectionMatrix() const
{
    const float aspect = Aspect();
    // Size 5 with aspect 2 gives a box from -10 to 10 across and from -5 to 5 upwards.
    if (orthographic_)
        return Matrix4x4::Ortho(-orthographicSize_ * aspect, orthographicSize_ * aspect, -orthographicSize_,
                                orthographicSize_, nearClip_, farClip_);
    return Matrix4x4::Perspective(fieldOfView_, aspect, nearClip_, farClip_);
}

Matrix4x4 Camera::WorldToCameraMatrix() const
{
    const Transform& transform = GetTransform();
    // Scale is fixed at one, so a scaled scene object does not stretch the view.
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One());
    // The object looks along positive z but camera space looks along negative z, so z is flipped
    // last: a point 3 units ahead ends at z = -3.
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * cameraToWorld.Inverse();
}

RenderTexture* Camera::TargetTexture() const noexcept
{
    return targetTexture_.GetIfPresent();
}

void Camera::SetTargetTexture(RenderTexture* target)
{
    targetTexture_ = target;
}

RenderTexture& Camera::FrameImage()
{
    return Buffer(frame_, " Frame");
}

// Creates the image on first use and resizes it in place when the camera's pixel size has changed.
// The object itself is never replaced, so pointers Render took earlier in the frame stay valid.
RenderTexture& Camera::Buffer(std::unique_ptr<RenderTexture>& buffer, const char* suffix)
{
    const int width = PixelWidth(), height = PixelHeight();
    if (!buffer)
    {
        buffer = std::make_unique<RenderTexture>(width, height);
        buffer->SetName(Name() + suffix);
    }
    else if (buffer->Width() != width || buffer->Height() != height)
        buffer->Resize(width, height);
    return *buffer;
}

// The follow-head flag and the image pass source also stay as they are on this camera.
void Camera::CopyFrom(const Camera& other)
{
    fieldOfView_ = other.fieldOfView_;
    nearClip_ = other.nearClip_;
    farClip_ = other.farClip_;
    orthographic_ = other.orthographic_;
    orthographicSize_ = other.orthographicSize_;
    clearFlags_ = other.clearFlags_;
    backgroundColor_ = other.backgroundColor_;
    cullingMask_ = other.cullingMask_;
    aspect_ = other.aspect_;
    renderingPath_ = other.renderingPath_;
    replacementShader_ = other.replacementShader_;
    replacementTag_ = other.replacementTag_;
}

void Camera::SetReplacementShader(Shader* shader, std::string replacementTag)
{
    replacementShader_ = shader;
    replacementTag_ = std::move(replacementTag);
}

void Camera::ResetReplacementShader()
{
    replacementShader_ = nullptr;
    replacementTag_.clear();
}

Shader* Camera::ReplacementShader() const noexcept
{
    return replacementShader_.GetIfPresent();
}

Shader* Camera::LastRenderShader() const noexcept
{
    return lastRenderShader_.GetIfPresent();
}

void Camera::RenderWithShader(Shader* shader, std::string replacementTag)
{
    const Ref<Shader> keptShader = replacementShader_;
    // Moved out before SetReplacementShader overwrites it. Both kept values go back after the
    // render, replacing anything an image pass set meanwhile.
    std::string keptTag = std::move(replacementTag_);
    SetReplacementShader(shader, std::move(replacementTag));
    Render();
    replacementShader_ = keptShader;
    replacementTag_ = std::move(keptTag);
}

void Camera::Render()
{
    ThrowIfDestroyed();
    // Only the passes are borrowed: images, settings and blit list remain this camera's. The owner
    // need not be enabled, but each of its passes must be.
    Camera* passOwner = passSource_.GetIfPresent();
    if (passOwner == nullptr)
        passOwner = this;
    // Kept between frames, so a steady frame renders without allocating.
    passOwner->GetSceneObject().GetComponents(passLookup_);
    // The chain is fixed here, before any pass runs, so a pass added during this render waits for
    // the next one. Handles are stored because a pass can destroy another.
    std::vector<Ref<Component>>& passes = passes_;
    passes.clear();
    for (IImagePass* pass : passLookup_)
        if (auto* component = dynamic_cast<Component*>(pass); component != nullptr && component->IsActiveAndEnabled())
            passes.emplace_back(component);

    lastFrame_.clear();
    ++renderCount_;
    lastRenderShader_ = replacementShader_;
    // Lives until the end of Render, so it covers every pass below.
    FrameRecording recording(Graphics::FrameRecord(), lastFrame_);
    RenderTexture* source = &FrameImage();
    if (clearFlags_ == CameraClearFlags::Skybox || clearFlags_ == CameraClearFlags::SolidColor)
        source->SetTexel(backgroundColor_);
    if (passes.empty())
    {
        RenderTexture* target = TargetTexture();
        (target != nullptr ? *target : Buffer(output_, " Output")).SetTexel(source->Texel());
    }
    RenderBackend* backend = RenderBackend::Installed();
    // With passes the backend draws into the frame image, which the first pass reads. Without them
    // it draws straight into the target, null being the screen.
    if (backend != nullptr)
        backend->DrawView(*this, passes.empty() ? TargetTexture() : source);
    // Every pass but the last writes to one of two alternating images, so none reads the image it
    // writes. Three passes without a target go frame, between 0, between 1, output.
    for (std::size_t i = 0; i < passes.size(); ++i)
    {
        RenderTexture* destination;
        if (i + 1 < passes.size())
            destination = &Buffer(between_[i % 2], " Pass");
        else if (RenderTexture* target = TargetTexture())
            destination = target;
        else
            destination = &Buffer(output_, " Output");
        // A pass earlier in the chain may have disabled or destroyed a later one.
        Component* component = passes[i].GetIfPresent();
        if (component != nullptr && component->IsActiveAndEnabled())
        {
            // One pointer captured: the guarded call fits in the function object without allocating.
            const struct
            {
                IImagePass* pass;
                RenderTexture* source;
                RenderTexture* destination;
            } call{dynamic_cast<IImagePass*>(component), source, destination};
            // The lambda refers to a local of this block, so the call has to finish before the
            // block ends.
            World::Current().RunGuarded(component,
                                        [&call] { call.pass->OnRenderImage(call.source, call.destination); });
        }
        source = destination;
    }
    // Without a target the chain ended in output_, which still has to reach the screen. Calling
    // the backend directly keeps this copy out of lastFrame_.
    if (backend != nullptr && !passes.empty() && TargetTexture() == nullptr)
        backend->Blit(source, nullptr, nullptr, -1);
}

void Camera::OnAfterLoad()
{
    // Written as a negated range test so that NaN, which fails both comparisons, is caught as
    // well.
    if (!(fieldOfView_ >= MinFieldOfView && fieldOfView_ <= MaxFieldOfView))
    {
        Log::Warning("Camera '" + Name() + "': the field of view " + std::to_string(fieldOfView_) +
                         " is outside [0.00001, 179]; it is kept within.",
                     this);
        // Clamping cannot repair NaN, so it becomes the default 60. Other values move to the
        // nearest limit: 200 becomes 179.
        SetFieldOfView(std::isnan(fieldOfView_) ? 60.0f : fieldOfView_);
    }
}

void Camera::OnEnable()
{
    World::Current().Service<CameraService>().Add(*this);
}

void Camera::OnDisable()
{
    World::Current().Service<CameraService>().Remove(*this);
}

// ---------------------------------------------------------------------------------------------
// CameraService

CameraService::CameraService(World& world) : world_(world)
{
    // Both handlers capture this service, so their ids are kept for the destructor to remove them.
    // The world must outlive the service.
    headHandler_ = world_.AddPhaseHandler(FramePhase::Time, [this] { FollowHead(); });
    handler_ = world_.AddPhaseHandler(FramePhase::Render, [this] { RenderAll(); });
}

CameraService::~CameraService()
{
    world_.RemovePhaseHandler(headHandler_);
    world_.RemovePhaseHandler(handler_);
}

void CameraService::FollowHead()
{
    // Read once, so all following cameras get the same rotation. It is set as the local one, so a
    // parent's rotation still applies on top.
    const Quaternion head = world_.GetHeadset().HeadLocalRotation();
    for (Camera* camera : cameras_)
        if (camera->FollowsHead())
            camera->GetTransform().SetLocalRotation(head);
}

void CameraService::Add(Camera& camera)
{
    ListInCreationOrder(cameras_, camera);
}

void CameraService::Remove(Camera& camera)
{
    // Compares addresses and does nothing when the camera is not listed.
    std::erase(cameras_, &camera);
}

void CameraService::RenderAll()
{
    // An image pass may enable, disable or destroy cameras; this frame renders the ones live now. The
    // list keeps its room between frames.
    renderList_.assign(cameras_.begin(), cameras_.end());
    for (const Ref<Camera>& handle : renderList_)
    {
        Camera* camera = handle.GetIfPresent();
        // Checked again at its turn, since an earlier camera's pass may have disabled this one. A
        // camera enabled during the loop is not in the copy and waits for the next frame.
        if (camera != nullptr && camera->IsActiveAndEnabled())
            world_.RunGuarded(camera, [camera] { camera->Render(); });
    }
    // Once per frame after the last camera, even when no camera rendered.
    if (RenderBackend* backend = RenderBackend::Installed())
        backend->DrawOverlay();
}

} // namespace Engine
