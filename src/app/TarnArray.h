#pragma once
// TarnArray: bounds-safe helpers for arrays that may be absent (null) or shorter than expected.

#include <cstddef>
#include <vector>

namespace Tarn::Corvale
{

struct TarnArray
{
    /// The array exists and is not empty.
    template <class T> static bool HasAny(const std::vector<T>* array) noexcept
    {
        return array != nullptr && !array->empty();
    }
    /// The array exists and 0 <= index < its length.
    template <class T> static bool Has(const std::vector<T>* array, int index) noexcept
    {
        return array != nullptr && index >= 0 && static_cast<std::size_t>(index) < array->size();
    }
    /// Its length; 0 for no array.
    template <class T> static int SafeLength(const std::vector<T>* array) noexcept
    {
        return array != nullptr ? static_cast<int>(array->size()) : 0;
    }
    /// The element, or T's default value when there is no array or the index is outside it.
    template <class T> static T SafeGet(const std::vector<T>* array, int index)
    {
        return Has(array, index) ? (*array)[static_cast<std::size_t>(index)] : T{};
    }
};

} // namespace Tarn::Corvale
