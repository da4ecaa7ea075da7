#pragma once
// TagSet: a set of tags by identity, iterated in the order the tags were first added. An unset
// handle is a member like any other (it stands for an unset entry of authored data). Sets of tags
// are small, so membership is a linear scan and nothing is allocated by the queries.

#include "entities/Tag.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Tarn::Corvale::Data
{

class TagSet
{
public:
    TagSet() = default;
    explicit TagSet(std::span<const Engine::Ref<Tag>> tags);

    /// False when the tag is already a member.
    bool Add(const Engine::Ref<Tag>& tag);
    void Remove(const Engine::Ref<Tag>& tag);
    bool Contains(const Engine::Ref<Tag>& tag) const noexcept;

    std::size_t Size() const noexcept { return tags_.size(); }
    bool Empty() const noexcept { return tags_.empty(); }
    auto begin() const noexcept { return tags_.begin(); }
    auto end() const noexcept { return tags_.end(); }

    /// Every member is in `other`.
    bool IsSubsetOf(const TagSet& other) const noexcept;
    /// Some member is in `other`.
    bool Overlaps(const TagSet& other) const noexcept;
    /// The number of members that are in `other`.
    std::size_t CountIn(const TagSet& other) const noexcept;
    /// The same members, in any order.
    bool SetEquals(const TagSet& other) const noexcept;
    /// Depends only on the members; 0 for the empty set.
    std::int32_t Hash() const noexcept;

private:
    std::vector<Engine::Ref<Tag>> tags_;
};

} // namespace Tarn::Corvale::Data
