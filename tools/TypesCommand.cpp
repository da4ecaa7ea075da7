/*
 * Lists registered types with their fields, defaults and methods in one of three formats. RunTypes
 * fills the type registry, then Collect filters it by pattern, reads the defaults from a temporary
 * instance of each type that can be created, and sorts the result by name. The printers work from
 * those entries and fetch the base and the methods from the type itself. The exit code depends on
 * whether anything matched, not on the format.
 */
#include "TypesCommand.h"

#include "PlayCommand.h"

#include "entities/EntityTypes.h"
#include "platform/core/TypeInfo.h"
#include "platform/serialization/Serialization.h"
#include "platform/world/World.h"
#include "story/nodes/StoryNodeTypes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

namespace Corvale::Tools
{

namespace
{
struct FieldEntry
{
    std::string name;
    std::string kind;
    Engine::Json defaultValue; // null when the type makes no instance to read it from
};

// `type` points at the registry's own description and is not owned; the field texts and defaults
// are held here, so they outlast the instance they were read from.
struct TypeEntry
{
    const Engine::TypeInfo* type;
    std::vector<FieldEntry> fields;
};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, so each character goes through
    // unsigned char first.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// `*` any run of characters, `?` one character; both ignoring case.
bool Glob(std::string_view pattern, std::string_view text)
{
    if (pattern.empty())
        return text.empty();
    // A star either ends here or swallows one more character and stays in the pattern. For "s*e"
    // against "scene", the star tries "e" on "cene", "ene" and "ne" in vain, then succeeds on the
    // last "e". The whole text has to match, and the comparison is exact, so callers lower both
    // sides beforehand.
    if (pattern.front() == '*')
        return Glob(pattern.substr(1), text) || (!text.empty() && Glob(pattern, text.substr(1)));
    return !text.empty() && (pattern.front() == '?' || pattern.front() == text.front()) &&
           Glob(pattern.substr(1), text.substr(1));
}

bool Matches(const std::string& pattern, const std::string& fullName)
{
    const std::string lowerPattern = Lower(pattern);
    const std::string lowerName = Lower(fullName);
    if (lowerPattern.find_first_of("*?") != std::string::npos)
        return Glob(lowerPattern, lowerName);
    // Without wildcards the pattern may sit anywhere in the name, and an empty pattern is found in
    // every name, so it keeps all types. With wildcards the pattern must cover the full name:
    // "node" finds "a.nodes", but "node*" does not.
    return lowerName.find(lowerPattern) != std::string::npos;
}

const char* ArgumentName(Engine::ArgumentKind kind)
{
    switch (kind)
    {
    case Engine::ArgumentKind::None:
        return "";
    case Engine::ArgumentKind::Bool:
        return "bool";
    case Engine::ArgumentKind::Int:
        return "integer";
    case Engine::ArgumentKind::Float:
        return "number";
    case Engine::ArgumentKind::String:
        return "text";
    case Engine::ArgumentKind::Object:
        return "reference";
    }
    // Reached only by a value outside the listed kinds.
    return "";
}

// Builds one entry per matching type. The instance lives for a single turn of the loop, and its
// values are written to JSON before it goes. Types that cannot be created still list their fields,
// with null as the default.
std::vector<TypeEntry> Collect(const std::string& pattern)
{
    std::vector<TypeEntry> entries;
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::Instance().AllTypes())
    {
        if (!Matches(pattern, type->FullName()))
            continue;
        TypeEntry entry{type, {}};
        // A fresh instance shows the defaults; abstract types and interfaces have none.
        std::unique_ptr<Engine::Object> instance;
        if (type->CanCreate() && !type->IsAbstract())
            instance = type->Create();
        Engine::WriteContext context(nullptr);
        for (const Engine::FieldInfo* field : type->AllFields())
            entry.fields.push_back({field->Name, field->Kind != nullptr ? field->Kind() : std::string(),
                                    instance ? field->Write(*instance, context) : Engine::Json(nullptr)});
        entries.push_back(std::move(entry));
    }
    // Sorting by full name keeps the output independent of the order in which the registry lists
    // its types.
    std::sort(entries.begin(), entries.end(),
              [](const TypeEntry& a, const TypeEntry& b) { return a.type->FullName() < b.type->FullName(); });
    return entries;
}

// An empty string means no base; the text and Markdown printers test for it, while JSON carries it
// as "".
std::string BaseOf(const Engine::TypeInfo& type)
{
    return type.Base() != nullptr ? type.Base()->FullName() : std::string();
}

// A method without an argument gives "Name()", one with an Int argument "Name(integer)".
std::string Signature(const Engine::MethodInfo& method)
{
    return method.Name + "(" + ArgumentName(method.Argument) + ")";
}

// Methods come root type first. The walk goes from the type up to its root, and inserting at the
// front turns that round: for C derived from B derived from A, the chain is A, B, C. A name found
// at two levels is listed twice, since nothing merges them.
std::vector<const Engine::MethodInfo*> AllMethods(const Engine::TypeInfo& type)
{
    std::vector<const Engine::MethodInfo*> methods;
    std::vector<const Engine::TypeInfo*> chain;
    for (const Engine::TypeInfo* at = &type; at != nullptr; at = at->Base())
        chain.insert(chain.begin(), at);
    for (const Engine::TypeInfo* at : chain)
        for (const Engine::MethodInfo& method : at->Methods())
            methods.push_back(&method);
    return methods;
}

void PrintText(const std::vector<TypeEntry>& entries)
{
    for (const TypeEntry& entry : entries)
    {
        const std::string base = BaseOf(*entry.type);
        std::printf("%s%s%s\n", entry.type->FullName().c_str(), base.empty() ? "" : " : ", base.c_str());
        // dump() gives the value as JSON, so text defaults appear in quotes and a missing default
        // as null.
        for (const FieldEntry& field : entry.fields)
            std::printf("  %s: %s = %s\n", field.name.c_str(), field.kind.c_str(), field.defaultValue.dump().c_str());
        for (const Engine::MethodInfo* method : AllMethods(*entry.type))
            std::printf("  %s\n", Signature(*method).c_str());
    }
}

void PrintJson(const std::vector<TypeEntry>& entries)
{
    Engine::Json types = Engine::Json::array();
    for (const TypeEntry& entry : entries)
    {
        // Made an array explicitly, because a default JSON value is null and a type without fields
        // would then show null instead of [].
        Engine::Json fields = Engine::Json::array();
        for (const FieldEntry& field : entry.fields)
            fields.push_back({{"name", field.name}, {"kind", field.kind}, {"default", field.defaultValue}});
        Engine::Json methods = Engine::Json::array();
        for (const Engine::MethodInfo* method : AllMethods(*entry.type))
            methods.push_back({{"name", method->Name}, {"argument", ArgumentName(method->Argument)}});
        types.push_back({{"name", entry.type->FullName()},
                         {"base", BaseOf(*entry.type)},
                         {"abstract", entry.type->IsAbstract() || entry.type->IsInterface()},
                         {"fields", fields},
                         {"methods", methods}});
    }
    std::printf("%s\n", types.dump(2).c_str());
}

// Markdown keeps '|' in a table cell only when escaped.
std::string Cell(std::string text)
{
    // The search resumes two characters on, past the backslash and the pipe just written. In "a|b"
    // the pipe at 1 becomes "\|" and the next search starts at 3; starting at 2 would find the
    // same pipe again without end.
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2))
        text.replace(at, 1, "\\|");
    return text;
}

void PrintMarkdown(const std::vector<TypeEntry>& entries)
{
    std::printf("# Type reference\n\n"
                "Every type the `corvale` program knows, as authored data names it (`\"type\"`), with its base\n"
                "type, its authored fields (kind and default value) and the methods that hook listeners may call.\n"
                "Generated by `corvale types --markdown > docs/TYPES.md`; a test fails when this file is out of\n"
                "date. Enumeration fields take a member name or its number.\n");
    for (const TypeEntry& entry : entries)
    {
        const std::string base = BaseOf(*entry.type);
        std::printf("\n## %s\n\n", entry.type->FullName().c_str());
        if (!base.empty())
            std::printf("Base: `%s`.%s\n", base.c_str(),
                        entry.type->IsAbstract() || entry.type->IsInterface() ? " Abstract." : "");
        if (!entry.fields.empty())
        {
            std::printf("\n| Field | Kind | Default |\n|---|---|---|\n");
            // Kind and default go through Cell because either may contain a pipe, which would
            // otherwise split the row into extra columns.
            for (const FieldEntry& field : entry.fields)
                std::printf("| `%s` | %s | `%s` |\n", field.name.c_str(), Cell(field.kind).c_str(),
                            Cell(field.defaultValue.dump()).c_str());
        }
        const auto methods = AllMethods(*entry.type);
        if (!methods.empty())
        {
            std::printf("\nMethods:");
            for (std::size_t i = 0; i < methods.size(); ++i)
                std::printf("%s `%s`", i == 0 ? "" : ",", Signature(*methods[i]).c_str());
            std::printf(".\n");
        }
    }
}
} // namespace

int RunTypes(const std::string& pattern, TypesFormat format)
{
    // Has to run before Collect, which sees only what the registry holds at that moment.
    Tarn::Corvale::Data::RegisterEntityTypes();
    // Some constructors reach the world (handles, the clock); a quiet one serves them.
    const Engine::World world;
    const std::vector<TypeEntry> entries = Collect(pattern);
    switch (format)
    {
    case TypesFormat::Text:
        PrintText(entries);
        break;
    case TypesFormat::Json:
        PrintJson(entries);
        break;
    case TypesFormat::Markdown:
        PrintMarkdown(entries);
        break;
    }
    // Checked after printing, so with no match JSON output is still a valid empty array on stdout,
    // while the message goes to stderr and the exit code tells of the failure.
    if (entries.empty())
    {
        std::fprintf(stderr, "corvale types: no type matches '%s'\n", pattern.c_str());
        return Failure;
    }
    return Success;
}

} // namespace Corvale::Tools
