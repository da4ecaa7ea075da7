/*
 * Converts text from UTF-8 to UTF-16 and back, checking unit counts, damaged input and the text
 * widget, which accepts UTF-16 and returns UTF-8.
 */
#include "platform/core/Utf16.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(Utf16Test, TextsRoundTripAndHalfACharacterIsNotShown)
{
    struct Case
    {
        const char* utf8;
        std::size_t units;
    };
    // Counts are UTF-16 units, not bytes: the four-byte character in the last case takes a
    // surrogate pair, giving 1 + 2 + 1 = 4.
    for (const Case& text :
         {Case{"", 0}, Case{"Hi", 2}, Case{"caf\xC3\xA9", 4}, Case{"\xE2\x82\xAC", 1}, Case{"a\xF0\x9F\x98\x80z", 4}})
    {
        SCOPED_TRACE(text.utf8);
        const std::u16string units = Engine::ToUtf16(text.utf8);
        EXPECT_EQ(units.size(), text.units);
        std::string back;
        Engine::AppendUtf8(units, back);
        EXPECT_EQ(back, text.utf8);
    }
    const std::u16string smile = Engine::ToUtf16("a\xF0\x9F\x98\x80z");
    std::string cut;
    Engine::AppendUtf8(std::u16string_view(smile).substr(0, 2), cut);
    EXPECT_EQ(cut, "a") << "a high surrogate without its partner is left out";
    // Each damaged byte becomes one U+FFFD. The literal is split because a hex escape swallows
    // following hex digits, and 'a' is one.
    EXPECT_EQ(Engine::ToUtf16("\xFF"
                              "a\xC3"),
              (std::u16string{u'\xFFFD', u'a', u'\xFFFD'}));

    Engine::Text widget;
    widget.SetText(std::u16string_view(smile));
    EXPECT_EQ(widget.GetText(), "a\xF0\x9F\x98\x80z");
}

} // namespace
