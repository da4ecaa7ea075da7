#pragma once
// VisitHistory: the NodeIDs a graph's players recorded, oldest first, keeping the latest Capacity.
//
// It reads like a vector of ints (size, front, back, indexing, iteration over contiguous values,
// comparison with and conversion to std::vector<int>). Dropping the oldest entry of a full history
// does not shift the rest: the values sit in a buffer of twice the capacity behind a start offset,
// and are moved back to the front once the offset reaches the capacity. A looping story records a
// visit on every transition, so this keeps a full history's record at a constant cost instead of
// a copy of the whole history each time.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Tarn::Plotweaver::VignetteData
{

class VisitHistory
{
public:
    static constexpr std::size_t Capacity = 4096;

    using value_type = int;
    using const_iterator = const int*;
    using iterator = const_iterator;

    VisitHistory() = default;
    VisitHistory(std::initializer_list<int> ids) : values_(ids), recorded_(ids.size()) {}

    /// Appends `id`, dropping the oldest entry when the history holds Capacity.
    void Record(int id)
    {
        if (size() == Capacity)
        {
            ++first_;
            if (first_ == Capacity)
            {
                values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(first_));
                first_ = 0;
            }
        }
        values_.push_back(id);
        ++recorded_;
    }
    void clear() noexcept
    {
        values_.clear();
        first_ = 0;
        recorded_ = 0;
    }

    /// Visits recorded since the history was made or cleared, the dropped ones included: what tells
    /// that a story moved on once a full history stops growing.
    std::uint64_t Recorded() const noexcept { return recorded_; }

    std::size_t size() const noexcept { return values_.size() - first_; }
    bool empty() const noexcept { return size() == 0; }
    const int* begin() const noexcept { return values_.data() + first_; }
    const int* end() const noexcept { return values_.data() + values_.size(); }
    int front() const { return *begin(); }
    int back() const { return values_.back(); }
    int operator[](std::size_t index) const { return begin()[index]; }

    operator std::vector<int>() const { return std::vector<int>(begin(), end()); }
    friend bool operator==(const VisitHistory& history, const std::vector<int>& ids)
    {
        return std::equal(history.begin(), history.end(), ids.begin(), ids.end());
    }
    friend bool operator==(const VisitHistory& a, const VisitHistory& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::vector<int> values_;
    std::size_t first_ = 0; // values_[0, first_) were dropped
    std::uint64_t recorded_ = 0;
};

} // namespace Tarn::Plotweaver::VignetteData
