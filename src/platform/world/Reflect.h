#pragma once
// TypeBuilder: what a class's DescribeType lists: persisted fields, callable methods, attributes,
// implemented interfaces and execution order. Include this in the .cpp that defines a type:
//
//   TARN_DEFINE_TYPE(LogNode)
//   {
//       type.Field("Message", &LogNode::Message);
//   }

#include "platform/core/TypeInfo.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Component.h"

#include <atomic>
#include <concepts>
#include <initializer_list>

namespace Engine
{

template <class T> class TypeBuilder
{
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info)
    {
        // &T::OnUpdate names the class that declares the step: Component itself unless T or a base
        // between them overrides it.
        if constexpr (std::is_base_of_v<Component, T>)
        {
            info_.firstFrameStep_ = Overridden<decltype(&T::OnFirstFrame)>;
            info_.updateStep_ = Overridden<decltype(&T::OnUpdate)>;
            info_.lateUpdateStep_ = Overridden<decltype(&T::OnLateUpdate)>;
            info_.activationSteps_ = Overridden<decltype(&T::OnEnable)> || Overridden<decltype(&T::OnDisable)>;
        }
    }

    // A persisted field stored under `name`, also read from any of `aliases`.
    template <class Member, class Owner>
    requires std::derived_from<T, Owner> TypeBuilder& Field(std::string name, Member Owner::*member,
                                                            std::initializer_list<const char*> aliases = {})
    {
        FieldInfo field;
        field.Name = std::move(name);
        for (const char* alias : aliases)
            field.Aliases.emplace_back(alias);
        field.Kind = &FieldCodec<Member>::Kind;
        field.Read = [member](Object& object, const Json& json, ReadContext& context)
        { FieldCodec<Member>::Read(static_cast<T&>(object).*member, json, context); };
        field.ReadFlat = [member](Object& object, const FlatValue& value, ReadContext& context)
        { FlatFieldCodec<Member>::Read(static_cast<T&>(object).*member, value, context); };
        field.Write = [member](const Object& object, WriteContext& context)
        { return FieldCodec<Member>::Write(static_cast<const T&>(object).*member, context); };
        info_.fields_.push_back(std::move(field));
        return *this;
    }

    // A method without argument that hooks and delayed calls can reach by name.
    template <class Owner>
    requires std::derived_from<T, Owner> TypeBuilder& Method(std::string name, void (Owner::*method)())
    {
        info_.methods_.push_back({std::move(name), ArgumentKind::None,
                                  [method](Object& object, const ListenerArgument&)
                                  { (static_cast<T&>(object).*method)(); }});
        return *this;
    }

    // A method with one argument: bool, int, float, a string or an engine object handle.
    template <class Owner, class Arg>
    requires std::derived_from<T, Owner> TypeBuilder& Method(std::string name, void (Owner::*method)(Arg))
    {
        using Plain = std::remove_cvref_t<Arg>;
        info_.methods_.push_back({std::move(name), KindOf<Plain>(),
                                  [method](Object& object, const ListenerArgument& argument)
                                  { (static_cast<T&>(object).*method)(Unbox<Plain>(argument)); }});
        return *this;
    }

    template <class A> TypeBuilder& Attribute(A attribute)
    {
        info_.attributes_.push_back(std::make_shared<const A>(std::move(attribute)));
        return *this;
    }

    template <class Interface> TypeBuilder& Implements()
    {
        info_.interfaces_.push_back(&Interface::StaticType());
        return *this;
    }

    TypeBuilder& ExecutionOrder(int order)
    {
        info_.executionOrder_ = order;
        return *this;
    }

private:
    template <class Step> static constexpr bool Overridden = !std::is_same_v<Step, void (Component::*)()>;

    template <class Arg> static constexpr ArgumentKind KindOf()
    {
        if constexpr (std::is_same_v<Arg, bool>)
            return ArgumentKind::Bool;
        else if constexpr (std::is_same_v<Arg, int>)
            return ArgumentKind::Int;
        else if constexpr (std::is_same_v<Arg, float>)
            return ArgumentKind::Float;
        else if constexpr (std::is_same_v<Arg, std::string>)
            return ArgumentKind::String;
        else
            return ArgumentKind::Object;
    }

    template <class Arg> static Arg Unbox(const ListenerArgument& argument)
    {
        if constexpr (std::is_same_v<Arg, bool> || std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                      std::is_same_v<Arg, std::string>)
        {
            if (auto* value = std::get_if<Arg>(&argument))
                return *value;
            return Arg{};
        }
        else if constexpr (std::is_pointer_v<Arg>)
        {
            auto* object = std::get_if<Ref<Object>>(&argument);
            return object ? dynamic_cast<Arg>(object->GetIfPresent()) : nullptr;
        }
        else
        {
            auto* object = std::get_if<Ref<Object>>(&argument);
            return object ? object->template As<typename Arg::element_type>() : Arg{};
        }
    }

    TypeInfo& info_;
};

namespace Detail
{
template <class T, class Base> TypeInfo MakeTypeInfo()
{
    // Type queries (SceneObject::GetComponent) trust the chain of bases the registry records.
    static_assert(std::is_base_of_v<Base, T>, "TARN_OBJECT must name a base class of the class");
    TypeInfo::Factory factory;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        factory = [] { return std::unique_ptr<Object>(new T()); };
    return TypeInfo(std::string(T::TypeFullName), &Base::StaticType(), typeid(T), std::is_abstract_v<T>, false,
                    std::move(factory));
}

// Builds the TypeInfo of a TARN_DEFINE_TYPE class on its first use; the function-local static keeps
// that first use safe from any thread. Out of line, so that StaticType keeps only its fast path.
template <class Class> [[gnu::noinline]] const TypeInfo& BuildTypeOnce()
{
    static const TypeInfo info = []
    {
        TypeInfo built = MakeTypeInfo<Class, typename Class::Super>();
        TypeBuilder<Class> builder(built);
        Class::DescribeType(builder);
        return built;
    }();
    return info;
}
} // namespace Detail

} // namespace Engine

// In the .cpp of a class declared with TARN_OBJECT; the body that follows lists the type's fields,
// methods and attributes through `type`.
#define TARN_DEFINE_TYPE(Class)                                                                                        \
    const ::Engine::TypeInfo& Class::StaticType()                                                                      \
    {                                                                                                                  \
        /* Every GetType() ends here. A function-local static alone would make each call save and restore */           \
        /* registers for its first-time path; once built, the type is one load away. */                                \
        static std::atomic<const ::Engine::TypeInfo*> built{nullptr};                                                  \
        if (const ::Engine::TypeInfo* known = built.load(std::memory_order_acquire))                                   \
            return *known;                                                                                             \
        const ::Engine::TypeInfo& type = ::Engine::Detail::BuildTypeOnce<Class>();                                     \
        built.store(&type, std::memory_order_release);                                                                 \
        return type;                                                                                                   \
    }                                                                                                                  \
    void Class::DescribeType([[maybe_unused]] ::Engine::TypeBuilder<Class>& type)
