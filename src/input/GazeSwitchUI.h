#pragma once
// GazeSwitchUI: the ring indicator of a gaze switch, usually an object template spawned from a pool
// while the switch has progress. The ring's radial fill shows the progress; an optional icon sits
// inside it.
//
// Namespace Tarn::Corvale::UI. `_iconRect` is the icon's transform, looked up in the created step
// (none without an icon widget).

#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

namespace Tarn::Corvale::UI
{

class GazeSwitchUI : public Engine::Component
{
    TARN_OBJECT(GazeSwitchUI, Engine::Component, "Tarn.Corvale.UI.GazeSwitchUI")

public:
    /// Shows `progress` in the ring, clamped to [0, 1] (fill steps may overshoot a little). Nothing
    /// without a ring.
    void SetProgress(float progress);
    /// Shows `icon` in the icon widget and makes the icon's object active exactly when there is a
    /// picture. Nothing without an icon widget.
    void SetIcon(Engine::Sprite* icon);
    /// Turns the icon about its z axis to `degrees`. Nothing without an icon widget.
    void SetIconAngle(float degrees);

    Engine::Image* Ring() const noexcept { return _ring.GetIfPresent(); }
    Engine::Image* IconImage() const noexcept { return _icon.GetIfPresent(); }
    /// For indicators built in code (set them before the created step).
    void SetRing(Engine::Image* ring) { _ring = ring; }
    void SetIconImage(Engine::Image* icon) { _icon = icon; }

    /// The authoring tool's reset: the ring is the image on the child "Ring", the icon the image on
    /// the child "Icon" (none where such a child or image is missing).
    void Reset();

protected:
    void OnCreate() override;

private:
    Engine::Ref<Engine::Image> _ring;
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Transform> _iconRect;
};

} // namespace Tarn::Corvale::UI
