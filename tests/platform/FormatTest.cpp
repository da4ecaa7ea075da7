/*
 * Checks the text that composite formats produce for numbers, strings, enums, objects and handles,
 * and that faulty formats throw. Many cases are rows of a format, its arguments and the expected
 * text, run by one helper that reports each row on its own. The rest call the float and double
 * formatters directly, reuse one string buffer for different formats, or append to text that
 * already exists to see what a fault leaves behind.
 */
#include "platform/core/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using Engine::FormatArg;
using Engine::FormatComposite;

// The 16-bit underlying type matters: it makes the hexadecimal form four digits wide.
enum class Sample : std::int16_t
{
    Alpha = 1,
    Beta = 2,
};
// Names the members for formatting. A value outside this list, such as 7, is written as its
// number.
TARN_ENUM(Sample, "Testing.Sample", Alpha, Beta)

struct FormatCase
{
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

void ExpectCases(const std::vector<FormatCase>& cases)
{
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.format);
        // Caught inside the loop, so a format that throws unexpectedly fails its own row and the
        // rows after it still run.
        try
        {
            EXPECT_EQ(FormatComposite(c.format, c.args), c.expected);
        }
        catch (const std::exception& error)
        {
            ADD_FAILURE() << "threw " << error.what();
        }
    }
}

// In "{{{0}}}" the first two braces give a literal one, then comes the item, then an escaped
// closing brace: "{7}". A positive width aligns right and a negative one left, and it is a
// minimum, so "abcdef" is not cut to 3. The specifier applies before the padding: -3.14159 becomes
// "-3.14", then gets two spaces to reach 7.
TEST(FormatTest, CompositeItemsEscapesAndAlignment)
{
    ExpectCases({
        {"{0}{1}{0}", {"a", "b"}, "aba"},
        {"{{0}}", {1}, "{0}"},
        {"{{{0}}}", {7}, "{7}"},
        {"a}}b{{c", {}, "a}b{c"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0 , -3}]", {7}, "[7  ]"},
        {"[{0,3}]", {"abcdef"}, "[abcdef]"},
        {"[{0,7:F2}]", {-3.14159}, "[  -3.14]"},
        {"[{0,4}]", {"\xC3\xA9"}, "[   \xC3\xA9]"}, // one code point, two bytes
        {"{0} {1} {2} {3}", {true, false, 'c', "text"}, "True False c text"},
        {"{0:X} {1:0.00}", {true, "abc"}, "True abc"}, // specifiers do not apply to these
        {"{0}|{1}", {nullptr, std::string_view()}, "|"},
    });
}

// Negative hexadecimal values take their width from the argument's type: -1 gives eight digits as
// an int and two as an int8. D3 counts digits without the sign, hence "-007". In custom patterns a
// trailing comma divides by 1000, so 12345 becomes "12", and with three sections a negative number
// uses the second without a minus sign of its own.
TEST(FormatTest, IntegerSpecifiers)
{
    ExpectCases({
        {"{0:X}", {-1}, "FFFFFFFF"},
        {"{0:X}", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
        {"{0:X}", {std::int8_t{-1}}, "FF"},
        {"{0:X}", {std::int16_t{-2}}, "FFFE"},
        {"{0:x}", {255}, "ff"},
        {"{0:X8}", {255}, "000000FF"},
        {"{0:X2}", {std::uint8_t{10}}, "0A"},
        {"{0:X}", {0}, "0"},
        {"{0:D3}", {7}, "007"},
        {"{0:D3}", {-7}, "-007"},
        {"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"{0:N}", {1234567}, "1,234,567.00"},
        {"{0:N0}", {-1234}, "-1,234"},
        {"{0:N1}", {999}, "999.0"},
        {"{0:F}", {5}, "5.00"},
        {"{0:F0}", {5}, "5"},
        {"{0:G}", {12345}, "12345"},
        {"{0:G3}", {12345}, "1.23E+04"},
        {"{0:G1}", {15}, "2E+01"},
        {"{0:E2}", {12345}, "1.23E+004"},
        {"{0:e}", {0}, "0.000000e+000"},
        {"{0:P0}", {1}, "100 %"},
        {"{0:#,##0}", {1234567}, "1,234,567"},
        {"{0:#,##0}", {0}, "0"},
        {"{0:00}", {7}, "07"},
        {"{0:#}", {0}, ""},
        {"{0:0.00}", {3}, "3.00"},
        {"{0:0,}", {12345}, "12"},
        {"{0:0'x'}", {5}, "5x"},
        {"{0:0.0;(0.0);zero}", {-5}, "(5.0)"},
        {"{0:0.0;(0.0);zero}", {0}, "zero"},
    });
}

// Plain output keeps 7 significant digits for a float and 15 for a double, which hides the error
// in 0.1 + 0.2; R shows it. F and N round the exact binary value: the float nearest to
// -1234567.891 is -1234567.875, a tie that goes to the even .88. Custom patterns differ twice
// over: 1.005 rounds up although the double lies just below it, and -0.001 loses the minus sign
// that F2 keeps.
TEST(FormatTest, FloatingSpecifiers)
{
    ExpectCases({
        {"{0}", {1.0f / 3}, "0.3333333"},
        {"{0}", {1234567.0f}, "1234567"},
        {"{0}", {0.0001f}, "0.0001"},
        {"{0}", {1.0 / 3}, "0.333333333333333"},
        {"{0}", {0.1 + 0.2}, "0.3"},
        {"{0}", {123456789012345.0}, "123456789012345"},
        {"{0:G}", {100.0f}, "100"},
        {"{0:G3}", {0.000012345}, "1.23E-05"},
        {"{0:g3}", {0.000012345}, "1.23e-05"},
        {"{0:R}", {0.1 + 0.2}, "0.30000000000000004"},
        {"{0:R}", {1.0f / 3}, "0.33333334"},
        {"{0:R}", {1e15}, "1E+15"},
        {"{0:R}", {16777216.0f}, "16777216"},
        {"{0:F2}", {2.345f}, "2.35"},
        {"{0:F2}", {-0.001}, "-0.00"},
        {"{0:F0}", {2.5}, "2"}, // exact ties go to even
        {"{0:F0}", {3.5}, "4"},
        {"{0:F0}", {1e20}, "100000000000000000000"},
        {"{0:N3}", {1234.5678}, "1,234.568"},
        {"{0:N}", {-1234567.891f}, "-1,234,567.88"},
        {"{0:E}", {12345.678}, "1.234568E+004"},
        {"{0:e2}", {-0.000123}, "-1.23e-004"},
        {"{0:P1}", {0.1234}, "12.3 %"},
        {"{0:0.000}", {2.5f}, "2.500"},
        {"{0:0.00}", {1.005}, "1.01"}, // custom patterns round the 15-digit text half up
        {"{0:0.00}", {-0.001}, "0.00"},
        {"{0:0.#}", {0.5f}, "0.5"},
        {"{0:0.#}", {2.0f}, "2"},
        {"{0:#.##}", {0.5}, ".5"},
        {"{0:0%}", {0.25}, "25%"},
        {"{0:#,##0.0}", {-9876543.21}, "-9,876,543.2"},
        {"{0:F2} {1:0.0}", {std::nan(""), -INFINITY}, "NaN -Infinity"},
    });
}

// The exponent form starts at 1E+07 for floats and 1E+15 for doubles, where the digits kept run
// out, and also applies to small values such as 1.5E-05. Negative zero keeps its sign.
TEST(FormatTest, FloatAndDoubleInGeneralForm)
{
    const std::vector<std::pair<float, const char*>> floats = {
        {0.1f, "0.1"},
        {1e7f, "1E+07"},
        {1.5e-5f, "1.5E-05"},
        {-0.0f, "-0"},
        {0.3f, "0.3"},
        {123456.7f, "123456.7"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& [value, expected] : floats)
        EXPECT_EQ(Engine::FormatFloat(value), expected);

    const std::vector<std::pair<double, const char*>> doubles = {
        {0.1, "0.1"},    {1e15, "1E+15"},
        {1e-5, "1E-05"}, {123456789.123, "123456789.123"},
        {-2.5, "-2.5"},  {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
    };
    for (const auto& [value, expected] : doubles)
        EXPECT_EQ(Engine::FormatDouble(value), expected);
}

// The expected text stays empty because no row gets as far as a result. Besides broken syntax, the
// rows cover an index equal to the argument count, D and X on floating values, an unknown
// specifier on an enum, and widths, indexes and precisions that are too large.
TEST(FormatTest, MalformedFormatsThrow)
{
    const std::vector<FormatCase> cases = {
        {"{0}", {}, ""},          {"{1}", {1}, ""},       {"{", {1}, ""},           {"}", {1}, ""},
        {"a{0", {1}, ""},         {"{0", {1}, ""},        {"{a}", {1}, ""},         {"{-1}", {1}, ""},
        {"{ 0}", {1}, ""},        {"{0,}", {1}, ""},      {"{0,x}", {1}, ""},       {"{0:X{1}}", {1, 2}, ""},
        {"{0:Q}", {1}, ""},       {"{0:D}", {1.5}, ""},   {"{0:X}", {1.5f}, ""},    {"{0:Z}", {Sample::Alpha}, ""},
        {"{0,1000000}", {1}, ""}, {"{1000000}", {1}, ""}, {"{0:F1000}", {1.0}, ""},
    };
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_THROW(FormatComposite(c.format, c.args), Engine::FormatException);
    }
    // Caught by hand because the message is checked too. With two arguments the valid indexes are
    // 0 and 1.
    try
    {
        Engine::Format("{2}", 1, 2);
        FAIL();
    }
    catch (const Engine::FormatException& error)
    {
        EXPECT_EQ(
            error.Message(),
            "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    }
}

// Formats are taken apart once and kept by the address of their text: a buffer that holds another
// format later must give that format's text, and a faulty format must still write what comes before
// its fault on every use.
TEST(FormatTest, ReusedFormatBuffersAndFaultyFormatsBehaveTheSameEveryTime)
{
    std::string format = "{0} of {1}";
    const std::vector<Engine::FormatArg> args = {1, 2};
    EXPECT_EQ(FormatComposite(format, args), "1 of 2");
    // Shorter than the first format, so the string keeps its buffer: same address, different text.
    format = "{1}:{0}|";
    EXPECT_EQ(FormatComposite(format, args), "2:1|");
    // Changes one digit in place, so address and length both stay the same and just the content
    // tells the formats apart.
    format.replace(0, 3, "{0}");
    EXPECT_EQ(FormatComposite(format, args), "1:1|");

    // The second round meets formats that have been used before, at the same addresses, and must
    // fail in the same way.
    for (int use = 0; use < 2; ++use)
        for (const char* faulty : {"a{0}b{", "a{0}b{2}c", "a{0}b{0:Q}c"})
        {
            SCOPED_TRACE(faulty);
            std::string out = ">";
            EXPECT_THROW(Engine::AppendComposite(out, faulty, args), Engine::FormatException);
            // The text already in the string survives, followed by what precedes the fault: "a",
            // the argument 1 and "b".
            EXPECT_EQ(out, ">a1b");
        }
    const std::string longFormat = std::string(600, 'x') + "{0,3}";
    EXPECT_EQ(FormatComposite(longFormat, args), std::string(600, 'x') + "  1");
}

// Has no base class, so its own ToString() is what formatting has to find.
struct Point
{
    std::string ToString() const { return "(1, 2)"; }
};

class Named : public Engine::Object
{
public:
    std::string ToString() const override { return "named"; }
};

// Out of line, so the compiler does not take the handle's later presence check for a use of freed memory.
[[gnu::noinline]] void Release(std::unique_ptr<Named>& object)
{
    object.reset();
}

TEST(FormatTest, EnumerationsObjectsHandlesAndValueTypes)
{
    // The 7 has no name in Sample. Beta is 2 in decimal but 0002 in hexadecimal.
    EXPECT_EQ(Engine::Format("{0} {1} {2:D} {2:X} {2:x}", Sample::Alpha, static_cast<Sample>(7), Sample::Beta),
              "Alpha 7 2 0002 0002");
    EXPECT_EQ(Engine::Format("{0}", Point{}), "(1, 2)");

    auto object = std::make_unique<Named>();
    const Engine::Object* none = nullptr;
    Engine::Ref<Named> handle(object.get());
    Engine::Ref<Named> unset;
    // A null pointer and a handle that was never set both write nothing.
    EXPECT_EQ(Engine::Format("{0}|{1}|{2}|{3}|{4}", object.get(), *object, none, handle, unset), "named|named||named|");
    Release(object);
    // A handle whose object has been destroyed writes "null", unlike one that was never set.
    EXPECT_EQ(Engine::Format("{0}", handle), "null");
}

} // namespace
