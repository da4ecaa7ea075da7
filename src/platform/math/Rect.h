#pragma once
// Axis-aligned rectangles for GUI and screen maths, and integer offsets that grow or shrink them.
//
// A Rect is its corner (x, y) plus width and height. Contains is half-open (min edges inside, max edges
// outside) so tiled rectangles never both claim a point; Overlaps is strict, so rectangles that only touch
// do not overlap. RectOffset works in GUI space, where y grows downwards: `top` moves yMin.

#include "platform/math/Vector.h"

#include <iosfwd>
#include <string>

namespace Engine
{

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position_, const Vector2& size_)
        : x(position_.x), y(position_.y), width(size_.x), height(size_.y)
    {
    }

    static constexpr Rect Zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax)
    {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    /// The smallest rectangle holding both.
    static constexpr Rect Union(const Rect& a, const Rect& b)
    {
        return MinMaxRect(a.xMin() < b.xMin() ? a.xMin() : b.xMin(), a.yMin() < b.yMin() ? a.yMin() : b.yMin(),
                          a.xMax() > b.xMax() ? a.xMax() : b.xMax(), a.yMax() > b.yMax() ? a.yMax() : b.yMax());
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    /// Each edge setter keeps the opposite edge where it was.
    constexpr void SetXMin(float value)
    {
        const float right = xMax();
        x = value;
        width = right - value;
    }
    constexpr void SetYMin(float value)
    {
        const float bottom = yMax();
        y = value;
        height = bottom - value;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    /// Moves the corner; the size stays.
    constexpr void SetPosition(const Vector2& value)
    {
        x = value.x;
        y = value.y;
    }
    /// Resizes from the corner.
    constexpr void SetSize(const Vector2& value)
    {
        width = value.x;
        height = value.y;
    }
    /// Moves the rectangle so that its centre is `value`; the size stays.
    constexpr void SetCenter(const Vector2& value)
    {
        x = value.x - width / 2.0f;
        y = value.y - height / 2.0f;
    }

    /// xMin <= p.x < xMax and yMin <= p.y < yMax. A rectangle with a negative size contains nothing.
    constexpr bool Contains(const Vector2& point) const
    {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    /// True when the interiors intersect; shared edges or corners alone do not count.
    constexpr bool Overlaps(const Rect& other) const
    {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }

    /// "(x:1, y:2, width:3, height:4)".
    std::string ToString() const;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct RectOffset
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    constexpr RectOffset() = default;
    constexpr RectOffset(int left_, int right_, int top_, int bottom_)
        : left(left_), right(right_), top(top_), bottom(bottom_)
    {
    }

    constexpr int Horizontal() const { return left + right; }
    constexpr int Vertical() const { return top + bottom; }
    /// The rectangle grown by the offsets on each side.
    constexpr Rect Add(const Rect& rect) const
    {
        return {rect.x - static_cast<float>(left), rect.y - static_cast<float>(top),
                rect.width + static_cast<float>(Horizontal()), rect.height + static_cast<float>(Vertical())};
    }
    /// The rectangle shrunk by the offsets on each side.
    constexpr Rect Remove(const Rect& rect) const
    {
        return {rect.x + static_cast<float>(left), rect.y + static_cast<float>(top),
                rect.width - static_cast<float>(Horizontal()), rect.height - static_cast<float>(Vertical())};
    }

    /// "(left:1, right:2, top:3, bottom:4)".
    std::string ToString() const;

    friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r);
std::ostream& operator<<(std::ostream& out, const RectOffset& r);

} // namespace Engine
