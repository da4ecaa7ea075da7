#pragma once
// Names of enumeration members, for message texts ("Max: Error") and authored data (members may
// be stored by number or by name). Declare an enumeration's names next to it, in its namespace:
//
//   enum class NotifySeverity : std::int32_t { Trace = 0, Debug = 1, Warning = 2, Error = 3 };
//   TARN_ENUM(NotifySeverity, "Tarn.Core.NotifySeverity", Trace, Debug, Warning, Error)
//
// Inside a class use TARN_NESTED_ENUM with the same arguments.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine
{

struct EnumMember
{
    std::string Name;
    std::int64_t Value;
};

class EnumInfo
{
public:
    EnumInfo(std::string fullName, std::string_view memberNames, std::vector<std::int64_t> values);

    const std::string& FullName() const noexcept { return fullName_; }
    const std::string& Name() const noexcept { return name_; }
    const std::vector<EnumMember>& Members() const noexcept { return members_; }

    // The first member with this value; nullptr when none has it.
    const std::string* NameOf(std::int64_t value) const noexcept;
    // The member's value by exact name, or ignoring ASCII case when asked.
    std::optional<std::int64_t> Parse(std::string_view name, bool ignoreCase = false) const noexcept;

private:
    std::string fullName_;
    std::string name_;
    std::vector<EnumMember> members_;
};

template <class E>
concept RegisteredEnum = std::is_enum_v<E> && requires(E value)
{
    {
        TarnEnumInfo(value)
        } -> std::same_as<const EnumInfo&>;
};

template <RegisteredEnum E> const EnumInfo& EnumOf()
{
    return TarnEnumInfo(E{});
}

// The member name, or the number in decimal for a value that names no member.
template <RegisteredEnum E> std::string EnumName(E value)
{
    const auto number = static_cast<std::int64_t>(value);
    const std::string* name = EnumOf<E>().NameOf(number);
    return name ? *name : std::to_string(number);
}

template <class E, class... Members> std::vector<std::int64_t> EnumValues(Members... members)
{
    return {static_cast<std::int64_t>(members)...};
}

} // namespace Engine

#define TARN_DETAIL_ENUM_BODY(Type, FullNameText, ...)                                                                 \
    {                                                                                                                  \
        using enum Type;                                                                                               \
        static const ::Engine::EnumInfo info(FullNameText, #__VA_ARGS__, ::Engine::EnumValues<Type>(__VA_ARGS__));     \
        return info;                                                                                                   \
    }

#define TARN_ENUM(Type, FullNameText, ...)                                                                             \
    inline const ::Engine::EnumInfo& TarnEnumInfo(Type) TARN_DETAIL_ENUM_BODY(Type, FullNameText, __VA_ARGS__)

#define TARN_NESTED_ENUM(Type, FullNameText, ...)                                                                      \
    friend const ::Engine::EnumInfo& TarnEnumInfo(Type) TARN_DETAIL_ENUM_BODY(Type, FullNameText, __VA_ARGS__)
