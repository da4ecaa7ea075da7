#pragma once
// GuidMap: the index's table from 128-bit GUID values to entry positions. An open-addressing table
// with linear probing, kept at most three quarters full: a lookup reads one or two adjacent slots
// and allocates nothing.

#include "platform/serialization/Guid.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Tarn::AssetManagement
{

class GuidMap
{
public:
    /// Empties the table and makes room for `count` keys.
    void Reset(std::size_t count);
    /// False, and nothing changes, when the key is already present.
    bool Insert(const Engine::Guid& key, std::uint32_t position);
    std::optional<std::uint32_t> Find(const Engine::Guid& key) const noexcept;
    bool Contains(const Engine::Guid& key) const noexcept { return Find(key).has_value(); }
    std::size_t Size() const noexcept { return size_; }

private:
    struct Slot
    {
        Engine::Guid key;
        std::uint32_t positionPlusOne = 0; // 0: empty
    };

    std::size_t SlotOf(const Engine::Guid& key) const noexcept;
    void Grow();

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    unsigned shift_ = 64;
};

} // namespace Tarn::AssetManagement
