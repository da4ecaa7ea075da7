#pragma once
// Object: the base of scene objects, components and data assets (name, instance id, type).
// Ref<T>: the weak handle every other piece of code holds. A handle is *set* when it names an object
// and *present* while that object is also not destroyed; `if (ref)` tests presence. Once the object's
// memory is gone the handle reads as set but not present, and dereferencing it throws
// NullReferenceException instead of touching freed memory.

#include "platform/core/Exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace Engine
{

class TypeInfo;
class Object;

using InstanceId = std::int64_t;

enum class HideFlags : std::int32_t
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSave = 4,
    NotEditable = 8,
    HideAndDontSave = HideInHierarchy | DontSave | NotEditable,
};

namespace Detail
{
// Shared between an object and every handle to it. `object` is cleared when the memory goes.
struct LifeBlock
{
    Object* object = nullptr;
    bool destroyed = false;
};
} // namespace Detail

class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const;

    virtual const std::string& Name() const noexcept { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // Unique for the process's life; never reused.
    InstanceId InstanceID() const noexcept { return id_; }

    HideFlags GetHideFlags() const noexcept { return hideFlags_; }
    void SetHideFlags(HideFlags flags) noexcept { hideFlags_ = flags; }

    // "name (Full.Type.Name)" unless a subclass says otherwise; used by "{0}" message arguments.
    virtual std::string ToString() const;

    // True once the destroy has taken effect (end of frame, or at once for DestroyImmediate).
    bool IsDestroyed() const noexcept { return life_->destroyed; }
    bool IsDestroyPending() const noexcept { return destroyPending_; }
    // True while the disabled and destroyed steps of its destroy run.
    bool IsBeingDestroyed() const noexcept { return destroying_; }

    // Engine-backed members call this first: a destroyed object raises DestroyedObjectException.
    void ThrowIfDestroyed() const
    {
        if (life_->destroyed) [[unlikely]]
            ThrowDestroyed();
    }

    const std::shared_ptr<Detail::LifeBlock>& Life() const noexcept { return life_; }

    // The asset loader calls this once every field and reference of the file (and of the files it
    // refers to) is in place; objects build derived tables here.
    virtual void OnAfterLoad() {}
    // The asset writer calls this before the object's fields are written.
    virtual void OnBeforeSave() {}

protected:
    // Runs once when the destroy takes effect, before the object stops being present.
    virtual void OnObjectDestroyed() {}

private:
    friend class World;
    friend void DestroyImmediate(Object& object);

    [[noreturn]] void ThrowDestroyed() const;

    std::string name_;
    InstanceId id_;
    HideFlags hideFlags_ = HideFlags::None;
    bool destroyPending_ = false;
    // Set while the destroy's steps run, so a step cannot start the same destroy again.
    bool destroying_ = false;
    std::shared_ptr<Detail::LifeBlock> life_;
};

template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    // T is an Object or an interface implemented by one (the object is found by cross-cast).
    Ref(T* target)
    {
        if (target == nullptr)
            return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>)
            object = target;
        else
            object = dynamic_cast<const Object*>(target);
        if (object == nullptr)
            throw InvalidCastException("A handle must name an engine object.");
        life_ = object->Life();
        ptr_ = target;
    }
    Ref(T& target) : Ref(&target) {}

    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : life_(other.life_), ptr_(other.ptr_)
    {
    }

    bool IsSet() const noexcept { return life_ != nullptr; }
    bool IsPresent() const noexcept { return life_ && life_->object && !life_->destroyed; }
    explicit operator bool() const noexcept { return IsPresent(); }

    // The object while its memory exists (present or destroyed-but-kept), otherwise nullptr.
    T* Get() const noexcept { return life_ && life_->object ? ptr_ : nullptr; }
    // The object when present, otherwise nullptr.
    T* GetIfPresent() const noexcept { return IsPresent() ? ptr_ : nullptr; }

    T* operator->() const
    {
        if (!life_ || !life_->object)
            throw NullReferenceException();
        return ptr_;
    }
    T& operator*() const { return *operator->(); }

    void Reset() noexcept
    {
        life_.reset();
        ptr_ = nullptr;
    }

    // Downcast or cross-cast; an empty handle when the object is not a U.
    template <class U> Ref<U> As() const
    {
        T* target = Get();
        if (target == nullptr)
            return {};
        return Ref<U>(dynamic_cast<U*>(target));
    }

    template <class U> bool operator==(const Ref<U>& other) const noexcept { return life_ == other.life_; }
    bool operator==(std::nullptr_t) const noexcept { return !IsSet(); }

    std::size_t Hash() const noexcept { return std::hash<const void*>{}(life_.get()); }

private:
    template <class U> friend class Ref;

    std::shared_ptr<Detail::LifeBlock> life_;
    T* ptr_ = nullptr;
};

template <class T> bool IsPresent(const Ref<T>& ref) noexcept
{
    return ref.IsPresent();
}
inline bool IsPresent(const Object* object) noexcept
{
    return object != nullptr && !object->IsDestroyed();
}

// Destroy at the end of the current frame (of the next one when no frame is running); see World.
void Destroy(Object& object);
void Destroy(Object& object, double delaySeconds);
// Destroy now: for tools and tests.
void DestroyImmediate(Object& object);

} // namespace Engine

template <class T> struct std::hash<Engine::Ref<T>>
{
    std::size_t operator()(const Engine::Ref<T>& ref) const noexcept { return ref.Hash(); }
};
