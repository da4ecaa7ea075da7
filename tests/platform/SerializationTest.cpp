#include "platform/serialization/Serialization.h"

#include <gtest/gtest.h>

namespace
{

// The document parser takes a fast path for well-formed files and falls back to the general parser
// for anything unusual; both must give the same value, and every error must come with its place.
TEST(SerializationTest, DocumentParsingAgreesWithTheGeneralParser)
{
    const std::string deepest = std::string(Engine::MaxDocumentDepth, '[') + std::string(Engine::MaxDocumentDepth, ']');
    const std::vector<std::string> texts = {
        R"({"a": 1, "a": 2})",
        R"({"k": 1, "b": {"z": 0, "y": [], "z": "last"}, "a": {}, "k": 2, "\u006b": 3, "": 4})",
        R"({"zero": -0, "negative": -0.0, "big": 1e300, "tiny": 5e-324})",
        R"({"u": 18446744073709551615, "over": 18446744073709551616, "i": -9223372036854775808})",
        R"({"emoji": "\ud83d\ude00", "escapes": "\"\\\/\b\f\n\r\t", "unicode": "\u00e9"})",
        "\xEF\xBB\xBF{\"bom\": true}",
        R"([1, 2.5, "three", null, true, false, {"nested": [[]]}])",
        "  {\n\t\"spaces\" : [ 1 , 2 ]\r\n}  ",
        deepest,
    };
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text.substr(0, 60));
        std::string error;
        const auto parsed = Engine::ParseDocument(text, "x.asset", error);
        ASSERT_TRUE(parsed.has_value()) << error;
        const Engine::Json expected = Engine::Json::parse(text);
        EXPECT_EQ(*parsed, expected);
        EXPECT_EQ(parsed->dump(), expected.dump()) << "same number kinds and signs";
        // The loaders' flat documents hold the same: read straight from the text, or made from the
        // general parser's tree for what only it takes (a byte order mark, integers beyond 64 bits).
        const auto flat = Engine::ParseFlatDocument(text, "x.asset", error);
        ASSERT_TRUE(flat.has_value()) << error;
        EXPECT_EQ(flat->Root().ToJson().dump(), expected.dump());
        EXPECT_EQ(Engine::FlatDocument::FromJson(expected).Root().ToJson().dump(), expected.dump());
    }
}

TEST(SerializationTest, BrokenDocumentsReportTheirPlace)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"lone": "\ud83d"})", "x.asset:1:"},
        {"{\"bad utf8\": \"\xC3\x28\"}", "x.asset:1:"},
        {std::string(Engine::MaxDocumentDepth + 1, '[') + std::string(Engine::MaxDocumentDepth + 1, ']'),
         "x.asset:1:129: nesting deeper than 128 levels"},
        {"{\"a\": 1,\n\"b\": }", "x.asset:2:"},
        {"", "x.asset:1:"},
    };
    for (const auto& [text, prefix] : cases)
    {
        SCOPED_TRACE(text.substr(0, 60));
        std::string error;
        EXPECT_FALSE(Engine::ParseDocument(text, "x.asset", error).has_value());
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        std::string flatError;
        EXPECT_FALSE(Engine::ParseFlatDocument(text, "x.asset", flatError).has_value());
        EXPECT_EQ(flatError, error);
    }
}

} // namespace
