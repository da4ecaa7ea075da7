#pragma once
// The nearest of a few names to a word that was probably mistyped ("plya" -> "play").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvale::Tools
{

/// The candidate closest to `word` (letters added, dropped, changed or swapped), when it is close
/// enough to be a slip; nothing otherwise.
std::optional<std::string> Nearest(std::string_view word, const std::vector<std::string>& candidates);

} // namespace Corvale::Tools
