/*
 * Keeps a render texture beside a camera and drives that camera by hand, one render per call.
 * Whether a buffer comes from the fields on enable, from a screen scale or from the static
 * factory, the request ends in the longest CreateBuffer overload, the one place where the texture
 * is allocated and set up. Rendering uses the camera found in OnCreate: it can first copy another
 * camera and put this component's settings on top, then it renders directly or through a
 * replacement definition.
 */
#include "graphics/OffscreenBufferCamera.h"

#include "core/Assert.h"
#include "platform/serialization/Guid.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

#include <algorithm>

namespace Tarn::GFX
{

TARN_DEFINE_TYPE(OffscreenBufferCamera)
{
    // The camera reference and the buffer are not registered as fields, since OnCreate finds the
    // one and CreateBuffer makes the other at run time.
    type.Field("bufferWidth", &OffscreenBufferCamera::bufferWidth)
        .Field("bufferHeight", &OffscreenBufferCamera::bufferHeight)
        .Field("bufferDepth", &OffscreenBufferCamera::bufferDepth)
        .Field("bufferFormat", &OffscreenBufferCamera::bufferFormat)
        .Field("bufferRW", &OffscreenBufferCamera::bufferRW)
        .Field("bufferFilterMode", &OffscreenBufferCamera::bufferFilterMode)
        .Field("generateMipMaps", &OffscreenBufferCamera::generateMipMaps)
        .Field("cullingMask", &OffscreenBufferCamera::cullingMask)
        .Field("clearFlags", &OffscreenBufferCamera::clearFlags)
        .Field("backgroundColor", &OffscreenBufferCamera::backgroundColor);
}

OffscreenBufferCamera::OffscreenBufferCamera() = default;
OffscreenBufferCamera::~OffscreenBufferCamera() = default;

void OffscreenBufferCamera::OnCreate()
{
    cam = GetComponent<Engine::Camera>();
    Assert::AttachedCamera(*this, Assert::Pragma::Error);
}

void OffscreenBufferCamera::OnEnable()
{
    CreateBuffer(bufferWidth, bufferHeight, bufferDepth, bufferFormat, bufferRW, generateMipMaps, bufferFilterMode, "");
}

void OffscreenBufferCamera::OnDisable()
{
    // Destroys the texture, so Buffer() returns null until CreateBuffer runs again.
    buffer.reset();
}

void OffscreenBufferCamera::CreateBuffer(int width, int height, DepthBufferSize depth,
                                         Engine::RenderTextureFormat format, Engine::RenderTextureReadWrite readWrite,
                                         bool supportMipMap, Engine::FilterMode filterMode,
                                         const std::string& bufferName)
{
    // The old texture is destroyed before the new one is allocated, so the component never holds
    // two. A pointer taken earlier from Buffer() must not be used after this.
    buffer.reset();
    // A buffer of an unset size (0 in the fields) is the smallest target there is.
    buffer = std::make_unique<Engine::RenderTexture>(std::max(width, 1), std::max(height, 1), static_cast<int>(depth),
                                                     format);
    buffer->SetReadWrite(readWrite);
    buffer->SetName(bufferName.empty() ? Engine::Guid::NewGuid().ToString('D') : bufferName);
    buffer->SetGeneratesMips(supportMipMap);
    buffer->SetFilterMode(filterMode);
}

void OffscreenBufferCamera::CreateBuffer(float bufferScale, const std::string& bufferName)
{
    // On a 1920 by 1080 screen a scale of 0.5 asks for 960 by 540. A scale of 0 asks for 0 by 0,
    // which the longest overload raises to 1 by 1.
    CreateBuffer(ScreenUtils::GetScaledWidth(bufferScale), ScreenUtils::GetScaledHeight(bufferScale), bufferName);
}

void OffscreenBufferCamera::CreateBuffer(int width, int height, const std::string& bufferName)
{
    CreateBuffer(width, height, DepthBufferSize::ZERO, Engine::RenderTextureFormat::ARGB32,
                 Engine::RenderTextureReadWrite::Default, false, Engine::FilterMode::Bilinear, bufferName);
}

void OffscreenBufferCamera::ApplyCameraProperties()
{
    Engine::Camera* camera = cam.GetIfPresent();
    if (camera == nullptr)
        return;
    // The rendering path and the disabled state are fixed here rather than read from fields, so
    // they replace whatever was copied from a source camera. Settings not listed here keep their
    // copied values.
    camera->SetRenderingPath(Engine::RenderingPath::Forward);
    camera->SetEnabled(false);
    camera->SetCullingMask(cullingMask);
    camera->SetClearFlags(clearFlags);
    camera->SetBackgroundColor(backgroundColor);
}

void OffscreenBufferCamera::Render(const Engine::Camera& sourceCamera, ReplacementShaderDefinition* replacementData)
{
    // The copy has to come first: after ApplyCameraProperties it would overwrite the component's
    // own culling mask, clear mode, background and disabled state. Without a camera the copy is
    // skipped and both calls below return early.
    if (Engine::Camera* camera = cam.GetIfPresent())
        camera->CopyFrom(sourceCamera);
    ApplyCameraProperties();
    Render(replacementData);
}

void OffscreenBufferCamera::Render(ReplacementShaderDefinition* replacementData)
{
    Engine::Camera* camera = cam.GetIfPresent();
    if (camera == nullptr)
        return;
    if (replacementData != nullptr)
        replacementData->Render(*camera);
    else
        camera->Render();
}

OffscreenBufferCamera& OffscreenBufferCamera::Create(float bufferSize)
{
    return Create(ScreenUtils::GetScaledWidth(bufferSize), ScreenUtils::GetScaledHeight(bufferSize),
                  DepthBufferSize::ZERO, Engine::RenderTextureFormat::ARGB32, Engine::RenderTextureReadWrite::Default,
                  false, Engine::FilterMode::Bilinear);
}

OffscreenBufferCamera& OffscreenBufferCamera::Create(int bufferWidth, int bufferHeight, DepthBufferSize bufferDepth,
                                                     Engine::RenderTextureFormat bufferFormat,
                                                     Engine::RenderTextureReadWrite bufferRW, bool supportMipMap,
                                                     Engine::FilterMode bufferFilterMode)
{
    Engine::SceneObject& object = Engine::SceneObject::Create("Offscreen Buffer Camera");
    // The camera is added before the component because the component's OnCreate looks for it on
    // the same object and reports an error when there is none.
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.SetEnabled(false);
    camera.SetRenderingPath(Engine::RenderingPath::Forward);
    auto& component = object.AddComponent<OffscreenBufferCamera>();
    // Replaces any buffer that OnEnable made from the default fields while the component was being
    // added.
    component.CreateBuffer(bufferWidth, bufferHeight, bufferDepth, bufferFormat, bufferRW, supportMipMap,
                           bufferFilterMode, "");
    return component;
}

} // namespace Tarn::GFX
