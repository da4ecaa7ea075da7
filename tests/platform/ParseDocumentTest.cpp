/*
 * Runs texts through the document parser and compares the error word for word, so a wrong file
 * name, line or column fails the test; a text that parses must leave the error empty.
 */
#include "platform/serialization/Serialization.h"

#include <gtest/gtest.h>

namespace
{

struct ParseCase
{
    std::string text;
    std::string error; // empty when the text parses
};

TEST(ParseDocumentTest, ReportsTheFileLineAndColumnOfWhatStopsIt)
{
    const std::string deep = "{\"a\":\n" + std::string(200, '[') + std::string(200, ']') + "}";
    const std::string atLimit = std::string(Engine::MaxDocumentDepth, '[') + std::string(Engine::MaxDocumentDepth, ']');
    const std::vector<ParseCase> cases = {
        {R"({"a": "[[[[ brackets inside text do not count"})", ""},
        {R"({"a": "an escaped quote \" then [[[["})", ""},
        {atLimit, ""},
        {deep, "x.asset:2:128: nesting deeper than 128 levels"},
        {"{\n  \"a\": 1,\n}",
         "x.asset:3:1: syntax error while parsing object key - unexpected '}'; expected string literal"},
    };
    for (const ParseCase& test : cases)
    {
        SCOPED_TRACE(test.text.substr(0, 40));
        std::string error;
        const auto parsed = Engine::ParseDocument(test.text, "x.asset", error);
        EXPECT_EQ(parsed.has_value(), test.error.empty());
        EXPECT_EQ(error, test.error);
    }
}

} // namespace
