#pragma once
// Canvas: the root of a set of UI graphics (the Graphic components on its object and below it, up
// to a nested canvas). Only world-space canvases take part in raycasts: their graphics are flat
// rectangles placed in the scene by their transforms. Screen-space canvases lay their graphics out in
// the pixels of the screen (overlay) or of their camera's view; a render back end draws both kinds
// (docs/RENDERING.md). Toggling its object shows or hides the UI below it.

#include "platform/core/Enum.h"
#include "platform/world/Component.h"

#include <cstdint>

namespace Engine
{

enum class RenderMode : std::int32_t
{
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
};
TARN_ENUM(RenderMode, "HostkitEngine.RenderMode", ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class Camera;

class Canvas : public Component
{
    TARN_OBJECT(Canvas, Component, "HostkitEngine.Canvas")

public:
    /// Persisted `renderMode`, default WorldSpace.
    RenderMode GetRenderMode() const noexcept { return renderMode_; }
    void SetRenderMode(RenderMode mode) noexcept { renderMode_ = mode; }

    /// The camera whose rays hit this canvas (persisted `worldCamera`); none means the main camera.
    Camera* WorldCamera() const noexcept;
    void SetWorldCamera(Camera* camera);

private:
    RenderMode renderMode_ = RenderMode::WorldSpace;
    Ref<Camera> worldCamera_;
};

} // namespace Engine
