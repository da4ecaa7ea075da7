/*
 * Gives each object a process-wide id and a life block shared with its handles; the constructor
 * points the block at the object and the destructor clears it, so handles that outlive the memory
 * can tell.
 */
#include "platform/core/Object.h"

#include "platform/core/TypeInfo.h"

#include <atomic>

namespace Engine
{

namespace
{
// Starts at 1, so 0 is not handed out; being atomic, it gives objects created on different threads
// distinct ids.
std::atomic<InstanceId> nextInstanceId{1};
}

Object::Object() : id_(nextInstanceId++), life_(std::make_shared<Detail::LifeBlock>())
{
    life_->object = this;
}

Object::~Object()
{
    life_->object = nullptr;
    life_->destroyed = true;
}

const TypeInfo& Object::StaticType()
{
    static const TypeInfo info("HostkitEngine.Object", nullptr, typeid(Object), false, false,
                               [] { return std::make_unique<Object>(); });
    return info;
}

const TypeInfo& Object::GetType() const
{
    return StaticType();
}

std::string Object::ToString() const
{
    return name_ + " (" + GetType().FullName() + ")";
}

void Object::ThrowDestroyed() const
{
    throw DestroyedObjectException("The object of type '" + GetType().Name() +
                                   "' has been destroyed but you are still trying to access it.");
}

} // namespace Engine
