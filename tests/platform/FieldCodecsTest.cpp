/*
 * Feeds JSON values into the fields of a reflected test object, writes the fields back and
 * compares the resulting text and the logged warnings with a table. One helper does the round trip
 * through a read context, the object and a write context, so a refused value shows up as the text
 * of the field's default. Separate tests compare a rotation given as Euler angles with the
 * constructor's result, and push floats and doubles straight through their codecs to compare them
 * bit by bit.
 */
#include "AssetTestTypes.h"

#include "support/LogCapture.h"

#include "platform/serialization/FieldCodecs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

using namespace AssetTests;
using Engine::Json;
using Strings = std::vector<std::string>;

namespace
{

class FieldCodecsTest : public ::testing::Test
{
protected:
    // Runs after the fixture's members are built, so the object already exists when the types are
    // registered.
    void SetUp() override { RegisterTypes(); }

    // Reads {"<field>": <json>} into a fresh object and returns the field as written back.
    std::string ReadAndWrite(const std::string& field, const std::string& json)
    {
        Engine::ReadContext context("Test.asset", nullptr);
        // Must stay alive during the read: its name becomes the middle of each warning's prefix,
        // as in "Test.asset: fields.Count".
        Engine::ReadContext::Scope scope(context, "fields");
        Engine::ReadObjectFields(*object, Json{{field, Json::parse(json)}}, context);
        Engine::WriteContext writer(nullptr);
        // The lookup uses the name that was read. The alias "single" is stored as "Single" and
        // "Nope" is no field at all, so their rows in the table leave the written text unchecked.
        return Engine::WriteObjectFields(*object, writer)[field].dump();
    }

    // Declared before the object, so it is built first and destroyed last.
    Testing::LogCapture log;
    std::unique_ptr<Everything> object = std::make_unique<Everything>();
};

struct CodecCase
{
    const char* field;
    // JSON source text, so "7" is a number while "\"7\"" is a string.
    const char* json;
    // The field written back after reading; the default's text when the value is refused.
    const char* written;
    // The warning, without the "Test.asset: fields.<field>" prefix; empty when none.
    const char* warning;
};

// A refused scalar leaves the default alone: 128 does not fit Small, so the -1 it was built with
// comes back. Vectors are all or nothing too, as [1,"a"] keeps the whole of [1.0,2.0]. Lists
// recover element by element instead: [1,"x",3] becomes [1,0,3], and a record with the unknown
// field Colour is still added with its other values at their defaults.
TEST_F(FieldCodecsTest, ValuesReadAndWriteBackOrKeepTheirDefaultWithAWarning)
{
    // Several rows sit on either side of a limit, such as 255 and 256 or the ends of the 64-bit
    // ranges. 7.0 counts as an integer because it has no fraction, while 7.5 does not. Enum names
    // match whatever their case and are written in the declared case; a number without a member,
    // such as 9, is kept as a number. Curve keys are written in order of time even when read as 2
    // before 0, and a GUID loses its braces and dashes and is written in lower case.
    const CodecCase cases[] = {
        {"Flag", "false", "false", ""},
        {"Flag", "1", "true", ": expected true or false, found a number"},
        {"Small", "-128", "-128", ""},
        {"Small", "128", "-1", ": expected an integer from -128 to 127, found 128"},
        {"Byte", "255", "255", ""},
        {"Byte", "-1", "1", ": expected an integer from 0 to 255, found -1"},
        {"Count", "7.0", "7", ""},
        {"Count", "7.5", "5", ": expected an integer from -2147483648 to 2147483647, found 7.5"},
        {"Count", "\"7\"", "5", ": expected an integer, found a string"},
        {"Big", "-9223372036854775808", "-9223372036854775808", ""},
        {"Big", "9223372036854775807", "9223372036854775807", ""},
        {"Big", "9223372036854775808", "-2",
         ": expected an integer from -9223372036854775808 to 9223372036854775807, found 9223372036854775808"},
        {"Huge", "18446744073709551615", "18446744073709551615", ""},
        {"Huge", "-1", "2", ": expected an integer from 0 to 18446744073709551615, found -1"},
        {"Ratio", "0.1", "0.1", ""},
        {"Ratio", "\"-Infinity\"", "\"-Infinity\"", ""},
        {"Ratio", "\"NaN\"", "\"NaN\"", ""},
        {"Ratio", "1e39", "0.5", ": expected a number within the float range, found 1e+39"},
        {"Ratio", "\"fast\"", "0.5", ": expected a number, found a string"},
        {"Precise", "0.1", "0.1", ""},
        {"Precise", "1e308", "1e+308", ""},
        {"Text", "\"h\\u00e9\"", "\"h\u00e9\"", ""},
        {"Text", "5", "\"default\"", ": expected a string, found a number"},
        {"Feeling", "\"Joyful\"", "\"Joyful\"", ""},
        {"Feeling", "0", "\"Calm\"", ""},
        {"Feeling", "\"joyful\"", "\"Joyful\"", ""},
        {"Feeling", "9", "9", ""},
        {"Feeling", "\"Sad\"", "\"Tense\"", ": expected a member of Testing.Assets.Mood, found \"Sad\""},
        {"Feeling", "[]", "\"Tense\"", ": expected a member name or number, found an array"},
        {"Letter", "0", "\"A\"", ""},
        {"Letter", "256", "\"B\"", ": expected an integer from 0 to 255, found 256"},
        {"Letter", "\"A\"", "\"A\"", ""},
        {"Letter", "5", "5", ""},
        {"Point", "[3,4.5]", "[3.0,4.5]", ""},
        {"Point", "[3]", "[1.0,2.0]", ": expected [x, y], found 1 values"},
        {"Point", "[1,\"a\"]", "[1.0,2.0]", "[1]: expected a number, found a string"},
        {"Offset", "{\"x\":1}", "[1.0,2.0,3.0]", ": expected [x, y, z], found an object"},
        {"Extent", "[0,0,0,1]", "[0.0,0.0,0.0,1.0]", ""},
        {"Turn", "[0,0,0,0]", "[0.0,0.0,0.0,0.0]", ""},
        {"Turn", "{\"euler\":[0,0]}", "[0.0,0.0,0.0,1.0]",
         ".euler: expected [x, y, z] Euler angles in degrees, found 2 values"},
        {"Turn", "\"up\"", "[0.0,0.0,0.0,1.0]", ": expected [x, y, z, w] or {\"euler\": [x, y, z]}, found a string"},
        {"Tint", "[1,0.5,0.25,1]", "[1.0,0.5,0.25,1.0]", ""},
        {"Packed", "[255,0,10,20]", "[255,0,10,20]", ""},
        {"Packed", "[256,0,0,0]", "[1,2,3,4]", "[0]: expected an integer from 0 to 255, found 256"},
        {"Area", "[0,0,10,20]", "[0.0,0.0,10.0,20.0]", ""},
        {"Margin", "[1,-2,3,4]", "[1,-2,3,4]", ""},
        {"Curve", "{\"keys\":[[2,3,1,1],[0,1,0,0]]}", "{\"keys\":[[0.0,1.0,0.0,0.0],[2.0,3.0,1.0,1.0]]}", ""},
        {"Curve", "[[0,1,0,0]]", "{\"keys\":[[0.0,0.0,1.0,1.0],[1.0,1.0,1.0,1.0]]}",
         ": expected {\"keys\": [[time, value, inTangent, outTangent], ...]}, found an array"},
        {"Curve", "{\"keys\":[[0,1]]}", "{\"keys\":[[0.0,0.0,1.0,1.0],[1.0,1.0,1.0,1.0]]}",
         ".keys[0]: expected [time, value, inTangent, outTangent], found 2 values"},
        {"Id", "\"{A1000000-0000-0000-0000-000000000001}\"", "\"a1000000000000000000000000000001\"", ""},
        {"Id", "\"\"", "\"\"", ""},
        {"Id", "\"zz\"", "\"\"", ": expected a GUID text, found \"zz\""},
        {"Numbers", "[]", "[]", ""},
        {"Numbers", "[1,\"x\",3]", "[1,0,3]", "[1]: expected an integer, found a string"},
        {"Numbers", "{}", "[1,2]", ": expected an array, found an object"},
        {"Tags", "[{\"label\":\"a\",\"Feeling\":\"Joyful\"}]",
         "[{\"Feeling\":\"Joyful\",\"Label\":\"a\",\"Weight\":1}]", ""},
        {"Tags", "[{\"Colour\":1}]", "[{\"Feeling\":\"Calm\",\"Label\":\"\",\"Weight\":1}]",
         "[0].Colour: unknown field of the record"},
        {"Maybe", "null", "null", ""},
        {"Maybe", "{\"Weight\":3}", "{\"Feeling\":\"Calm\",\"Label\":\"\",\"Weight\":3}", ""},
        {"single", "{\"Label\":\"x\"}", "", ""},
        {"Single", "7", "{\"Feeling\":\"Calm\",\"Label\":\"\",\"Weight\":1}",
         ": expected an object of fields, found a number"},
        {"Nope", "1", "", ": unknown field of Testing.Assets.Everything"},
    };
    for (const CodecCase& test : cases)
    {
        // The checks below are shared by the whole table, so the trace is what tells which row
        // failed, for example "Small = 128".
        SCOPED_TRACE(std::string(test.field) + " = " + test.json);
        // Without a new object a row would inherit the previous value: the overflowing Big row
        // would write 9223372036854775807 from the row before instead of the default -2.
        object = std::make_unique<Everything>();
        // The warnings are compared as a complete list, so those of earlier rows must be gone.
        log.Clear();
        const std::string written = ReadAndWrite(test.field, test.json);
        // An empty text can mean "do not check" because dumped JSON is never empty; even an empty
        // string is written as two quotes.
        if (*test.written != '\0')
        {
            EXPECT_EQ(written, test.written);
        }
        if (*test.warning == '\0')
        {
            // The streamed part is evaluated just when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
        }
        else
        {
            // Comparing the list, not searching it, also fails when one bad value is reported
            // twice.
            EXPECT_EQ(log.Warnings(), (Strings{std::string("Test.asset: fields.") + test.field + test.warning}));
        }
    }
    // The alias reads into the field stored under its own name.
    object = std::make_unique<Everything>();
    ReadAndWrite("single", "{\"Label\":\"x\"}");
    EXPECT_EQ(object->Single.Label, "x");
}

// The result is compared as an angle with a small tolerance, so rounding in the conversion from
// degrees does not matter.
TEST_F(FieldCodecsTest, EulerFormTurnsLikeTheEulerConstructor)
{
    ReadAndWrite("Turn", "{\"euler\":[10,90,-30]}");
    EXPECT_LT(Engine::Quaternion::Angle(object->Turn, Engine::Quaternion::Euler(10, 90, -30)), 1e-3f);
}

// Written floats and doubles read back to the same bits, for a spread of values over the whole range.
TEST_F(FieldCodecsTest, FloatsAndDoublesRoundTripExactly)
{
    // Covers the smallest and largest magnitudes, both zeros and values that need many digits.
    // 16777217 is 2^24 + 1, which a float cannot hold, so the stored value is already 16777216.
    std::vector<float> floats = {0.0f,
                                 -0.0f,
                                 0.1f,
                                 1.0f / 3.0f,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::min(),
                                 16777217.0f,
                                 -1.5e-30f};
    std::vector<double> doubles = {
        0.1,  1.0 / 3.0,         std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
        -0.0, 9007199254740993.0};
    // A fixed start gives the same sequence in each run, so a failure can be repeated.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 200000; ++i)
    {
        // Unsigned arithmetic wraps modulo 2^64, which the generator relies on.
        state = state * 6364136223846793005u + 1442695040888963407u;
        // Takes the upper half because the low bits of such a generator repeat after short
        // periods.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(state >> 32));
        const double d = std::bit_cast<double>(state);
        // Infinities and NaNs are left out; the single text "NaN" could not carry the many bit
        // patterns a NaN may have.
        if (std::isfinite(f))
            floats.push_back(f);
        if (std::isfinite(d))
            doubles.push_back(d);
    }
    Engine::ReadContext context("Test.asset", nullptr);
    Engine::WriteContext writer(nullptr);
    for (float value : floats)
    {
        // Starts from an unrelated value, so a read that leaves its target untouched is noticed.
        float read = 12345.0f;
        // Going through dump and parse tests the digits in the text; passing the JSON value on
        // directly would skip them.
        Engine::FieldCodec<float>::Read(read, Json::parse(Engine::FieldCodec<float>::Write(value, writer).dump()),
                                        context);
        // Compares bits because == treats -0.0 and 0.0 as equal. ASSERT ends the test at the first
        // mismatch instead of printing thousands.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value)) << value;
    }
    for (double value : doubles)
    {
        double read = 12345.0;
        Engine::FieldCodec<double>::Read(read, Json::parse(Engine::FieldCodec<double>::Write(value, writer).dump()),
                                         context);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(value)) << value;
    }
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
