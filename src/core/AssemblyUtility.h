#pragma once
// AssemblyUtility: queries over the type registry (Engine::TypeRegistry). The registry's order, which
// is the order the libraries register their types in, is the order every query reports.
//
// There are no loadable modules: a "module" is named by a namespace prefix of full type names
// ("Tarn.Core" selects Tarn.Core.X and Tarn.Core.Sub.Y, not Tarn.CoreExtras.Z); an empty name selects
// every registered type.

#include "platform/core/TypeInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tarn::Core
{

/// Parallel lists of simple type names and types.
struct TypeSet
{
    std::vector<std::string> names;
    std::vector<const Engine::TypeInfo*> types;

    void Add(std::string name, const Engine::TypeInfo* type)
    {
        names.push_back(std::move(name));
        types.push_back(type);
    }
};

/// Parallel lists of simple type names and owned instances.
template <class T> struct InstanceSet
{
    std::vector<std::string> names;
    std::vector<std::unique_ptr<T>> instances;

    void Add(std::string name, std::unique_ptr<T> instance)
    {
        names.push_back(std::move(name));
        instances.push_back(std::move(instance));
    }
};

class AssemblyUtility
{
public:
    AssemblyUtility() = delete;

    /// Every registered type in the module (see above).
    static std::vector<const Engine::TypeInfo*> GetTypes(std::string_view module);

    /// Every registered non-abstract type deriving, directly or not, from baseClass, with its simple name.
    static TypeSet GetDerivedTypes(const Engine::TypeInfo& baseClass);

    /// One new instance, made by its parameterless constructor, of every type GetDerivedTypes(T) lists.
    /// A listed type without such a constructor throws InvalidOperationException.
    template <class T> static InstanceSet<T> InstanceAllDerivedTypes()
    {
        InstanceSet<T> set;
        const TypeSet derived = GetDerivedTypes(T::StaticType());
        for (std::size_t i = 0; i < derived.types.size(); ++i)
        {
            std::unique_ptr<Engine::Object> object = derived.types[i]->Create();
            // The registry's type relation mirrors the C++ classes; a mismatch is a registration mistake.
            auto* instance = dynamic_cast<T*>(object.get());
            if (instance == nullptr)
                throw Engine::InvalidCastException(derived.types[i]->FullName() + " is registered as a " +
                                                   T::StaticType().FullName() + " but is not one.");
            object.release();
            set.Add(derived.names[i], std::unique_ptr<T>(instance));
        }
        return set;
    }
};

} // namespace Tarn::Core
