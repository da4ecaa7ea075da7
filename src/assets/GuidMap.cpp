/*
 * Stores GUID keys in a power-of-two array of slots, where a key's hash picks the first slot and
 * collisions move on to the next. Insert and Find must walk the same sequence. Single keys are
 * never removed, so an empty slot proves that a key is absent.
 */
#include "assets/GuidMap.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Tarn::AssetManagement
{

namespace
{
constexpr std::size_t MinimumSlots = 16;

// For 11 keys, 11 + 3 + 1 = 15 gives 16 slots; for 12 keys, 17 gives 32.
std::size_t SlotCountFor(std::size_t count)
{
    // Room for `count` keys at three quarters full.
    return std::max(MinimumSlots, std::bit_ceil(count + count / 3 + 1));
}
} // namespace

void GuidMap::Reset(std::size_t count)
{
    const std::size_t slots = SlotCountFor(count);
    slots_.assign(slots, Slot{});
    // Leaves as many top bits as a slot number needs: 16 slots give a shift of 60 and results from
    // 0 to 15.
    shift_ = 64u - static_cast<unsigned>(std::countr_zero(slots));
    size_ = 0;
}

std::size_t GuidMap::SlotOf(const Engine::Guid& key) const noexcept
{
    // Authored GUIDs are not always random (many differ only in their last digits), so both halves
    // are mixed before the top bits pick the slot.
    std::uint64_t high;
    std::uint64_t low;
    std::memcpy(&high, key.GetBytes().data(), sizeof high);
    std::memcpy(&low, key.GetBytes().data() + sizeof high, sizeof low);
    std::uint64_t mixed = high ^ (low * 0x9E3779B97F4A7C15ull);
    mixed ^= mixed >> 29;
    mixed *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::size_t>(mixed >> shift_);
}

bool GuidMap::Insert(const Engine::Guid& key, std::uint32_t position)
{
    // With 16 slots, 12 keys fit and the 13th grows the table. The free slots this guarantees are
    // what ends the probe loops here and in Find.
    if (slots_.empty() || (size_ + 1) * 4 > slots_.size() * 3)
        Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & mask)
    {
        Slot& candidate = slots_[slot];
        if (candidate.positionPlusOne == 0)
        {
            candidate.key = key;
            // The position must be below the 32-bit maximum, or the sum wraps to 0, the mark of an
            // empty slot.
            candidate.positionPlusOne = position + 1;
            ++size_;
            return true;
        }
        if (candidate.key == key)
            return false;
    }
}

std::optional<std::uint32_t> GuidMap::Find(const Engine::Guid& key) const noexcept
{
    if (slots_.empty())
        return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & mask)
    {
        const Slot& candidate = slots_[slot];
        if (candidate.positionPlusOne == 0)
            return std::nullopt;
        if (candidate.key == key)
            return candidate.positionPlusOne - 1;
    }
}

void GuidMap::Grow()
{
    // Reset overwrites the slots and the count, so the old ones are moved out first and inserted
    // again. Each key needs a new slot because the shift changed; 12 keys in 16 slots end up in
    // 64.
    std::vector<Slot> old = std::move(slots_);
    Reset(std::max(size_ * 2, MinimumSlots));
    for (const Slot& slot : old)
        if (slot.positionPlusOne != 0)
            Insert(slot.key, slot.positionPlusOne - 1);
}

} // namespace Tarn::AssetManagement
