/*
 * Builds the three optional tag sets of a matcher and compares, hashes, scores and prints them.
 * The constructors that take lists turn empty ones into no set, then prune the optional set, so
 * scoring can add plain counts. Scoring reads this object's three sets but only the required set
 * of the other matcher. Both forms of "nothing", no set and an empty set, must keep giving the
 * same result in every query here.
 */
#include "entities/TagMatcher.h"

namespace Tarn::Corvale::Data
{

namespace
{
std::optional<TagSet> SetOf(TagMatcher::TagList tags)
{
    if (tags.empty())
        return std::nullopt;
    // Duplicates in the list collapse here, so a tag listed twice counts once in Score.
    return TagSet(tags);
}

// The source set's members and the added tags; no set when both are empty.
std::optional<TagSet> Combine(const std::optional<TagSet>& source, TagMatcher::TagList added)
{
    if (!source && added.empty())
        return std::nullopt;
    // Works on a copy, which leaves the source matcher's set as it was.
    TagSet combined = source.value_or(TagSet());
    for (const Engine::Ref<Tag>& tag : added)
        combined.Add(tag);
    return combined;
}

bool SetsEqual(const std::optional<TagSet>& a, const std::optional<TagSet>& b)
{
    const bool aEmpty = !a || a->Empty();
    const bool bEmpty = !b || b->Empty();
    // With one side empty, they are equal only if both are; past this point both optionals hold a
    // set and can be dereferenced.
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    return a->SetEquals(*b);
}

std::int32_t HashOf(const std::optional<TagSet>& set)
{
    // No set gives 0, the hash of an empty set, so matchers that compare equal also hash equal.
    return set ? set->Hash() : 0;
}

void AppendNames(std::string& text, const TagSet& set)
{
    bool first = true;
    for (const Engine::Ref<Tag>& tag : set)
    {
        if (!first)
            text += ", ";
        first = false;
        const Tag* present = tag.GetIfPresent();
        text += present != nullptr ? present->Name() : std::string("<Null Tag>");
    }
}
} // namespace

// Wraps the one handle as a list of length 1. An unset handle still gives a set with one member,
// not an absent set.
TagMatcher::TagMatcher(const Engine::Ref<Tag>& requiredTag) : _requiredTagSet(TagSet(TagList(&requiredTag, 1))) {}

TagMatcher::TagMatcher(TagList requiredTags, TagList optionalTags, TagList forbidTags)
    : _requiredTagSet(SetOf(requiredTags)), _forbidTagSet(SetOf(forbidTags)), _optionalTagSet(SetOf(optionalTags))
{
    PruneOptionalSet();
}

TagMatcher::TagMatcher(const TagMatcher& initial, TagList addRequiredTags, TagList addForbidTags,
                       TagList addOptionalTags)
    : _requiredTagSet(Combine(initial._requiredTagSet, addRequiredTags)),
      _forbidTagSet(Combine(initial._forbidTagSet, addForbidTags)),
      _optionalTagSet(Combine(initial._optionalTagSet, addOptionalTags))
{
    // The added tags can overlap sets that were already pruned in the source, so pruning runs
    // again on the combined sets.
    PruneOptionalSet();
}

// Removes required and forbidden tags from the optional set. This may leave a set that is present
// but empty, which counts the same as no set.
void TagMatcher::PruneOptionalSet()
{
    if (!_optionalTagSet)
        return;
    // Pruned once here so that Score never counts a tag twice.
    for (const TagSet* other :
         {_requiredTagSet ? &*_requiredTagSet : nullptr, _forbidTagSet ? &*_forbidTagSet : nullptr})
        if (other != nullptr)
            for (const Engine::Ref<Tag>& tag : *other)
                _optionalTagSet->Remove(tag);
}

// Required {A, B} with optional {C, D} scores 3 against a carrier of A, B and C: 2 required plus 1
// optional. A carrier of A alone gives -1.
int TagMatcher::Score(const TagMatcher& otherMatcher) const noexcept
{
    static const TagSet noTags;
    const TagSet& carried = otherMatcher._requiredTagSet ? *otherMatcher._requiredTagSet : noTags;

    if (_requiredTagSet && !_requiredTagSet->IsSubsetOf(carried))
        return -1;
    // The subset test has passed, so the whole required set is carried and its size is the count.
    int score = _requiredTagSet ? static_cast<int>(_requiredTagSet->Size()) : 0;
    if (_forbidTagSet && _forbidTagSet->Overlaps(carried))
        return -1;
    if (_optionalTagSet)
        score += static_cast<int>(_optionalTagSet->CountIn(carried));
    return score;
}

bool TagMatcher::Equals(const TagMatcher* other) const noexcept
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    return SetsEqual(_requiredTagSet, other->_requiredTagSet) && SetsEqual(_forbidTagSet, other->_forbidTagSet) &&
           SetsEqual(_optionalTagSet, other->_optionalTagSet);
}

std::int32_t TagMatcher::GetHashCode() const noexcept
{
    const auto required = static_cast<std::uint32_t>(HashOf(_requiredTagSet));
    const auto optional = static_cast<std::uint32_t>(HashOf(_optionalTagSet));
    // Unsigned arithmetic makes the multiplication wrap instead of overflowing. Matchers that
    // differ only in forbidden tags share a hash and are told apart by Equals.
    return static_cast<std::int32_t>((required * 397u) ^ optional);
}

std::string TagMatcher::ToString() const
{
    std::string text = "Tags ";
    if (_requiredTagSet && !_requiredTagSet->Empty())
    {
        text += "Req: ";
        AppendNames(text, *_requiredTagSet);
    }
    // Added whether or not a required part was written, so optional tags alone give two blanks
    // after "Tags".
    text += ' ';
    if (_optionalTagSet && !_optionalTagSet->Empty())
    {
        text += "Opt: ";
        AppendNames(text, *_optionalTagSet);
    }
    return text;
}

} // namespace Tarn::Corvale::Data
