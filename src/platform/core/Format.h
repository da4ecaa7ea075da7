#pragma once
// Composite formatting of message texts: "{0}", "{1,-8}", "{0:X8}", "{0:0.000}", with "{{" and "}}" for
// literal braces. Output never depends on a locale: the decimal point is ".", the group separator ",".
//
//   Engine::Format("[{0}] {1:F2} of {2}", name, 0.5f, count)   ->  "[Intro] 0.50 of 3"
//
// Format items are {index[,alignment][:specifier]}. A positive alignment pads on the left (right-aligns),
// a negative one pads on the right; the width counts UTF-8 code points. The specifier applies to numbers
// and enumerations and is ignored for other arguments (texts, booleans, objects). docs/ENGINE.md has the
// table of specifiers.

#include "platform/core/Enum.h"
#include "platform/core/Object.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine
{

// Value types that print through ToString(); engine objects have their own constructor.
template <class T>
concept PrintableValue = !std::is_base_of_v<Object, T> && requires(const T& value)
{
    std::string(value.ToString());
};

// What a pointer argument may point to without being printed as an object or a text: nothing.
template <class T>
concept UnprintablePointee = !std::is_base_of_v<Object, T> && !std::is_same_v<std::remove_cv_t<T>, char>;

/// One argument of a composite format. It keeps numbers by value and everything else by pointer, so it
/// must not outlive the call it was made for (Format builds them for you).
class FormatArg
{
public:
    FormatArg(bool value) noexcept : kind_(Kind::Bool) { bits_.u = value ? 1 : 0; }
    FormatArg(char value) noexcept : kind_(Kind::Char) { bits_.u = static_cast<unsigned char>(value); }
    FormatArg(signed char value) noexcept : FormatArg(static_cast<std::int64_t>(value), 1) {}
    FormatArg(short value) noexcept : FormatArg(static_cast<std::int64_t>(value), sizeof(short)) {}
    FormatArg(int value) noexcept : FormatArg(static_cast<std::int64_t>(value), sizeof(int)) {}
    FormatArg(long value) noexcept : FormatArg(static_cast<std::int64_t>(value), sizeof(long)) {}
    FormatArg(long long value) noexcept : FormatArg(static_cast<std::int64_t>(value), sizeof(long long)) {}
    FormatArg(unsigned char value) noexcept : FormatArg(static_cast<std::uint64_t>(value), 1) {}
    FormatArg(unsigned short value) noexcept : FormatArg(static_cast<std::uint64_t>(value), sizeof(short)) {}
    FormatArg(unsigned int value) noexcept : FormatArg(static_cast<std::uint64_t>(value), sizeof(int)) {}
    FormatArg(unsigned long value) noexcept : FormatArg(static_cast<std::uint64_t>(value), sizeof(long)) {}
    FormatArg(unsigned long long value) noexcept : FormatArg(static_cast<std::uint64_t>(value), sizeof(long long)) {}
    FormatArg(float value) noexcept : kind_(Kind::Float) { bits_.f = value; }
    FormatArg(double value) noexcept : kind_(Kind::Double) { bits_.d = value; }
    FormatArg(const char* text) noexcept : FormatArg(std::string_view(text ? text : "")) {}
    FormatArg(std::string_view text) noexcept : kind_(Kind::Text), pointer_(text.data()) { bits_.u = text.size(); }
    FormatArg(const std::string& text) noexcept : FormatArg(std::string_view(text)) {}
    /// Prints as "", like an absent object.
    FormatArg(std::nullptr_t) noexcept : FormatArg(std::string_view()) {}

    /// The member name, or the number when the value names no member ("D" prints the number, "X" hex).
    template <RegisteredEnum E>
    FormatArg(E value) noexcept : kind_(Kind::Enum), size_(sizeof(E)), pointer_(&EnumOf<E>())
    {
        bits_.i = static_cast<std::int64_t>(value);
    }

    /// ToString() of the object; nullptr prints "", a destroyed object "null".
    FormatArg(const Object* object) noexcept : kind_(Kind::Object), pointer_(object) {}
    FormatArg(const Object& object) noexcept : FormatArg(&object) {}

    /// An unset handle prints "", a handle whose object is gone "null", otherwise the object's ToString().
    template <class T> FormatArg(const Ref<T>& ref) noexcept : FormatArg(std::string_view(ref.IsSet() ? "null" : ""))
    {
        if (const T* target = ref.GetIfPresent())
        {
            kind_ = Kind::Object;
            if constexpr (std::is_base_of_v<Object, T>)
                pointer_ = static_cast<const Object*>(target);
            else
                pointer_ = dynamic_cast<const Object*>(target);
        }
    }

    /// Value types (vectors, colours, ...) print through their ToString().
    template <PrintableValue T>
    FormatArg(const T& value) noexcept
        : kind_(Kind::Custom), pointer_(&value),
          print_([](const void* p) { return std::string(static_cast<const T*>(p)->ToString()); })
    {
    }

    /// Pointers to anything but an engine object or a text are a mistake, not something to print.
    template <UnprintablePointee T> FormatArg(const T*) = delete;

    /// The argument's text under a format specifier ("" for none); throws FormatException for a
    /// specifier that does not apply to a number or enumeration.
    std::string ToText(std::string_view specifier) const;
    /// Appends the same text to `out`.
    void AppendTo(std::string& out, std::string_view specifier) const;

private:
    enum class Kind : std::uint8_t
    {
        Bool,
        Char,
        Signed,
        Unsigned,
        Float,
        Double,
        Text,
        Enum,
        Object,
        Custom,
    };

    FormatArg(std::int64_t value, std::size_t size) noexcept
        : kind_(Kind::Signed), size_(static_cast<std::uint8_t>(size))
    {
        bits_.i = value;
    }
    FormatArg(std::uint64_t value, std::size_t size) noexcept
        : kind_(Kind::Unsigned), size_(static_cast<std::uint8_t>(size))
    {
        bits_.u = value;
    }

    void AppendInteger(std::string& out, std::string_view specifier) const;
    void AppendEnum(std::string& out, std::string_view specifier) const;

    Kind kind_ = Kind::Text;
    std::uint8_t size_ = 0; // width in bytes of integers and enumerations, for "X" of negative values
    union
    {
        std::int64_t i;
        std::uint64_t u;
        float f;
        double d;
    } bits_{};                      // the number; the length of a text
    const void* pointer_ = nullptr; // text characters, EnumInfo, Object or value type
    std::string (*print_)(const void*) = nullptr;
};

/// Formats `format` with `args`. Throws FormatException for an index past the arguments, an unclosed
/// or stray brace, a non-digit index, or a specifier that does not suit its argument.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);
/// The same, appended to `out` (which keeps what was appended before the error when one is thrown).
void AppendComposite(std::string& out, std::string_view format, std::span<const FormatArg> args);

template <class... A> std::string Format(std::string_view format, const A&... args)
{
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return FormatComposite(format, list);
}

/// The general form with up to 7 significant digits: 0.1f -> "0.1", 1e7f -> "1E+07", 1.5e-5f -> "1.5E-05",
/// NaN -> "NaN", infinities -> "Infinity" / "-Infinity", -0.0f -> "-0".
std::string FormatFloat(float value);
/// The same with up to 15 significant digits.
std::string FormatDouble(double value);

} // namespace Engine
