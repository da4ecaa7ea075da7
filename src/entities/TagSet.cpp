/*
 * Keeps tags in a vector without duplicates, in order of first insertion. Add is the one place
 * that inserts, and its membership check keeps members unique. Remove, CountIn and SetEquals rely
 * on that uniqueness.
 */
#include "entities/TagSet.h"

#include <algorithm>

namespace Tarn::Corvale::Data
{

TagSet::TagSet(std::span<const Engine::Ref<Tag>> tags)
{
    // An upper bound, since Add skips duplicates.
    tags_.reserve(tags.size());
    for (const Engine::Ref<Tag>& tag : tags)
        Add(tag);
}

bool TagSet::Add(const Engine::Ref<Tag>& tag)
{
    if (Contains(tag))
        return false;
    tags_.push_back(tag);
    return true;
}

void TagSet::Remove(const Engine::Ref<Tag>& tag)
{
    // Removing the first match is enough because a tag occurs at most once; erase keeps the order
    // of the rest.
    const auto found = std::find(tags_.begin(), tags_.end(), tag);
    if (found != tags_.end())
        tags_.erase(found);
}

bool TagSet::Contains(const Engine::Ref<Tag>& tag) const noexcept
{
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

bool TagSet::IsSubsetOf(const TagSet& other) const noexcept
{
    // True for an empty set, whatever the other holds.
    return std::all_of(tags_.begin(), tags_.end(),
                       [&other](const Engine::Ref<Tag>& tag) { return other.Contains(tag); });
}

bool TagSet::Overlaps(const TagSet& other) const noexcept
{
    return std::any_of(tags_.begin(), tags_.end(),
                       [&other](const Engine::Ref<Tag>& tag) { return other.Contains(tag); });
}

std::size_t TagSet::CountIn(const TagSet& other) const noexcept
{
    return static_cast<std::size_t>(std::count_if(
        tags_.begin(), tags_.end(), [&other](const Engine::Ref<Tag>& tag) { return other.Contains(tag); }));
}

bool TagSet::SetEquals(const TagSet& other) const noexcept
{
    // Equal sizes and unique members make the one-way subset test sufficient: {A, B} and {B, A}
    // are equal, {A} and {A, B} fail on size.
    return Size() == other.Size() && IsSubsetOf(other);
}

std::int32_t TagSet::Hash() const noexcept
{
    // A sum does not depend on the order of the members; unsigned arithmetic wraps.
    std::uint32_t sum = 0;
    for (const Engine::Ref<Tag>& tag : tags_)
        sum += static_cast<std::uint32_t>(tag.Hash());
    return static_cast<std::int32_t>(sum);
}

} // namespace Tarn::Corvale::Data
