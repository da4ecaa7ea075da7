#pragma once
// `corvale types [PATTERN]`: the type reference. Every registered type the program knows, by full
// dotted name, with its base type, its authored fields (name, kind, default value) and the methods
// authored hooks may call. PATTERN keeps the types whose full name contains it (ignoring case), or
// matches it when it holds the wildcards * and ?. The output is plain text, JSON for tools, or the
// Markdown of docs/TYPES.md.

#include <string>

namespace Corvale::Tools
{

enum class TypesFormat
{
    Text,
    Json,
    Markdown,
};

int RunTypes(const std::string& pattern, TypesFormat format);

} // namespace Corvale::Tools
