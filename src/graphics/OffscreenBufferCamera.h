#pragma once
// OffscreenBufferCamera: a camera that renders into an off-screen buffer on request. It owns its
// buffer from enable to disable; each enable makes a new one from its fields, named with a fresh
// GUID. Its camera stays disabled and renders only when asked (Render). Callers that render into the
// buffer set the camera's target themselves.

#include "graphics/RenderHelpers.h"
#include "graphics/ReplacementShader.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/world/Component.h"

#include <memory>
#include <string>

namespace Tarn::GFX
{

class OffscreenBufferCamera : public Engine::Component
{
    TARN_OBJECT(OffscreenBufferCamera, Engine::Component, "Tarn.GFX.OffscreenBufferCamera")

public:
    OffscreenBufferCamera();
    ~OffscreenBufferCamera() override;

    Engine::RenderTexture* Buffer() const noexcept { return buffer.get(); }
    Engine::Camera* Camera() const noexcept { return cam.GetIfPresent(); }

    /// Replaces the buffer with a new one; an empty name takes a fresh GUID's text.
    void CreateBuffer(int width, int height, DepthBufferSize depth, Engine::RenderTextureFormat format,
                      Engine::RenderTextureReadWrite readWrite, bool supportMipMap, Engine::FilterMode filterMode,
                      const std::string& bufferName);
    /// The screen's size scaled, no depth, 8-bit RGBA, default read/write, no mips, bilinear.
    void CreateBuffer(float bufferScale, const std::string& bufferName);
    void CreateBuffer(int width, int height, const std::string& bufferName);

    /// Forward path, camera disabled, culling mask, clear mode and background from the fields.
    void ApplyCameraProperties();
    /// Takes every setting of `sourceCamera`, then this component's, and renders once.
    void Render(const Engine::Camera& sourceCamera, ReplacementShaderDefinition* replacementData);
    /// Renders once, with the definition's replacement shader when one is given.
    void Render(ReplacementShaderDefinition* replacementData);

    /// A new object "Offscreen Buffer Camera" with a disabled forward camera and this component, whose
    /// buffer is made from the arguments.
    static OffscreenBufferCamera& Create(float bufferSize);
    static OffscreenBufferCamera& Create(int bufferWidth, int bufferHeight, DepthBufferSize bufferDepth,
                                         Engine::RenderTextureFormat bufferFormat,
                                         Engine::RenderTextureReadWrite bufferRW, bool supportMipMap,
                                         Engine::FilterMode bufferFilterMode);

    /// For components set up in code.
    void SetBufferSize(int width, int height) noexcept
    {
        bufferWidth = width;
        bufferHeight = height;
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

public:
    int cullingMask = 0;
    Engine::CameraClearFlags clearFlags = Engine::CameraClearFlags::Nothing;
    Engine::Color backgroundColor = Engine::Color::Clear();

private:
    int bufferWidth = 0;
    int bufferHeight = 0;
    DepthBufferSize bufferDepth = DepthBufferSize::ZERO;
    Engine::RenderTextureFormat bufferFormat = Engine::RenderTextureFormat::ARGB32;
    Engine::RenderTextureReadWrite bufferRW = Engine::RenderTextureReadWrite::Default;
    Engine::FilterMode bufferFilterMode = Engine::FilterMode::Bilinear;
    bool generateMipMaps = false;

    Engine::Ref<Engine::Camera> cam;
    std::unique_ptr<Engine::RenderTexture> buffer;
};

} // namespace Tarn::GFX
