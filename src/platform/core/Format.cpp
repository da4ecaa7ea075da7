/*
 * Turns values into text under a format specifier and fills composite formats such as "{0,8:F2}"
 * with arguments. AppendComposite gets a format's pieces from the parser or a per-thread cache;
 * RunFormat then copies the literal runs and passes each item to FormatArg::AppendTo, which picks
 * a formatter by the argument's kind. General, scientific and custom number forms work on Decimal,
 * a digit string with a scale, while fixed forms work on to_chars text or a scaled integer. Output
 * is appended to the caller's string, so an exception can leave part of a result there.
 */
#include "platform/core/Format.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Engine
{

namespace
{

// Larger indexes and widths are certainly mistakes; refusing them keeps a bad format from allocating.
constexpr std::size_t IndexLimit = 1000000;
// The parser tests this after each digit, so the running width is at most 9999999 and can be
// neither too large for an int nor unsafe to negate for left alignment.
constexpr int WidthLimit = 1000000;
// Also bounds the buffers, whose sizes are computed from the precision. "F999" is accepted and
// "F1000" throws.
constexpr int PrecisionLimit = 999;

[[noreturn]] void ThrowBadFormat()
{
    throw FormatException();
}

[[noreturn]] void ThrowBadSpecifier()
{
    throw FormatException("Format specifier was invalid.");
}

// Plain ASCII ranges: the result does not depend on the locale, and bytes of multi-byte
// characters, which may be negative chars, simply fail the test.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The first '{' or '}' at or after `from`, or the size; a plain loop, as find_first_of calls memchr per
// character.
std::size_t FindBrace(std::string_view text, std::size_t from)
{
    while (from < text.size() && text[from] != '{' && text[from] != '}')
        ++from;
    return from;
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A standard specifier is one letter with an optional precision ("X8", "F", "N0"); anything else is a
// custom pattern ("0.000", "#,##0").
struct Specifier
{
    // When set, the other fields keep their defaults and the caller gives the whole text to
    // CustomPattern.
    bool custom = false;
    char letter = 0;    // upper case; 0 for the empty specifier
    bool lower = false; // written in lower case: hex digits and exponent letters follow it
    int precision = -1; // -1 when not given
};

// "x8" gives letter 'X', lower and precision 8; "F" gives 'F' and precision -1. Whether the letter
// means anything for the value is left to the caller's switch.
Specifier ParseSpecifier(std::string_view specifier)
{
    Specifier result;
    if (specifier.empty())
        return result;
    // A letter followed by anything but digits makes the text a pattern, so "Fx" is not reported
    // as a bad specifier here.
    if (!IsLetter(specifier[0]) || !std::all_of(specifier.begin() + 1, specifier.end(), IsDigit))
    {
        result.custom = true;
        return result;
    }
    result.letter = Upper(specifier[0]);
    result.lower = specifier[0] != result.letter;
    if (specifier.size() > 1)
    {
        // Leaves the -1 state first, so that "N0" asks for no decimals while "N" takes the
        // default.
        result.precision = 0;
        for (char digit : specifier.substr(1))
            if ((result.precision = result.precision * 10 + (digit - '0')) > PrecisionLimit)
                ThrowBadSpecifier();
    }
    return result;
}

// A number as decimal digits: value = 0.d1d2d3... x 10^scale. No leading or trailing zeros; no digits
// means zero (whose sign is still kept, for "-0").
struct Decimal
{
    bool negative = false;
    std::string digits;
    // Position of the decimal point counted from the first digit: 123.4 is digits "1234" with
    // scale 3, and 0.05 is "5" with scale -1.
    int scale = 0;
};

// Restores the no-outer-zeros rule without changing the value: "00120" with scale 5 becomes "12"
// with scale 3, still 120.
void Normalize(Decimal& number)
{
    auto first = number.digits.find_first_not_of('0');
    if (first == std::string::npos)
    {
        // Zero gets one form, empty digits and scale 0, because the writers test digits.empty()
        // and index by scale. The sign is left alone.
        number.digits.clear();
        number.scale = 0;
        return;
    }
    number.digits.erase(0, first);
    number.scale -= static_cast<int>(first);
    // Trailing zeros can go without touching the scale, which counts from the left.
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
}

std::string DecimalText(std::uint64_t magnitude)
{
    // The largest 64-bit value has 20 decimal digits.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    return std::string(buffer, result.ptr);
}

Decimal FromInteger(bool negative, std::uint64_t magnitude)
{
    Decimal number{negative, DecimalText(magnitude), 0};
    // All digits stand before the point, so the scale starts as their count. For 1200 it is 4, and
    // stays 4 when Normalize cuts the digits to "12".
    number.scale = static_cast<int>(number.digits.size());
    Normalize(number);
    return number;
}

// `significant` digits, correctly rounded; 0 asks for the shortest text that reads back as the same value.
// A stack buffer for the usual sizes; the heap only for long precisions.
class TextBuffer
{
public:
    explicit TextBuffer(std::size_t size)
    {
        if (size > sizeof local_)
            heap_.resize(size);
    }
    // Computed on each call because the short storage lies inside the object; a stored pointer
    // would go stale if the object were copied or moved.
    char* begin() { return heap_.empty() ? local_ : heap_.data(); }
    char* end() { return begin() + (heap_.empty() ? sizeof local_ : heap_.size()); }

private:
    char local_[400];
    std::string heap_;
};

// The value must be finite, since the code below relies on finding an exponent in the text. With
// three digits 0.00123 gives "1.23e-03", which becomes digits "123" and scale -2.
template <class F> Decimal FromFloating(F value, int significant)
{
    // The extra 32 leaves room for the point and the exponent.
    TextBuffer buffer(static_cast<std::size_t>(significant) + 32);
    char* begin = buffer.begin();
    char* end = buffer.end();
    auto result = significant > 0
                      ? std::to_chars(begin, end, std::fabs(value), std::chars_format::scientific, significant - 1)
                      : std::to_chars(begin, end, std::fabs(value), std::chars_format::scientific);
    std::string_view text(begin, static_cast<std::size_t>(result.ptr - begin));
    Decimal number;
    number.negative = std::signbit(value);
    auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            number.digits += c;
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    bool negativeExponent = exponentText.front() == '-';
    // from_chars does not accept a leading '+', so the sign is read separately and removed.
    exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // The text has its point after the first digit and Decimal has it before, hence the extra one.
    number.scale = (negativeExponent ? -exponent : exponent) + 1;
    Normalize(number);
    return number;
}

// Keeps the first `keep` digits, rounding half away from zero on the digit text (as integer and custom
// formats do).
void RoundDigits(Decimal& number, int keep)
{
    if (keep >= static_cast<int>(number.digits.size()))
        return;
    // The first digit then lies at least two places below the last one kept, so the value is under
    // half a unit. Rounding 0.004 to one decimal has scale -2 and keep -1, and gives zero.
    if (keep < 0)
    {
        number.digits.clear();
        number.scale = 0;
        return;
    }
    // With keep 0 this looks at the first digit, so 0.6 rounded to an integer still becomes 1.
    bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (up)
    {
        // Carries through the nines. For 9.96 to one decimal, "996" is cut to "99", turns into
        // "00", gains a leading '1' and one more scale, and is normalized to "1" with scale 2,
        // which is 10.
        int i = keep - 1;
        while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9')
            number.digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
        {
            number.digits.insert(number.digits.begin(), '1');
            ++number.scale;
        }
        else
        {
            ++number.digits[static_cast<std::size_t>(i)];
        }
    }
    // Rounding can leave zeros at the end, or no digits at all.
    Normalize(number);
}

// Pads the exponent with zeros but does not cut it: 5 is written "E+05" with a minimum of two
// digits and "E+005" with three.
void AppendExponent(std::string& out, int exponent, char letter, int minDigits)
{
    out += letter;
    out += exponent < 0 ? '-' : '+';
    std::string digits = DecimalText(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// The general form: plain digits while the exponent lies in (-5, precision), scientific otherwise.
void AppendGeneral(std::string& out, const Decimal& number, int precision, bool lower)
{
    if (number.negative)
        out += '-';
    const std::string& digits = number.digits;
    // Zero has no first digit to read below. A negative zero has already written its sign and
    // comes out as "-0".
    if (digits.empty())
    {
        out += '0';
        return;
    }
    const int size = static_cast<int>(digits.size());
    // The exponent of the form d.ddd, one less than the scale because Decimal puts the point
    // before the first digit.
    const int exponent = number.scale - 1;
    if (exponent > -5 && exponent < precision)
    {
        if (number.scale <= 0)
        {
            // For 0.00012 the digits are "12" and the scale is -3, so three zeros go between the
            // point and the digits.
            out += "0.";
            out.append(static_cast<std::size_t>(-number.scale), '0');
            out += digits;
        }
        else if (number.scale >= size)
        {
            // An integer whose trailing zeros were stripped: "12" with scale 4 gets two of them
            // back and prints 1200.
            out += digits;
            out.append(static_cast<std::size_t>(number.scale - size), '0');
        }
        else
        {
            out.append(digits, 0, static_cast<std::size_t>(number.scale));
            out += '.';
            out.append(digits, static_cast<std::size_t>(number.scale));
        }
        return;
    }
    out += digits[0];
    if (size > 1)
    {
        out += '.';
        out.append(digits, 1);
    }
    AppendExponent(out, exponent, lower ? 'e' : 'E', 2);
}

// Expects a number already rounded to `decimals` + 1 digits; longer digit text is cut here, not
// rounded. Missing decimals are filled with zeros, so 1.5 with three prints "1.500E+000".
void AppendScientific(std::string& out, const Decimal& number, int decimals, bool lower)
{
    if (number.negative)
        out += '-';
    const std::string& digits = number.digits;
    out += digits.empty() ? '0' : digits[0];
    if (decimals > 0)
    {
        out += '.';
        std::size_t written = digits.size() > 1 ? digits.size() - 1 : 0;
        written = std::min(written, static_cast<std::size_t>(decimals));
        if (written > 0)
            out.append(digits, 1, written);
        out.append(static_cast<std::size_t>(decimals) - written, '0');
    }
    // Zero has scale 0, which would give exponent -1, so its exponent is set to 0 directly.
    AppendExponent(out, digits.empty() ? 0 : number.scale - 1, lower ? 'e' : 'E', 3);
}

void AppendGrouped(std::string& out, std::string_view integerDigits, bool group)
{
    if (!group)
    {
        out += integerDigits;
        return;
    }
    for (std::size_t i = 0; i < integerDigits.size(); ++i)
    {
        out += integerDigits[i];
        // A comma follows a digit when a positive multiple of three digits remains. In "1234567"
        // six remain after the 1 and three after the 4, giving "1,234,567".
        std::size_t fromRight = integerDigits.size() - 1 - i;
        if (fromRight > 0 && fromRight % 3 == 0)
            out += ',';
    }
}

void AppendFixedParts(std::string& out, bool negative, std::string_view integerDigits, std::string_view fraction,
                      bool group)
{
    // The sign comes from the value before rounding, so -0.001 with two decimals prints "-0.00".
    if (negative)
        out += '-';
    AppendGrouped(out, integerDigits, group);
    if (!fraction.empty())
    {
        out += '.';
        out += fraction;
    }
}

// A float times 10^decimals is exact in a double while 5^decimals has at most 29 bits (24 + 29 <= 53),
// so rounding that product to the nearest integer (ties to even) gives the same digits as the general
// conversion, several times faster. Messages format floats like this all the time. False when the
// precision or the magnitude is out of that range.
bool ScaledFloat(float value, int decimals, std::uint64_t& units)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    if (decimals > 12)
        return false;
    const double scaled = std::fabs(static_cast<double>(value)) * powers[decimals];
    // Written as a negated comparison so that a NaN is refused too. Below 1e18 the result fits the
    // 64-bit integer and has at most 18 digits.
    if (!(scaled < 1e18))
        return false;
    // In the default rounding mode 0.125f with two decimals scales to 12.5 and gives 12, the even
    // neighbour.
    units = static_cast<std::uint64_t>(std::nearbyint(scaled));
    return true;
}

// Fixed notation of a float without grouping, written straight into `out` ("F2" of 3.5f: "3.50");
// false, writing nothing, where ScaledFloat does not apply.
bool AppendFixedFloat(std::string& out, float value, int decimals)
{
    std::uint64_t units = 0;
    if (!ScaledFloat(value, decimals, units))
        return false;
    // Ten to the power `decimals`, which splits the scaled value: 350 units over 100 are 3 and a
    // fraction of 50.
    std::uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    char buffer[40]; // sign, 18 integer digits, point, 12 decimals
    char* at = buffer;
    // signbit also reports negative zero, which a comparison with 0 would miss.
    if (std::signbit(value))
        *at++ = '-';
    at = std::to_chars(at, buffer + sizeof buffer, units / unit).ptr;
    if (decimals > 0)
    {
        *at++ = '.';
        // Filled from the right over exactly `decimals` places, so leading zeros appear by
        // themselves: 305 units with two decimals leave 5, written "05".
        std::uint64_t fraction = units % unit;
        for (char* digit = at + decimals; digit-- != at; fraction /= 10)
            *digit = static_cast<char>('0' + fraction % 10);
        at += decimals;
    }
    out.append(buffer, static_cast<std::size_t>(at - buffer));
    return true;
}

// Fixed notation with exactly `decimals` fraction digits, correctly rounded from the binary value.
template <class F> struct FixedText
{
    // The largest double has 309 integer digits; 340 covers them and the point beside the
    // requested decimals.
    FixedText(F value, int decimals) : buffer(static_cast<std::size_t>(decimals) + 340)
    {
        if constexpr (std::is_same_v<F, float>)
            if (FastFloat(value, decimals))
                return;
        // Only the magnitude is converted. The caller writes the sign from the original value.
        auto result = std::to_chars(buffer.begin(), buffer.end(), std::fabs(value), std::chars_format::fixed, decimals);
        text = std::string_view(buffer.begin(), static_cast<std::size_t>(result.ptr - buffer.begin()));
        // The decimals are always written in full, so the point is found by counting back: "12.34"
        // has size 5 and two decimals, giving index 2.
        dot = decimals > 0 ? text.size() - static_cast<std::size_t>(decimals) - 1 : text.size();
    }

    // The integer digits before `dot`, the fraction after it (none when there is no point).
    std::string_view Integer() const { return text.substr(0, dot); }
    // With no decimals `dot` equals the size, and taking substr one past that would throw.
    std::string_view Fraction() const { return dot < text.size() ? text.substr(dot + 1) : std::string_view(); }

    bool FastFloat(float value, int decimals)
    {
        std::uint64_t units = 0;
        if (!ScaledFloat(value, decimals, units))
            return false;
        // Digits go after room for leading zeros and the point, then move into place.
        char* begin = buffer.begin();
        // The gap holds the zeros that may be prepended and, beyond them, space for the point, so
        // the moves below go towards the front and never overwrite digits still to be copied.
        char* digits = begin + decimals + 2;
        char* end = std::to_chars(digits, buffer.end(), units).ptr;
        // Ensures at least one integer digit. For 0.05f with two decimals the units are 5, padded
        // to "005" and then split into "0" and "05".
        while (end - digits <= decimals)
            *--digits = '0';
        char* point = end - decimals;
        char* out = std::copy(digits, point, begin);
        dot = static_cast<std::size_t>(out - begin);
        if (decimals > 0)
        {
            *out++ = '.';
            out = std::copy(point, end, out);
        }
        text = std::string_view(begin, static_cast<std::size_t>(out - begin));
        return true;
    }

    // `text` refers to this buffer, possibly to storage inside the object, so a copied FixedText
    // would still view the original's characters.
    TextBuffer buffer;
    std::string_view text;
    std::size_t dot = 0;
};

// Custom patterns: '0' (digit or zero), '#' (digit if significant), '.' (the first one is the decimal point),
// ',' (between digit placeholders: group thousands; right before the decimal point or the end of the
// integer placeholders: divide by 1000), '%' (multiply by 100), "'text'" / "\"text\"" / "\\c" literals, and
// up to three sections "positive;negative;zero". Every other character is copied.
class CustomPattern
{
public:
    // The sections are views into `pattern`, whose characters must outlive this object.
    explicit CustomPattern(std::string_view pattern) { Split(pattern); }

    // Takes the number by value because it is scaled and rounded on the way. The section is chosen
    // first, from the unrounded value, and an empty second or third section falls back to the
    // first.
    void Append(std::string& out, Decimal number) const
    {
        int section = 0;
        if (number.digits.empty() && sectionCount_ >= 3 && !sections_[2].empty())
            section = 2;
        else if (number.negative && sectionCount_ >= 2 && !sections_[1].empty())
            section = 1;
        std::string_view pattern = sections_[static_cast<std::size_t>(section)];
        Layout layout = Scan(pattern);

        // Multiplying or dividing by powers of ten only moves the point. 1234567 with "0,," goes
        // from scale 7 to scale 1 and prints 1. Zero is left out so that its scale stays 0.
        if (!number.digits.empty())
            number.scale += 2 * layout.percent - 3 * layout.scaleCommas;
        // The digits to keep are the integer digits plus the fraction placeholders: 3.14159 with
        // "0.00" has scale 1 and keeps three. This must follow the scaling above, which moves the
        // rounding position.
        RoundDigits(number, number.scale + layout.fractionPlaces);

        std::string integerDigits;
        if (number.scale > 0)
        {
            // Trailing zeros are not stored in Decimal, so they are put back up to the point.
            integerDigits = number.digits.substr(0, static_cast<std::size_t>(number.scale));
            integerDigits.append(static_cast<std::size_t>(number.scale) - integerDigits.size(), '0');
        }
        // Every placeholder from the first '0' rightwards demands a digit: "#,##0" has four with
        // the first zero at index 3, so at least one digit is written.
        const int minimumInteger = layout.integerPlaces - layout.firstZero;
        if (static_cast<int>(integerDigits.size()) < minimumInteger)
            integerDigits.insert(0, static_cast<std::size_t>(minimumInteger) - integerDigits.size(), '0');

        std::string fraction;
        for (int j = 0; j < layout.fractionPlaces; ++j)
        {
            // An index below zero is a zero between the point and the first digit. For 0.05 the
            // scale is -1, so the first place gives '0' and the second gives '5'.
            int index = number.scale + j;
            fraction += index >= 0 && index < static_cast<int>(number.digits.size())
                            ? number.digits[static_cast<std::size_t>(index)]
                            : '0';
        }
        // Drops zeros that only '#' asked for: 1.5 with "0.0#" builds "50" and keeps "5", while 2
        // keeps one '0'.
        while (static_cast<int>(fraction.size()) > layout.lastFractionZero && fraction.back() == '0')
            fraction.pop_back();

        // A negative section is expected to show the sign in its own text, so the minus is added
        // only under the first one, and not when rounding left zero.
        if (number.negative && section == 0 && !number.digits.empty())
            out += '-';
        Emit(out, pattern, layout, integerDigits, fraction);
    }

private:
    struct Layout
    {
        int integerPlaces = 0;
        int firstZero = 0; // index of the first '0' among the integer placeholders
        int fractionPlaces = 0;
        int lastFractionZero = 0; // fraction digits that are always written
        bool grouping = false;
        int scaleCommas = 0;
        int percent = 0;
    };

    // Calls `visit(c)` for each pattern character outside quotes, `literal(text)` for quoted text.
    template <class Visit, class Literal> static void Walk(std::string_view pattern, Visit visit, Literal literal)
    {
        for (std::size_t i = 0; i < pattern.size(); ++i)
        {
            char c = pattern[i];
            if (c == '\'' || c == '"')
            {
                std::size_t close = pattern.find(c, i + 1);
                // A quote without its partner makes the rest of the pattern literal.
                if (close == std::string_view::npos)
                    close = pattern.size();
                literal(pattern.substr(i + 1, close - i - 1));
                i = close;
            }
            else if (c == '\\')
            {
                // A backslash at the very end has nothing to escape and is dropped.
                if (i + 1 < pattern.size())
                    literal(pattern.substr(++i, 1));
            }
            else
            {
                visit(c);
            }
        }
    }

    // Cuts at semicolons outside quotes and escapes. It stops after two cuts, so any later
    // semicolon belongs to the third section. sectionCount_ is at least 1 afterwards, even for an
    // empty pattern.
    void Split(std::string_view pattern)
    {
        std::size_t start = 0;
        std::size_t i = 0;
        while (i < pattern.size() && sectionCount_ < 2)
        {
            char c = pattern[i];
            if (c == '\'' || c == '"')
            {
                std::size_t close = pattern.find(c, i + 1);
                i = close == std::string_view::npos ? pattern.size() : close + 1;
                continue;
            }
            if (c == '\\')
            {
                i += 2;
                continue;
            }
            if (c == ';')
            {
                sections_[static_cast<std::size_t>(sectionCount_++)] = pattern.substr(start, i - start);
                start = i + 1;
            }
            ++i;
        }
        sections_[static_cast<std::size_t>(sectionCount_++)] = pattern.substr(std::min(start, pattern.size()));
    }

    // Measures the section before anything is written, because rounding and digit alignment need
    // the placeholder counts. Emit walks the same text again and must classify characters in the
    // same way.
    static Layout Scan(std::string_view pattern)
    {
        Layout layout;
        bool decimalSeen = false;
        // What a comma means depends on what follows: another integer placeholder makes it
        // grouping, the point or the end of the section makes it a division by 1000.
        int pendingCommas = 0;
        int firstZero = -1;
        Walk(
            pattern,
            [&](char c)
            {
                if (c == '0' || c == '#')
                {
                    if (!decimalSeen)
                    {
                        if (pendingCommas > 0)
                            layout.grouping = true;
                        pendingCommas = 0;
                        if (c == '0' && firstZero < 0)
                            firstZero = layout.integerPlaces;
                        ++layout.integerPlaces;
                    }
                    else
                    {
                        ++layout.fractionPlaces;
                        if (c == '0')
                            layout.lastFractionZero = layout.fractionPlaces;
                    }
                }
                else if (c == '.' && !decimalSeen)
                {
                    decimalSeen = true;
                    layout.scaleCommas += pendingCommas;
                    pendingCommas = 0;
                }
                else if (c == ',' && !decimalSeen && layout.integerPlaces > 0)
                {
                    // Commas ahead of the first integer placeholder do not reach this branch and
                    // have no effect.
                    ++pendingCommas;
                }
                else if (c == '%')
                {
                    ++layout.percent;
                }
            },
            [](std::string_view) {});
        if (!decimalSeen)
            layout.scaleCommas += pendingCommas;
        // Without any '0' the minimum integer length becomes zero, which is why zero under "#"
        // prints no digit.
        layout.firstZero = firstZero < 0 ? layout.integerPlaces : firstZero;
        return layout;
    }

    static void Emit(std::string& out, std::string_view pattern, const Layout& layout, const std::string& integerDigits,
                     const std::string& fraction)
    {
        const int size = static_cast<int>(integerDigits.size());
        // Groups are counted from the right of the real digits, not from the commas in the
        // pattern, so literals between placeholders do not shift them.
        auto appendDigit = [&](int index)
        {
            out += integerDigits[static_cast<std::size_t>(index)];
            int fromRight = size - 1 - index;
            if (layout.grouping && fromRight > 0 && fromRight % 3 == 0)
                out += ',';
        };
        int integerIndex = 0;
        int fractionIndex = 0;
        bool decimalDone = false;
        Walk(
            pattern,
            [&](char c)
            {
                if (c == '0' || c == '#')
                {
                    if (decimalDone)
                    {
                        if (fractionIndex < static_cast<int>(fraction.size()))
                            out += fraction[static_cast<std::size_t>(fractionIndex)];
                        ++fractionIndex;
                        return;
                    }
                    // The first placeholder also takes the digits that have no placeholder of
                    // their own: 12345 with "0" writes four digits here and the last one below.
                    if (integerIndex == 0)
                        for (int k = 0; k < size - layout.integerPlaces; ++k)
                            appendDigit(k);
                    // Digits align with placeholders from the right, so "000-0000" turns 5551234
                    // into "555-1234". A placeholder beyond the number's length writes nothing.
                    int fromRight = layout.integerPlaces - 1 - integerIndex;
                    if (fromRight < size)
                        appendDigit(size - 1 - fromRight);
                    ++integerIndex;
                }
                else if (c == '.')
                {
                    if (decimalDone)
                        return;
                    decimalDone = true;
                    // A pattern such as ".00" has no integer placeholder to carry the digits, so
                    // they are written just before the point: 12.5 gives "12.50".
                    if (layout.integerPlaces == 0)
                        for (int k = 0; k < size; ++k)
                            appendDigit(k);
                    // With all optional decimals gone the point goes too: 3 with "0.##" prints
                    // "3".
                    if (!fraction.empty())
                        out += '.';
                }
                else if (c != ',')
                {
                    // Includes '%', which appears in the output as well as having scaled the
                    // number. Unquoted commas are never copied.
                    out += c;
                }
            },
            [&](std::string_view text) { out += text; });
    }

    std::array<std::string_view, 3> sections_{};
    int sectionCount_ = 0;
};

template <class F> void AppendFloating(std::string& out, F value, std::string_view specifier)
{
    // NaN and infinity must leave before any digit conversion, as their text has no exponent to
    // parse. Their specifier is therefore not checked.
    if (std::isnan(value))
    {
        out += "NaN";
        return;
    }
    if (std::isinf(value))
    {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    // Decimal digits that the type holds reliably; the general and custom forms round to this many
    // by default.
    constexpr int defaultDigits = std::is_same_v<F, float> ? 7 : 15;
    const Specifier s = ParseSpecifier(specifier);
    if (s.custom)
    {
        CustomPattern(specifier).Append(out, FromFloating(value, defaultDigits));
        return;
    }
    const bool negative = std::signbit(value);
    switch (s.letter)
    {
    case 0:
    case 'G':
    {
        // Tests for above zero, so "G0" behaves like plain "G".
        const int precision = s.precision > 0 ? s.precision : defaultDigits;
        AppendGeneral(out, FromFloating(value, precision), precision, s.lower);
        return;
    }
    case 'R':
    {
        Decimal number = FromFloating(value, 0);
        // Raising the limit to the digit count keeps longer shortest forms plain: 16777216f needs
        // eight digits, more than the default seven, and still prints without an exponent.
        AppendGeneral(out, number, std::max(static_cast<int>(number.digits.size()), defaultDigits), s.lower);
        return;
    }
    case 'F':
    case 'N':
    {
        // Only 'F' can take this path, as 'N' needs thousands separators. When it declines,
        // nothing has been written and the general path below starts afresh.
        if constexpr (std::is_same_v<F, float>)
            if (s.letter == 'F' && AppendFixedFloat(out, value, s.precision >= 0 ? s.precision : 2))
                return;
        const FixedText fixed(value, s.precision >= 0 ? s.precision : 2);
        AppendFixedParts(out, negative, fixed.Integer(), fixed.Fraction(), s.letter == 'N');
        return;
    }
    case 'E':
    {
        const int decimals = s.precision >= 0 ? s.precision : 6;
        // One digit stands before the point, so `decimals` + 1 significant digits are needed.
        // 1234.5 with "E2" keeps 123 and prints "1.23E+003".
        AppendScientific(out, FromFloating(value, decimals + 1), decimals, s.lower);
        return;
    }
    case 'P':
    {
        // Two more decimals of the value are the decimals of the percentage: no binary multiply.
        const int decimals = s.precision >= 0 ? s.precision : 2;
        const FixedText fixed(value, decimals + 2);
        // Moves the first two decimals across the point: 0.1234 with "P2" is fixed as "0.1234",
        // giving integer "012" and fraction "34", then "12.34 %".
        std::string integer = std::string(fixed.Integer()).append(fixed.Fraction().substr(0, 2));
        // Strips leading zeros but always leaves one digit, since for "000" the search finds
        // nothing and the limit is size - 1.
        integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
        AppendFixedParts(out, negative, integer, fixed.Fraction().substr(2), true);
        out += " %";
        return;
    }
    default:
        ThrowBadSpecifier();
    }
}

} // namespace

void FormatArg::AppendInteger(std::string& out, std::string_view specifier) const
{
    const bool negative = kind_ == Kind::Signed && bits_.i < 0;
    // Negated as unsigned, because the most negative 64-bit value has no positive counterpart in
    // the signed type.
    const std::uint64_t magnitude = kind_ == Kind::Unsigned ? bits_.u
                                    : negative              ? 0 - static_cast<std::uint64_t>(bits_.i)
                                                            : static_cast<std::uint64_t>(bits_.i);
    const Specifier s = ParseSpecifier(specifier);
    if (s.custom)
    {
        CustomPattern(specifier).Append(out, FromInteger(negative, magnitude));
        return;
    }
    switch (s.letter)
    {
    case 'G':
        // Only an explicit precision can round an integer: 12345 with "G3" prints "1.23E+04".
        // Otherwise all digits are written by the shared case below.
        if (s.precision > 0)
        {
            Decimal number = FromInteger(negative, magnitude);
            RoundDigits(number, s.precision);
            AppendGeneral(out, number, s.precision, s.lower);
            return;
        }
        [[fallthrough]];
    case 0:
    case 'R':
    case 'D':
    {
        char buffer[24];
        const auto digits =
            static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr - buffer);
        if (negative)
            out += '-';
        // The precision is a minimum digit count that leaves out the sign, so -5 with "D3" prints
        // "-005".
        if (s.letter == 'D' && s.precision > static_cast<int>(digits))
            out.append(static_cast<std::size_t>(s.precision) - digits, '0');
        out.append(buffer, digits);
        return;
    }
    case 'X':
    {
        // A negative value prints its two's complement at its own width.
        std::uint64_t bits = bits_.u;
        // Clears the sign-extended upper bits: -1 held at four bytes prints FFFFFFFF. Eight-byte
        // values skip this because shifting a 64-bit value by 64 is undefined.
        if (kind_ == Kind::Signed && size_ < 8)
            bits &= (std::uint64_t{1} << (8 * size_)) - 1;
        char buffer[17];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
        std::string digits(buffer, result.ptr);
        if (!s.lower)
            std::transform(digits.begin(), digits.end(), digits.begin(), Upper);
        if (s.precision > static_cast<int>(digits.size()))
            out.append(static_cast<std::size_t>(s.precision) - digits.size(), '0');
        out += digits;
        return;
    }
    case 'F':
    case 'N':
    case 'P':
    {
        std::string integer = DecimalText(magnitude);
        // Appending two zeros multiplies by 100 without risk of overflow: 5 prints "500.00 %".
        // Zero is excluded, or it would print "000".
        if (s.letter == 'P' && magnitude != 0)
            integer += "00";
        const std::string fraction(static_cast<std::size_t>(s.precision >= 0 ? s.precision : 2), '0');
        AppendFixedParts(out, negative, integer, fraction, s.letter != 'F');
        if (s.letter == 'P')
            out += " %";
        return;
    }
    case 'E':
    {
        const int decimals = s.precision >= 0 ? s.precision : 6;
        Decimal number = FromInteger(negative, magnitude);
        // Integers round here on their exact digits, halves away from zero, while floating values
        // are rounded during conversion.
        RoundDigits(number, decimals + 1);
        AppendScientific(out, number, decimals, s.lower);
        return;
    }
    default:
        ThrowBadSpecifier();
    }
}

void FormatArg::AppendEnum(std::string& out, std::string_view specifier) const
{
    const Specifier s = ParseSpecifier(specifier);
    // Enumerations take standard specifiers only, so a pattern such as "0.0" is an error here
    // rather than a custom format.
    if (s.custom)
        ThrowBadSpecifier();
    switch (s.letter)
    {
    case 0:
    case 'G':
    case 'F':
        if (const std::string* name = static_cast<const EnumInfo*>(pointer_)->NameOf(bits_.i))
            out += *name;
        else
            out += std::to_string(bits_.i);
        return;
    case 'D':
        // Passes the whole specifier on, so a minimum digit count such as "D3" still applies.
        FormatArg(bits_.i, size_).AppendInteger(out, specifier);
        return;
    case 'X':
        // Enumerations print every hex digit of their width.
        {
            // Built in place: GCC 12 warns (-Wrestrict) about operator+ on two temporaries here.
            std::string hex(1, specifier[0]);
            // Two digits per byte, replacing any precision the caller gave, while the copied first
            // character keeps the letter case. A four-byte enumeration always prints eight digits.
            hex += std::to_string(2 * size_);
            FormatArg(bits_.i, size_).AppendInteger(out, hex);
            return;
        }
    default:
        ThrowBadSpecifier();
    }
}

void FormatArg::AppendTo(std::string& out, std::string_view specifier) const
{
    // Bool, char, text, object and custom arguments ignore the specifier completely, so even a
    // malformed one raises no error for them.
    switch (kind_)
    {
    case Kind::Bool:
        out += bits_.u ? "True" : "False";
        return;
    case Kind::Char:
        out += static_cast<char>(bits_.u);
        return;
    case Kind::Signed:
    case Kind::Unsigned:
        AppendInteger(out, specifier);
        return;
    case Kind::Float:
        AppendFloating(out, bits_.f, specifier);
        return;
    case Kind::Double:
        AppendFloating(out, bits_.d, specifier);
        return;
    case Kind::Text:
        // The length is stored in bits_, so the text needs no terminator and may contain zero
        // bytes.
        out.append(static_cast<const char*>(pointer_), static_cast<std::size_t>(bits_.u));
        return;
    case Kind::Enum:
        AppendEnum(out, specifier);
        return;
    case Kind::Object:
    {
        auto* object = static_cast<const Object*>(pointer_);
        // A null object writes nothing, in contrast to a destroyed one, which writes "null". Field
        // padding in RunFormat applies to both.
        if (object == nullptr)
            return;
        out += object->IsDestroyed() ? std::string("null") : object->ToString();
        return;
    }
    case Kind::Custom:
        out += print_(pointer_);
        return;
    }
}

std::string FormatArg::ToText(std::string_view specifier) const
{
    std::string out;
    AppendTo(out, specifier);
    return out;
}

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args)
{
    std::string out;
    AppendComposite(out, format, args);
    return out;
}

namespace
{

// A composite format taken apart once: literal runs and items, as offsets into its text. A format
// with a fault keeps the pieces before it and `faulty`: running it writes those, then throws, as
// reading it from left to right would.
struct ParsedFormat
{
    struct Piece
    {
        std::uint32_t start; // of the literal run, or of the specifier
        std::uint32_t size;  // likewise
        std::uint32_t index; // of the argument; NoArgument for a literal run
        std::int32_t width;  // negative: left-aligned
    };
    static constexpr std::uint32_t NoArgument = 0xFFFFFFFF;

    std::vector<Piece> pieces;
    bool faulty = false;
};

// Records offsets only, without copying text. "{0,-8:F2}" becomes one item with index 0, width -8
// and a specifier of size 2 at offset 6. Argument indexes are not compared with an argument count
// here, as none is known yet.
void ParseFormat(std::string_view format, ParsedFormat& parsed)
{
    parsed.pieces.clear();
    parsed.faulty = false;
    const std::size_t n = format.size();
    std::size_t i = 0;
    const auto literal = [&](std::size_t start, std::size_t size)
    {
        parsed.pieces.push_back(
            {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(size), ParsedFormat::NoArgument, 0});
    };
    const auto fault = [&] { parsed.faulty = true; };
    auto skipSpaces = [&]
    {
        while (i < n && format[i] == ' ')
            ++i;
    };
    while (i < n)
    {
        const char c = format[i];
        if (c != '{' && c != '}')
        {
            const std::size_t next = FindBrace(format, i);
            literal(i, next - i);
            i = next;
            continue;
        }
        if (i + 1 < n && format[i + 1] == c)
        {
            // A doubled brace becomes a one-character literal that points at the first of the
            // pair.
            literal(i, 1);
            i += 2;
            continue;
        }
        if (c == '}')
            return fault();

        ++i;
        // The index must follow the brace directly. Spaces are accepted only after it and around
        // the width.
        if (i >= n || !IsDigit(format[i]))
            return fault();
        std::size_t index = 0;
        while (i < n && IsDigit(format[i]))
        {
            index = index * 10 + static_cast<std::size_t>(format[i++] - '0');
            if (index >= IndexLimit)
                return fault();
        }
        skipSpaces();

        int width = 0;
        bool leftAlign = false;
        if (i < n && format[i] == ',')
        {
            ++i;
            skipSpaces();
            if (i < n && format[i] == '-')
            {
                leftAlign = true;
                ++i;
            }
            if (i >= n || !IsDigit(format[i]))
                return fault();
            while (i < n && IsDigit(format[i]))
            {
                width = width * 10 + (format[i++] - '0');
                if (width >= WidthLimit)
                    return fault();
            }
            skipSpaces();
        }

        std::size_t specifierStart = i;
        std::size_t specifierSize = 0;
        if (i < n && format[i] == ':')
        {
            // The specifier ends at the first closing brace, so it cannot contain braces, not even
            // doubled ones.
            const std::size_t close = FindBrace(format, ++i);
            if (close == n || format[close] == '{')
                return fault();
            specifierStart = i;
            specifierSize = close - i;
            i = close;
        }
        if (i >= n || format[i] != '}')
            return fault();
        ++i;
        parsed.pieces.push_back({static_cast<std::uint32_t>(specifierStart), static_cast<std::uint32_t>(specifierSize),
                                 static_cast<std::uint32_t>(index), leftAlign ? -width : width});
    }
}

void RunFormat(std::string& out, std::string_view format, const ParsedFormat& parsed, std::span<const FormatArg> args)
{
    // Only an estimate to limit reallocations: the literal text plus eight bytes per argument.
    out.reserve(out.size() + format.size() + 8 * args.size());
    for (const ParsedFormat::Piece& piece : parsed.pieces)
    {
        if (piece.index == ParsedFormat::NoArgument)
        {
            out.append(format.data() + piece.start, piece.size);
            continue;
        }
        // Checked when the piece is reached, so text from earlier pieces is already in `out` when
        // this throws.
        if (piece.index >= args.size())
            throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of "
                                  "the argument list.");
        // Marks where this item begins, so that counting and padding leave earlier output alone.
        const std::size_t start = out.size();
        args[piece.index].AppendTo(out, format.substr(piece.start, piece.size));
        if (piece.width == 0)
            continue;
        // The width counts code points, not bytes: continuation bytes do not add to it.
        const int width = piece.width < 0 ? -piece.width : piece.width;
        // In UTF-8 continuation bytes have the form 10xxxxxx and are skipped: a two-byte letter
        // counts once.
        const auto written = static_cast<int>(
            std::count_if(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                          [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
        if (written < width)
        {
            // A width is a minimum: longer text is never cut. Right alignment inserts the spaces
            // at `start`, in front of the item just written.
            const std::size_t padding = static_cast<std::size_t>(width - written);
            if (piece.width < 0)
                out.append(padding, ' ');
            else
                out.insert(start, padding, ' ');
        }
    }
    // Comes last so that the pieces ahead of the fault are written first. A missing argument among
    // them is reported instead of the bad format.
    if (parsed.faulty)
        ThrowBadFormat();
}

// The formats met last, each under a slot chosen by the address of its characters: messages come
// from a few literals, so a format is nearly always found where it was left. A slot is trusted only
// when it holds the same characters, so a buffer reused for another text simply parses again.
class FormatCache
{
public:
    const ParsedFormat& Find(std::string_view format)
    {
        // Dropping the low three bits puts addresses within the same eight bytes into one slot.
        Slot& slot = slots_[(reinterpret_cast<std::uintptr_t>(format.data()) >> 3) % SlotCount];
        if (slot.address != format.data() || slot.text != format)
        {
            slot.address = format.data();
            slot.text.assign(format);
            ParseFormat(format, slot.parsed);
        }
        return slot.parsed;
    }

    // Longer formats are parsed on each use rather than kept.
    static constexpr std::size_t LongestKept = 512;

private:
    static constexpr std::size_t SlotCount = 64;
    struct Slot
    {
        const char* address = nullptr;
        std::string text;
        ParsedFormat parsed;
    };
    std::array<Slot, SlotCount> slots_;
};

} // namespace

void AppendComposite(std::string& out, std::string_view format, std::span<const FormatArg> args)
{
    // Long formats use a local parse that is freed on return, so the cache does not hold on to
    // large texts.
    if (format.size() > FormatCache::LongestKept || format.size() >= ParsedFormat::NoArgument)
    {
        ParsedFormat parsed;
        ParseFormat(format, parsed);
        RunFormat(out, format, parsed, args);
        return;
    }
    // One cache per thread: formatting needs no lock.
    static thread_local FormatCache cache;
    RunFormat(out, format, cache.Find(format), args);
}

std::string FormatFloat(float value)
{
    // The empty specifier selects the general form with seven significant digits, so the text may
    // not read back as the same float; "R" does that.
    return FormatArg(value).ToText({});
}

std::string FormatDouble(double value)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints "0.3".
    return FormatArg(value).ToText({});
}

} // namespace Engine
