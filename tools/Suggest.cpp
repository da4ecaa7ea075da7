/*
 * Picks the candidate with the smallest edit distance to a word, by filling a full distance table
 * for each candidate in turn.
 */
#include "Suggest.h"

#include <algorithm>

namespace Corvale::Tools
{

namespace
{
// Edits (insert, delete, replace, swap of neighbours) that turn `a` into `b`.
std::size_t EditDistance(std::string_view a, std::string_view b)
{
    const std::size_t columns = b.size() + 1;
    std::vector<std::size_t> table((a.size() + 1) * columns);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return table[i * columns + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i)
        at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            // A swap costs one edit on top of the prefixes before both letters: "plya" to "play"
            // is at(2, 2) + 1 = 1, where two replacements would make 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    return at(a.size(), b.size());
}
} // namespace

std::optional<std::string> Nearest(std::string_view word, const std::vector<std::string>& candidates)
{
    // Two edits are allowed up to eight letters, then a third of the length: nine letters allow
    // three.
    const std::size_t allowed = std::max<std::size_t>(2, word.size() / 3);
    std::optional<std::string> best;
    // Starting one above the limit lets a single strict comparison reject distant names and keep
    // the earliest of equals.
    std::size_t bestDistance = allowed + 1;
    for (const std::string& candidate : candidates)
    {
        const std::size_t distance = EditDistance(word, candidate);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

} // namespace Corvale::Tools
