/*
 * Checks how Engine::Guid turns text into sixteen bytes and back, and how it orders, hashes and
 * generates values. The tests of accepted text, formatting and emptiness share one fixed byte
 * pattern, so reading and writing are held to the same bytes. Generation draws on the engine's
 * shared random state, so the test that seeds it puts the default seed back.
 */
#include "platform/serialization/Guid.h"

#include "platform/core/Exceptions.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

using Engine::Guid;

namespace
{

// No two bytes are alike, so any byte out of place would fail the comparisons.
const Guid::Bytes kBytes = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                            0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};

TEST(GuidTest, ParseAcceptsTheFourFormsInAnyCase)
{
    const char* accepted[] = {
        "00112233445566778899aabbccddeeff",         "00112233445566778899AABBCCDDEEFF",
        "00112233-4455-6677-8899-aabbccddeeff",     "00112233-4455-6677-8899-AaBbCcDdEeFf",
        "{00112233-4455-6677-8899-aabbccddeeff}",   "(00112233-4455-6677-8899-aabbccddeeff)",
        "  \t00112233445566778899aabbccddeeff\r\n", " {00112233-4455-6677-8899-aabbccddeeff} ",
    };
    for (const char* text : accepted)
    {
        SCOPED_TRACE(text);
        const auto parsed = Guid::Parse(text);
        // Stops the whole test on a refused text, since the next line reads through the result and
        // an empty one holds no Guid.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->GetBytes(), kBytes); // text order is byte order
    }
}

TEST(GuidTest, ParseRejectsEverythingElse)
{
    // Held as std::string so that the entry with the embedded NUL keeps its length of 32, that of
    // a valid undivided form. A char pointer would end at the NUL and leave 30 digits, which fail
    // on length alone.
    const std::string rejected[] = {
        "",
        "   ",
        "00112233445566778899aabbccddeef",                    // 31 digits
        "00112233445566778899aabbccddeeff0",                  // 33 digits
        "00112233445566778899aabbccddeefg",                   // not hex
        "0x112233445566778899aabbccddeeff",                   // prefix
        "+0112233445566778899aabbccddeeff",                   // sign
        "00112233-4455-6677-8899-aabbccddeef",                // D form one short
        "00112233-4455-6677-8899-aabbccddeeff0",              // D form one long
        "001122334-455-6677-8899-aabbccddeeff",               // hyphen misplaced
        "00112233-4455-6677-8899aabbccddeeff-",               // hyphen misplaced at the end
        "00112233-4455-6677-8899-aabbccdd-eff",               // extra hyphen
        "0011223344556677-8899-aabbccddeeff",                 // hyphens missing
        "00112233 4455 6677 8899 aabbccddeeff",               // spaces instead of hyphens
        "{00112233-4455-6677-8899-aabbccddeeff)",             // mismatched brackets
        "(00112233-4455-6677-8899-aabbccddeeff}",             // mismatched brackets
        "{00112233-4455-6677-8899-aabbccddeeff",              // unclosed
        "[00112233-4455-6677-8899-aabbccddeeff]",             // other brackets
        "{00112233445566778899aabbccddeeff}",                 // N form in brackets
        "{ 00112233-4455-6677-8899-aabbccddeeff}",            // space inside the brackets
        "{{00112233-4455-6677-8899-aabbccddeeff}}",           // doubled
        std::string("00112233445566778899aabbccddee\0f", 32), // embedded NUL
        "00112233445566778899aabbccddeeff x",                 // trailing text
    };
    for (const std::string& text : rejected)
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Guid::Parse(text).has_value());
    }
}

TEST(GuidTest, TextFormsRoundTrip)
{
    const Guid guid(kBytes);
    EXPECT_EQ(guid.ToString(), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(guid.ToString('N'), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(guid.ToString('D'), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(guid.ToString('b'), "{00112233-4455-6677-8899-aabbccddeeff}");
    EXPECT_EQ(guid.ToString('P'), "(00112233-4455-6677-8899-aabbccddeeff)");
    for (char format : {'N', 'D', 'B', 'P', 'n', 'd', 'b', 'p'})
    {
        EXPECT_EQ(Guid::Parse(guid.ToString(format)), guid) << format;
    }
    EXPECT_THROW((void)guid.ToString('X'), Engine::FormatException);
    // A NUL is an unknown format letter like 'X', not a request for the default form.
    EXPECT_THROW((void)guid.ToString('\0'), Engine::FormatException);
}

TEST(GuidTest, EmptyGuidIsAllZero)
{
    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_EQ(Guid().ToString(), std::string(32, '0'));
    EXPECT_EQ(Guid::Parse("00000000-0000-0000-0000-000000000000"), Guid());
    EXPECT_FALSE(Guid(kBytes).IsEmpty());
}

TEST(GuidTest, NewGuidIsVersion4AndRepeatsWithTheSeed)
{
    Engine::Random::InitState(42);
    const Guid first = Guid::NewGuid();
    const Guid second = Guid::NewGuid();
    // Seeding with 42 again rewinds the generator, so the next Guid must equal first instead of
    // being a third value.
    Engine::Random::InitState(42);
    EXPECT_EQ(Guid::NewGuid(), first);
    EXPECT_NE(first, second);
    for (const Guid& guid : {first, second})
    {
        const std::string text = guid.ToString('D');
        SCOPED_TRACE(text);
        // Eight digits, a hyphen, four digits and a hyphen put the start of the third group at
        // index 14; its first digit is the version.
        EXPECT_EQ(text[14], '4');
        // The fourth group starts at index 19. The variant fixes the top two bits of its first
        // digit to 10, which leaves 8, 9, a or b.
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
        EXPECT_FALSE(guid.IsEmpty());
    }
    // The random state outlives this test, so later ones would otherwise carry on from the
    // sequence of seed 42.
    Engine::Random::InitState(Engine::Random::DefaultSeed);
}

TEST(GuidTest, OrderFollowsTheTextAndHashingKeepsEqualGuidsTogether)
{
    // The first bytes, 0x0f and 0x10, decide this pair although every later byte of low is larger.
    // Comparing from the last byte would reverse the result.
    const Guid low = *Guid::Parse("0fffffffffffffffffffffffffffffff");
    const Guid high = *Guid::Parse("10000000000000000000000000000000");
    const Guid lastByte = *Guid::Parse("00000000000000000000000000000001");
    EXPECT_LT(low, high);
    EXPECT_LT(Guid(), lastByte);
    EXPECT_LT(lastByte, low);

    // The fourth entry is low again, in upper case and brackets, so equal values must hash alike
    // for the set to end with three.
    std::unordered_set<Guid> set{low, high, lastByte, *Guid::Parse("{0FFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}")};
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(set.count(low), 1u);
}

} // namespace
