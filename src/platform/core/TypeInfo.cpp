/*
 * Answers questions about types from links between TypeInfo objects, each naming one base and a
 * list of interfaces. Ancestry, field, method and attribute lookups walk the base chain from the
 * derived type upwards, while AllFields recurses first so that base fields lead. The registry
 * keeps types in registration order and adds a map from full name to type for quick lookup. Both
 * hold plain pointers, so a registered TypeInfo must outlive its use there.
 */
#include "platform/core/TypeInfo.h"

#include <algorithm>

namespace Engine
{

TypeInfo::TypeInfo(std::string fullName, const TypeInfo* base, const std::type_info& cppType, bool isAbstract,
                   bool isInterface, Factory factory)
    : fullName_(std::move(fullName)), base_(base), cppType_(cppType), isAbstract_(isAbstract),
      isInterface_(isInterface), factory_(std::move(factory))
{
    // "HostkitEngine.Object" gives "Object"; a name without a dot is used whole.
    auto dot = fullName_.rfind('.');
    name_ = dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const noexcept
{
    if (&other == this)
        return false;
    return other.IsAssignableFrom(*this);
}

bool TypeInfo::IsAssignableFrom(const TypeInfo& other) const noexcept
{
    for (const TypeInfo* type = &other; type != nullptr; type = type->base_)
    {
        if (type == this)
            return true;
        // The recursion also follows an interface's own bases and interfaces. An interface
        // implemented only by a base class is found on a later turn of the outer loop.
        for (const TypeInfo* implemented : type->interfaces_)
            if (implemented == this || IsAssignableFrom(*implemented))
                return true;
    }
    return false;
}

std::unique_ptr<Object> TypeInfo::Create() const
{
    if (!factory_)
        throw InvalidOperationException("Cannot create an instance of " + fullName_ + ".");
    return factory_();
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const
{
    std::vector<const FieldInfo*> result = base_ ? base_->AllFields() : std::vector<const FieldInfo*>{};
    for (const FieldInfo& field : fields_)
        result.push_back(&field);
    return result;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const
{
    // The most derived type is searched first, so its field hides a base field of the same name.
    // Within one type, declaration order decides: an earlier field's alias wins over a later
    // field's exact name.
    for (const TypeInfo* type = this; type != nullptr; type = type->base_)
        for (const FieldInfo& field : type->fields_)
            if (field.Name == name ||
                std::find(field.Aliases.begin(), field.Aliases.end(), name) != field.Aliases.end())
                return &field;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const
{
    for (const TypeInfo* type = this; type != nullptr; type = type->base_)
        for (const MethodInfo& method : type->methods_)
            if (method.Name == name)
                return &method;
    return nullptr;
}

std::vector<const Attribute*> TypeInfo::GetAttributes(bool inherit) const
{
    std::vector<const Attribute*> result;
    for (const auto& attribute : attributes_)
        result.push_back(attribute.get());
    // The type's own attributes were added whatever their Inherited flag; only base attributes are
    // filtered by it. Nearer bases come first, so GetAttribute, which takes the first match,
    // prefers the closest one.
    if (inherit)
        for (const TypeInfo* type = base_; type != nullptr; type = type->base_)
            for (const auto& attribute : type->attributes_)
                if (attribute->Inherited)
                    result.push_back(attribute.get());
    return result;
}

TypeRegistry& TypeRegistry::Instance()
{
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Register(const TypeInfo& type)
{
    if (std::find(types_.begin(), types_.end(), &type) == types_.end())
    {
        types_.push_back(&type);
        // The key is a view into the type's own FullName string, not a copy. emplace leaves an
        // existing entry alone, so the first type of a full name keeps it.
        byFullName_.emplace(type.FullName(), &type);
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    if (const auto found = byFullName_.find(name); found != byFullName_.end())
        return found->second;
    // Simple names may be shared by several types; the one registered first wins.
    for (const TypeInfo* type : types_)
        if (type->Name() == name)
            return type;
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::DerivedTypes(const TypeInfo& base) const
{
    std::vector<const TypeInfo*> result;
    for (const TypeInfo* type : types_)
        if (!type->IsAbstract() && type->IsSubclassOf(base))
            result.push_back(type);
    return result;
}

} // namespace Engine
