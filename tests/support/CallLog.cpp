/*
 * Searches the recorded entries for exact, whole-string matches: Contains stops at the first,
 * Count goes through them all.
 */
#include "support/CallLog.h"

#include <algorithm>

namespace Testing
{

bool CallLog::Contains(const std::string& entry) const
{
    return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
}

int CallLog::Count(const std::string& entry) const
{
    return static_cast<int>(std::count(entries_.begin(), entries_.end(), entry));
}

} // namespace Testing
