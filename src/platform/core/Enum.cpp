/*
 * Builds the name table of an enumeration from the text of its member list and a matching list of
 * values, then searches it in either direction. Both searches run in declaration order, so the
 * first match wins when members share a value.
 */
#include "platform/core/Enum.h"

#include <cctype>

namespace Engine
{

namespace
{
std::string_view Trim(std::string_view text)
{
    // The cast is required: std::isspace is undefined for a negative char other than EOF.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

EnumInfo::EnumInfo(std::string fullName, std::string_view memberNames, std::vector<std::int64_t> values)
    : fullName_(std::move(fullName))
{
    // "Tarn.Core.NotifySeverity" gives the short name "NotifySeverity"; a name without a dot is
    // used whole.
    auto dot = fullName_.rfind('.');
    name_ = dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
    std::size_t index = 0;
    // Names and values pair up by position, and the shorter list ends the loop.
    while (!memberNames.empty() && index < values.size())
    {
        auto comma = memberNames.find(',');
        std::string_view member = Trim(memberNames.substr(0, comma));
        // Members may be written with a scope: "Level::Max" is stored as "Max".
        if (auto scope = member.rfind("::"); scope != std::string_view::npos)
            member = member.substr(scope + 2);
        members_.push_back({std::string(member), values[index++]});
        memberNames = comma == std::string_view::npos ? std::string_view{} : memberNames.substr(comma + 1);
    }
}

const std::string* EnumInfo::NameOf(std::int64_t value) const noexcept
{
    for (const EnumMember& member : members_)
        if (member.Value == value)
            return &member.Name;
    return nullptr;
}

std::optional<std::int64_t> EnumInfo::Parse(std::string_view name, bool ignoreCase) const noexcept
{
    for (const EnumMember& member : members_)
        if (ignoreCase ? EqualsIgnoringCase(member.Name, name) : member.Name == name)
            return member.Value;
    return std::nullopt;
}

} // namespace Engine
