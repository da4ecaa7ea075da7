#pragma once
// TagMatcher: tests a set of carried tags against required, optional and forbidden tags and scores
// the match. As a *query* it uses all three sets; as a *carrier* only its required set counts (the
// tags something carries). A matcher does not change after construction; Score allocates nothing.
//
// "No set" and an empty set mean the same for equality, hashing and scoring.

#include "entities/TagSet.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace Tarn::Corvale::Data
{

class TagMatcher
{
public:
    using TagList = std::span<const Engine::Ref<Tag>>;

    /// No tags at all: scores 0 against every carrier.
    TagMatcher() = default;
    /// Requires exactly this tag.
    explicit TagMatcher(const Engine::Ref<Tag>& requiredTag);
    /// Note the order: required, optional, forbidden. An empty list gives no set. Optional tags that
    /// are also required or forbidden are dropped from the optional set.
    TagMatcher(TagList requiredTags, TagList optionalTags, TagList forbidTags);
    /// `initial`'s sets with the added tags (note the order: required, forbidden, optional), then
    /// pruned as above. `initial` is not changed.
    TagMatcher(const TagMatcher& initial, TagList addRequiredTags, TagList addForbidTags, TagList addOptionalTags);

    /// -1 when `otherMatcher`, taken as a carrier, lacks a required tag or carries a forbidden one;
    /// otherwise the number of required tags plus the number of optional tags it carries.
    int Score(const TagMatcher& otherMatcher) const noexcept;

    /// False for null, true for this object, otherwise whether the three sets are pairwise equal.
    bool Equals(const TagMatcher* other) const noexcept;
    friend bool operator==(const TagMatcher& a, const TagMatcher& b) noexcept { return a.Equals(&b); }

    /// (required set's hash * 397) ^ optional set's hash; the forbidden set does not enter.
    std::int32_t GetHashCode() const noexcept;

    /// "Tags Req: A, B Opt: C": required and optional names in set order, forbidden tags not shown;
    /// "Tags " and one more blank when neither is there.
    std::string ToString() const;

    const std::optional<TagSet>& RequiredTagSet() const noexcept { return _requiredTagSet; }
    const std::optional<TagSet>& ForbidTagSet() const noexcept { return _forbidTagSet; }
    const std::optional<TagSet>& OptionalTagSet() const noexcept { return _optionalTagSet; }

private:
    void PruneOptionalSet();

    std::optional<TagSet> _requiredTagSet;
    std::optional<TagSet> _forbidTagSet;
    std::optional<TagSet> _optionalTagSet;
};

} // namespace Tarn::Corvale::Data

template <> struct std::hash<Tarn::Corvale::Data::TagMatcher>
{
    std::size_t operator()(const Tarn::Corvale::Data::TagMatcher& matcher) const noexcept
    {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(matcher.GetHashCode()));
    }
};
