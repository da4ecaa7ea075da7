/*
 * Builds the one-line text of rectangles and offsets. The stream operators write the ToString
 * result, so both routes print the same; Rect's floats go through FormatFloat, while RectOffset's
 * ints use std::to_string.
 */
#include "platform/math/Rect.h"

#include "platform/core/Format.h"

#include <ostream>

namespace Engine
{

std::string Rect::ToString() const
{
    return "(x:" + FormatFloat(x) + ", y:" + FormatFloat(y) + ", width:" + FormatFloat(width) +
           ", height:" + FormatFloat(height) + ")";
}

std::string RectOffset::ToString() const
{
    return "(left:" + std::to_string(left) + ", right:" + std::to_string(right) + ", top:" + std::to_string(top) +
           ", bottom:" + std::to_string(bottom) + ")";
}

std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << r.ToString();
}

std::ostream& operator<<(std::ostream& out, const RectOffset& r)
{
    return out << r.ToString();
}

} // namespace Engine
