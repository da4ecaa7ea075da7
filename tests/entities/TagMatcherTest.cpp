/*
 * Checks how one tag matcher scores, extends, compares, hashes and prints. A carrier is itself a
 * matcher whose required list holds the carried tags, so both sides of a score have the same type.
 * Scoring and equality run through tables of cases, each named in its failure output, while the
 * other tests build their matchers directly. Every test works on the four tags owned by the
 * fixture, through references made from them.
 */
#include "support/AllocationCounter.h"

#include "entities/TagMatcher.h"

#include <gtest/gtest.h>

using Tarn::Corvale::Data::Tag;
using Tarn::Corvale::Data::TagMatcher;
using Tags = std::vector<Engine::Ref<Tag>>;

namespace
{

class TagMatcherTest : public ::testing::Test
{
protected:
    TagMatcherTest()
    {
        // The first element spells out std::pair so that the list has a type; the other braces are
        // converted to it.
        for (auto [tag, name] : {std::pair{&a, "A"}, {&b, "B"}, {&c, "C"}, {&f, "F"}})
            tag->SetName(name);
    }

    static TagMatcher Carrier(const Tags& tags) { return TagMatcher(tags, {}, {}); }

    Tag a, b, c, f;
    // Members are initialised in declaration order, so the tags must stay declared above the
    // references made from them. The names are set afterwards, in the constructor body.
    Engine::Ref<Tag> A{a}, B{b}, C{c}, F{f};
};

TEST_F(TagMatcherTest, ScoresCountRequiredAndCarriedOptionalTagsOrRejectWithMinusOne)
{
    struct Case
    {
        const char* Name;
        TagMatcher Query;
        Tags Carried;
        // The number of required tags plus the optional ones carried, or -1 when the query rejects
        // the carrier.
        int Score;
    };
    // With A required and B, C optional, a carrier of A and C scores 1 + 1 = 2; the missing B
    // costs nothing. An optional tag that is also required is not counted again, so A with
    // optional A, B scores 2 and not 3.
    const Case cases[] = {
        {"required, carried with another", TagMatcher(A), {A, B}, 1},
        {"required, not carried", TagMatcher(A), {B}, -1},
        {"required, carrier without tags", TagMatcher(A), {}, -1},
        {"optional adds one", TagMatcher(Tags{A}, Tags{B, C}, {}), {A, C}, 2},
        {"all optional carried", TagMatcher(Tags{A}, Tags{B, C}, {}), {A, B, C}, 3},
        {"optional without the required", TagMatcher(Tags{A}, Tags{B, C}, {}), {B, C}, -1},
        {"forbidden carried", TagMatcher(Tags{A}, {}, Tags{F}), {A, F}, -1},
        {"forbidden not carried", TagMatcher(Tags{A}, {}, Tags{F}), {A, B}, 1},
        {"optional that is also required counts once", TagMatcher(Tags{A}, Tags{A, B}, {}), {A, B}, 2},
        {"optional that is also forbidden rejects", TagMatcher({}, Tags{B, F}, Tags{F}), {B, F}, -1},
        {"only optional", TagMatcher({}, Tags{B, C}, {}), {C}, 1},
        {"no tags at all", TagMatcher(), {A}, 0},
        {"no tags against no tags", TagMatcher(), {}, 0},
        {"required twice in the list", TagMatcher(Tags{A, A}, {}, {}), {A}, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Name);
        EXPECT_EQ(test.Query.Score(Carrier(test.Carried)), test.Score);
    }
}

TEST_F(TagMatcherTest, ScoringOneQueryAgainstSeveralCarriersGivesEachItsOwnScoreWithoutAllocating)
{
    const TagMatcher query(Tags{A}, Tags{B, C}, Tags{F});
    const TagMatcher all = Carrier({A, B, C});
    const TagMatcher some = Carrier({C, A});
    const TagMatcher forbidden = Carrier({A, B, F});
    // Counted once every matcher exists, so only the four Score calls lie before the check. The
    // vectors used for comparing allocate, which is why they come after it.
    const auto before = Testing::AllocationCount();
    const int scores[] = {query.Score(all), query.Score(some), query.Score(forbidden), query.Score(all)};
    EXPECT_EQ(Testing::AllocationCount(), before);
    // Scoring the first carrier again after a rejection shows that the query keeps nothing from
    // one call to the next.
    EXPECT_EQ(std::vector<int>(std::begin(scores), std::end(scores)), (std::vector<int>{3, 2, -1, 3}));
}

TEST_F(TagMatcherTest, ExtendingAMatcherCombinesItsSetsAndLeavesItUnchanged)
{
    const TagMatcher initial(Tags{A}, Tags{C}, {});
    // Note the order of the added lists: required, forbidden, optional.
    const TagMatcher extended(initial, Tags{B}, Tags{F}, Tags{A, C, F});
    // Of the added optional tags A, C and F, A is already required, C is already present and F is
    // forbidden, so C alone remains.
    EXPECT_EQ(extended.ToString(), "Tags Req: A, B Opt: C");
    EXPECT_EQ(extended.Score(Carrier({A, B, C})), 3);
    EXPECT_EQ(extended.Score(Carrier({A, B, F})), -1);
    EXPECT_EQ(initial.ToString(), "Tags Req: A Opt: C");
    // The forbidden F went into the extended matcher alone; here it is just an unknown tag, and A
    // still gives 1.
    EXPECT_EQ(initial.Score(Carrier({A, F})), 1);

    const TagMatcher unchanged(TagMatcher(), {}, {}, {});
    // Extending nothing by nothing leaves the sets absent, which is not the same as present but
    // empty.
    EXPECT_FALSE(unchanged.RequiredTagSet().has_value());
    EXPECT_FALSE(unchanged.OptionalTagSet().has_value());
}

TEST_F(TagMatcherTest, EqualityTakesNoSetAsEmptyAndIgnoresOrder)
{
    struct Case
    {
        const char* Name;
        TagMatcher Left;
        TagMatcher Right;
        bool Equal;
    };
    const Case cases[] = {
        {"empty required list and none", TagMatcher(Tags{}, {}, {}), TagMatcher(), true},
        {"extended by nothing", TagMatcher(TagMatcher(), {}, {}, {}), TagMatcher(), true},
        {"order of members", TagMatcher(Tags{A, B}, Tags{C}, {}), TagMatcher(Tags{B, A}, Tags{C}, {}), true},
        {"optional pruned to the same", TagMatcher(Tags{A}, Tags{A, C}, {}), TagMatcher(Tags{A}, Tags{C}, {}), true},
        {"forbidden differs", TagMatcher(Tags{A}, {}, Tags{F}), TagMatcher(A), false},
        {"optional differs", TagMatcher(Tags{A}, Tags{B}, {}), TagMatcher(A), false},
        {"required differs", TagMatcher(A), TagMatcher(B), false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Name);
        EXPECT_EQ(test.Left == test.Right, test.Equal);
        EXPECT_EQ(test.Left.Equals(&test.Right), test.Equal);
        // Hashes are compared for equal pairs only, since unequal matchers may share one, as the
        // forbidden set shows below.
        if (test.Equal)
        {
            EXPECT_EQ(test.Left.GetHashCode(), test.Right.GetHashCode());
        }
    }
    const TagMatcher any(A);
    EXPECT_FALSE(any.Equals(nullptr));
    EXPECT_TRUE(any.Equals(&any));
    // The forbidden set does not enter the hash.
    EXPECT_EQ(TagMatcher(Tags{A}, {}, Tags{F}).GetHashCode(), TagMatcher(A).GetHashCode());
    EXPECT_EQ(TagMatcher().GetHashCode(), 0);
}

TEST_F(TagMatcherTest, TextShowsRequiredAndOptionalNamesInSetOrder)
{
    EXPECT_EQ(TagMatcher(Tags{B, A}, Tags{C}, Tags{F}).ToString(), "Tags Req: B, A Opt: C");
    // The separating spaces stay when a part is absent, hence two spaces here and a trailing one
    // when there is no optional part.
    EXPECT_EQ(TagMatcher({}, Tags{B, C}, {}).ToString(), "Tags  Opt: B, C");
    EXPECT_EQ(TagMatcher(A).ToString(), "Tags Req: A ");
    EXPECT_EQ(TagMatcher().ToString(), "Tags  ");
    // An unset reference still counts as a member of the required set and prints a placeholder.
    EXPECT_EQ(TagMatcher(Engine::Ref<Tag>()).ToString(), "Tags Req: <Null Tag> ");
}

TEST_F(TagMatcherTest, AnUnsetTagIsRequiredLikeAnyOtherAndNeverCarried)
{
    // The extra parentheses keep this from being parsed as a function declaration.
    const TagMatcher query((Engine::Ref<Tag>()));
    EXPECT_EQ(query.Score(Carrier({A, B})), -1);
    EXPECT_EQ(query.Score(TagMatcher()), -1);
}

} // namespace
