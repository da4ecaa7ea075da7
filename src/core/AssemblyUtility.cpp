/*
 * Answers queries about registered types by filtering the type registry, either by namespace
 * prefix or by base class.
 */
#include "core/AssemblyUtility.h"

namespace Tarn::Core
{

std::vector<const Engine::TypeInfo*> AssemblyUtility::GetTypes(std::string_view module)
{
    const auto& all = Engine::TypeRegistry::Instance().AllTypes();
    if (module.empty())
        return all;
    std::vector<const Engine::TypeInfo*> result;
    for (const Engine::TypeInfo* type : all)
    {
        const std::string_view name = type->FullName();
        // For "Tarn.Core" the character at index 9 must be '.'. The size test comes first and
        // keeps that index inside the name.
        if (name.size() > module.size() && name.starts_with(module) && name[module.size()] == '.')
            result.push_back(type);
    }
    return result;
}

TypeSet AssemblyUtility::GetDerivedTypes(const Engine::TypeInfo& baseClass)
{
    TypeSet set;
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::Instance().DerivedTypes(baseClass))
        set.Add(type->Name(), type);
    return set;
}

} // namespace Tarn::Core
