#pragma once
// TarnString: small text helpers. Texts are UTF-8; comparisons are ordinal (byte by byte) and never
// depend on a locale.

#include <string>
#include <string_view>

namespace Tarn::Core
{

/// How Contains compares characters. Case folding covers ASCII letters only.
enum class StringComparison
{
    Ordinal,
    OrdinalIgnoreCase,
};

class TarnString
{
public:
    TarnString() = delete;

    /// True when `value` occurs in `sourceData`; an empty value occurs everywhere.
    static bool Contains(std::string_view sourceData, std::string_view value, StringComparison comparison);
    /// As above; a null `value` throws ArgumentNullException for "value" ("Cannot search for a null string").
    static bool Contains(std::string_view sourceData, const char* value, StringComparison comparison);

    /// The part of `source` before the last `character` (which is dropped); `source` when it has none.
    static std::string TrimAfterLast(std::string_view source, char character);
    /// The part of `source` after the last `character`; `source` when it has none.
    static std::string TrimBeforeLast(std::string_view source, char character);

    /// True when `input` matches `pattern` as a whole, `*` standing for any run of characters (also an
    /// empty one) and every other character for itself: "*.asset" matches "Foo.asset". Runs in
    /// O(pattern x input) time at worst.
    static bool MatchWildcardString(std::string_view pattern, std::string_view input);

    /// True for an empty text or one made only of Unicode white space.
    static bool IsNullOrWhiteSpace(std::string_view value);
    /// As above; also true for null.
    static bool IsNullOrWhiteSpace(const char* value);
};

} // namespace Tarn::Core
