/*
 * Formats a Bounds as text, with the stream operator reusing ToString so both agree.
 */
#include "platform/math/Bounds.h"

#include <ostream>

namespace Engine
{

std::string Bounds::ToString() const
{
    return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}

std::ostream& operator<<(std::ostream& out, const Bounds& b)
{
    return out << b.ToString();
}

} // namespace Engine
