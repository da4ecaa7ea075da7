#pragma once
// The UI component base and the graphic base of the widgets.
//
// UIComponent: the base of every UI component. Its first-frame step does nothing of its own;
// subclasses that override OnFirstFrame call UIComponent::OnFirstFrame() first.
//
// Graphic: a UI component that shows something on a canvas: a colour and a rectangle. The rectangle
// lies in the plane z = 0 of the graphic's own object, in that object's local units (so it turns
// and scales with the transform): `rect` {x, y, width, height} is its lower-left corner and size,
// by default 100 x 100 centred on the object. The canvas raycaster hits a graphic through that
// rectangle (edges as Rect::Contains: the lower and left edges are inside, the upper and right
// ones outside). Graphics belong to the nearest live canvas on their own object or above it.

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/world/Component.h"

namespace Engine
{

class Canvas;
struct Ray;

class UIComponent : public Component
{
    TARN_OBJECT(UIComponent, Component, "HostkitEngine.UIComponent")

protected:
    void OnFirstFrame() override {}
};

class Graphic : public UIComponent
{
    TARN_OBJECT(Graphic, UIComponent, "HostkitEngine.Graphic")

public:
    /// The tint (persisted `color`, default white); stored as given, not clamped.
    Color GetColor() const noexcept { return color_; }
    void SetColor(const Color& color) noexcept { color_ = color; }
    /// Whether the canvas raycaster can hit it (persisted `raycastTarget`, default true).
    bool RaycastTarget() const noexcept { return raycastTarget_; }
    void SetRaycastTarget(bool target) noexcept { raycastTarget_ = target; }
    /// The rectangle in the object's local XY plane (persisted `rect`).
    Rect GetRect() const noexcept { return rect_; }
    void SetRect(const Rect& rect) noexcept { rect_ = rect; }

    /// The nearest live canvas on this object or an ancestor, or null.
    Canvas* GetCanvas() const;
    /// Where `ray` meets the rectangle, from the front or the back, at most `maxDistance` from the
    /// ray's origin. False when it misses, runs parallel to the plane or meets it behind the origin.
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point) const;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Rect rect_{-50, -50, 100, 100};
};

} // namespace Engine
