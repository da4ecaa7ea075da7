#pragma once
// Type information without reflection: every engine and system class that appears in authored data,
// a log text or a type query declares itself with TARN_OBJECT (in the class) and TARN_DEFINE_TYPE (in
// its .cpp), and each library registers its classes, in one explicit ordered list, with the
// TypeRegistry. The registry's order is the discovery order that type queries report.

#include "platform/core/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Engine
{

using Json = nlohmann::json;
class ReadContext;
class WriteContext;
class FlatValue;

// A class attribute (node menu, node help, ...). `Inherited` decides whether subclasses see it.
struct Attribute
{
    virtual ~Attribute() = default;
    bool Inherited = true;
};

// One persisted field: its stored name, the older names still accepted, and how to read and
// write it. Fields are listed base class first.
struct FieldInfo
{
    std::string Name;
    std::vector<std::string> Aliases;
    /// What the field holds, for the type reference ("number", "reference to ...", "list of ..."). A
    /// function, asked when listing: a type may name itself in its fields while it is being described.
    std::string (*Kind)() = nullptr;
    std::function<void(Object&, const Json&, ReadContext&)> Read;
    /// Read from a flat document: the same results and messages as Read.
    std::function<void(Object&, const FlatValue&, ReadContext&)> ReadFlat;
    std::function<Json(const Object&, WriteContext&)> Write;
};

// The argument an authored listener passes to its method.
using ListenerArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

enum class ArgumentKind
{
    None,
    Bool,
    Int,
    Float,
    String,
    Object,
};

// A method that authored hooks and delayed calls may invoke by name.
struct MethodInfo
{
    std::string Name;
    ArgumentKind Argument = ArgumentKind::None;
    std::function<void(Object&, const ListenerArgument&)> Invoke;
};

class TypeInfo
{
public:
    using Factory = std::function<std::unique_ptr<Object>()>;

    TypeInfo(std::string fullName, const TypeInfo* base, const std::type_info& cppType, bool isAbstract,
             bool isInterface, Factory factory);

    const std::string& FullName() const noexcept { return fullName_; }
    // The simple name: the part after the last '.'.
    const std::string& Name() const noexcept { return name_; }
    const TypeInfo* Base() const noexcept { return base_; }
    const std::type_info& CppType() const noexcept { return cppType_; }
    bool IsAbstract() const noexcept { return isAbstract_; }
    bool IsInterface() const noexcept { return isInterface_; }
    std::span<const TypeInfo* const> Interfaces() const noexcept { return interfaces_; }

    // Strictly derived from `other` (through base classes or interfaces); false for the type itself.
    bool IsSubclassOf(const TypeInfo& other) const noexcept;
    // `other` is this type or derives from it.
    bool IsAssignableFrom(const TypeInfo& other) const noexcept;

    bool CanCreate() const noexcept { return static_cast<bool>(factory_); }
    // A new instance through the parameterless constructor; throws InvalidOperationException when
    // the type is abstract or has none.
    std::unique_ptr<Object> Create() const;

    // Own fields only; AllFields() lists the base classes' fields first.
    const std::vector<FieldInfo>& Fields() const noexcept { return fields_; }
    std::vector<const FieldInfo*> AllFields() const;
    // By stored name or alias, searching base classes too.
    const FieldInfo* FindField(std::string_view name) const;

    const std::vector<MethodInfo>& Methods() const noexcept { return methods_; }
    const MethodInfo* FindMethod(std::string_view name) const;

    // Attributes of this type; with `inherit`, also those of its bases that are marked Inherited.
    std::vector<const Attribute*> GetAttributes(bool inherit) const;
    template <class A> const A* GetAttribute(bool inherit = true) const
    {
        for (const Attribute* attribute : GetAttributes(inherit))
            if (auto* match = dynamic_cast<const A*>(attribute))
                return match;
        return nullptr;
    }
    template <class A> std::vector<const A*> GetAttributesOf(bool inherit = true) const
    {
        std::vector<const A*> result;
        for (const Attribute* attribute : GetAttributes(inherit))
            if (auto* match = dynamic_cast<const A*>(attribute))
                result.push_back(match);
        return result;
    }

    // Lower runs earlier: creation, first-frame and per-frame steps are ordered by this, then by
    // creation order. The application root uses it to come before everything it serves.
    int ExecutionOrder() const noexcept { return executionOrder_; }
    // Which frame steps a component type overrides, found when it is described: components stay out
    // of the lists of steps they do not have, so state-only ones (transforms, colliders, stand-ins)
    // cost nothing per frame.
    bool HasFirstFrameStep() const noexcept { return firstFrameStep_; }
    bool HasUpdateStep() const noexcept { return updateStep_; }
    bool HasLateUpdateStep() const noexcept { return lateUpdateStep_; }
    bool RunsFrameSteps() const noexcept { return firstFrameStep_ || updateStep_ || lateUpdateStep_; }
    // Whether the type overrides the enabled or disabled step: activation changes of components
    // without them run no code of theirs.
    bool HasActivationSteps() const noexcept { return activationSteps_; }

private:
    template <class T> friend class TypeBuilder;

    std::string fullName_;
    std::string name_;
    const TypeInfo* base_;
    const std::type_info& cppType_;
    bool isAbstract_;
    bool isInterface_;
    Factory factory_;
    std::vector<const TypeInfo*> interfaces_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::vector<std::shared_ptr<const Attribute>> attributes_;
    int executionOrder_ = 0;
    bool firstFrameStep_ = false;
    bool updateStep_ = false;
    bool lateUpdateStep_ = false;
    bool activationSteps_ = false;
};

// The ordered list of every registered type. Libraries add their types through one registration
// function each, called by the program and by the test mains.
class TypeRegistry
{
public:
    static TypeRegistry& Instance();

    // Adds a type once; registering it again is ignored. Base types must come first.
    void Register(const TypeInfo& type);
    template <class T> void Register() { Register(T::StaticType()); }

    const std::vector<const TypeInfo*>& AllTypes() const noexcept { return types_; }
    // By full name, or by simple name when no full name matches.
    const TypeInfo* Find(std::string_view name) const;
    // Every registered concrete type deriving from `base` (not `base` itself), in registration order.
    std::vector<const TypeInfo*> DerivedTypes(const TypeInfo& base) const;

private:
    std::vector<const TypeInfo*> types_;
    // The first type of each full name: loading looks a type up for every object it reads.
    std::unordered_map<std::string_view, const TypeInfo*> byFullName_;
};

} // namespace Engine

// In the class body: declares the type's static and virtual type accessors.
#define TARN_OBJECT(Class, BaseClass, FullNameText)                                                                    \
public:                                                                                                                \
    using Super = BaseClass;                                                                                           \
    static constexpr std::string_view TypeFullName = FullNameText;                                                     \
    static const ::Engine::TypeInfo& StaticType();                                                                     \
    const ::Engine::TypeInfo& GetType() const override                                                                 \
    {                                                                                                                  \
        return StaticType();                                                                                           \
    }                                                                                                                  \
    static void DescribeType(::Engine::TypeBuilder<Class>& type);                                                      \
    friend class ::Engine::TypeBuilder<Class>;                                                                         \
                                                                                                                       \
private:

// For pure interfaces (not Objects): gives them a TypeInfo so type queries can name them.
#define TARN_INTERFACE(Interface, FullNameText)                                                                        \
public:                                                                                                                \
    static constexpr std::string_view TypeFullName = FullNameText;                                                     \
    static const ::Engine::TypeInfo& StaticType()                                                                      \
    {                                                                                                                  \
        static const ::Engine::TypeInfo info(std::string(FullNameText), nullptr, typeid(Interface), true, true,        \
                                             nullptr);                                                                 \
        return info;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
private:

namespace Engine
{
template <class T> class TypeBuilder;
}
