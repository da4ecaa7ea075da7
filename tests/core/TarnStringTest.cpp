/*
 * Checks string searching, trimming at a separator, wildcard matching and the test for blank text.
 * The wildcard matcher is covered twice: by a readable table, and by comparing it with a slow
 * recursive matcher over all short strings of a tiny alphabet. Blank text is tested on UTF-8
 * bytes, including broken sequences.
 */
#include "core/TarnString.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tarn::Core::StringComparison;
using Tarn::Core::TarnString;

namespace
{
// The matching rules spelled out step by step: slow, but plainly right. The real matcher
// must agree with it on every input.
bool ReferenceMatch(std::string pattern, std::string input)
{
    while (pattern != input)
    {
        // Once the input is used up, the rest of the pattern matches if it holds nothing but
        // stars.
        if (input.empty())
        {
            const auto first = pattern.find_first_not_of('*');
            return first == std::string::npos;
        }
        if (pattern.empty())
            return false;
        if (pattern.front() == '*')
        {
            // A leading star either stands for nothing, tried by dropping it, or swallows one
            // input character and stays for the next round.
            if (ReferenceMatch(pattern.substr(1), input))
                return true;
            input.erase(0, 1);
        }
        else if (pattern.back() == '*')
        {
            // The same choice from the other end, reached when the pattern starts with a literal.
            if (ReferenceMatch(pattern.substr(0, pattern.size() - 1), input))
                return true;
            input.pop_back();
        }
        else
        {
            // Literals at the front must be equal, and both are then used up.
            if (pattern.front() != input.front())
                return false;
            pattern.erase(0, 1);
            input.erase(0, 1);
        }
    }
    return true;
}

// Lists the strings up to the given length, shortest first, by extending earlier entries while
// walking the list. Three letters and length 2 give 1 + 3 + 9 = 13. The walk uses an index because
// push_back may move the elements and would invalidate iterators.
std::vector<std::string> AllTexts(const std::string& alphabet, std::size_t maxLength)
{
    std::vector<std::string> texts{""};
    for (std::size_t begin = 0; begin < texts.size(); ++begin)
        if (texts[begin].size() < maxLength)
            for (char c : alphabet)
                texts.push_back(texts[begin] + c);
    return texts;
}
} // namespace

TEST(TarnStringTest, Contains)
{
    EXPECT_TRUE(TarnString::Contains("Intro/Scene", "Scene", StringComparison::Ordinal));
    EXPECT_FALSE(TarnString::Contains("Intro/Scene", "scene", StringComparison::Ordinal));
    EXPECT_TRUE(TarnString::Contains("Intro/Scene", "SCENE", StringComparison::OrdinalIgnoreCase));
    EXPECT_FALSE(TarnString::Contains("Intro", "Intros", StringComparison::OrdinalIgnoreCase));
    EXPECT_TRUE(TarnString::Contains("", "", StringComparison::OrdinalIgnoreCase));
    EXPECT_TRUE(TarnString::Contains("abc", std::string(), StringComparison::Ordinal));

    try
    {
        // The cast picks the pointer overload. A null value is an error, while an empty one is
        // found in any text.
        TarnString::Contains("abc", static_cast<const char*>(nullptr), StringComparison::Ordinal);
        FAIL() << "a null value must throw";
    }
    catch (const Engine::ArgumentNullException& error)
    {
        EXPECT_EQ("value", error.ParamName());
        EXPECT_EQ("Cannot search for a null string", error.Message());
    }
}

TEST(TarnStringTest, TrimAtLastCharacter)
{
    struct Case
    {
        const char* source;
        const char* after;
        const char* before;
    };
    // Without a separator both functions return the whole source. With one, the separator itself
    // appears in neither part, so a leading or trailing slash leaves one side empty.
    for (const Case& c : {Case{"a/b/c", "a/b", "c"}, Case{"abc", "abc", "abc"}, Case{"/lead", "", "lead"},
                          Case{"trail/", "trail", ""}, Case{"", "", ""}})
    {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(c.after, TarnString::TrimAfterLast(c.source, '/'));
        EXPECT_EQ(c.before, TarnString::TrimBeforeLast(c.source, '/'));
    }
}

TEST(TarnStringTest, WildcardTable)
{
    struct Case
    {
        const char* pattern;
        const char* input;
        bool matches;
    };
    for (const Case& c :
         {Case{"*.asset", "Foo.asset", true}, Case{"Foo*", "Fo", false}, Case{"***", "", true}, Case{"", "", true},
          Case{"", "a", false}, Case{"a*", "", false}, Case{"Intro*Scene", "Intro_Main_Scene", true},
          Case{"Intro*Scene", "IntroScenes", false}, Case{"*a*b", "xaxb", true}, Case{"*a*b", "xbxa", false},
          Case{"*.asset", "Foo.assets", false}, Case{"a*b*c", "abc", true}, Case{"A*", "abc", false}})
    {
        SCOPED_TRACE(testing::Message() << "'" << c.pattern << "' against '" << c.input << "'");
        EXPECT_EQ(c.matches, TarnString::MatchWildcardString(c.pattern, c.input));
    }
}

TEST(TarnStringTest, WildcardAgreesWithTheStepwiseRulesOnEveryShortInput)
{
    // The star is in the input alphabet too, where it is an ordinary character. This makes 364
    // patterns against 121 inputs.
    const auto patterns = AllTexts("ab*", 5);
    const auto inputs = AllTexts("ab*", 4);
    for (const std::string& pattern : patterns)
        for (const std::string& input : inputs)
            ASSERT_EQ(ReferenceMatch(pattern, input), TarnString::MatchWildcardString(pattern, input))
                << "'" << pattern << "' against '" << input << "'";
}

TEST(TarnStringTest, NullOrWhiteSpace)
{
    EXPECT_TRUE(TarnString::IsNullOrWhiteSpace(static_cast<const char*>(nullptr)));
    struct Case
    {
        const char* text;
        bool blank;
    };
    // No-break, em and ideographic spaces and the line separator count as blank, but the
    // zero-width space U+200B does not. A lone 0xC2 starts a two-byte sequence that is never
    // completed, and such broken bytes count as content.
    for (const Case& c : {Case{"", true}, Case{" \t\r\n\v\f", true}, Case{"\u00A0\u2003\u3000\u2028", true},
                          Case{" a ", false}, Case{"\u200B", false}, Case{"\xC2", false}, Case{"\xC2\x20", false}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.blank, TarnString::IsNullOrWhiteSpace(c.text));
    }
}
