#pragma once
// GraphicRaycaster, on a world-space canvas's object: the canvas's live graphics that are raycast
// targets, under canvas groups that block raycasts, by their rectangles (Graphic.h). Graphics seen
// from behind are skipped unless `ignoreReversedGraphics` is off. Graphics at the same distance (one
// plane) come topmost first: later in the hierarchy, depth-first, draws on top.

#include "platform/events/Raycasters.h"

#include <vector>

namespace Engine
{

class Graphic;

class GraphicRaycaster : public BaseRaycaster
{
    TARN_OBJECT(GraphicRaycaster, BaseRaycaster, "HostkitEngine.GraphicRaycaster")

public:
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    /// The canvas's world camera when it has one, else the main camera.
    Camera* EventCamera() const override;

    /// Persisted `ignoreReversedGraphics`, default true.
    bool IgnoreReversedGraphics() const noexcept { return ignoreReversedGraphics_; }
    void SetIgnoreReversedGraphics(bool ignore) noexcept { ignoreReversedGraphics_ = ignore; }

private:
    bool ignoreReversedGraphics_ = true;
    std::vector<Graphic*> graphics_;
};

} // namespace Engine
