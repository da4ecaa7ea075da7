#include "input/Video360Pointer.h"

#include "platform/core/Exceptions.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(Video360Pointer) {}

namespace
{
// A weak handle, so a destroyed instance (or one from an earlier world) frees the place.
Engine::Ref<Video360Pointer>& Registered()
{
    static Engine::Ref<Video360Pointer> instance;
    return instance;
}
} // namespace

Video360Pointer* Video360Pointer::Instance() noexcept
{
    return Registered().GetIfPresent();
}

void Video360Pointer::OnCreate()
{
    if (Instance() != nullptr)
        throw Engine::InvalidOperationException("Singleton Exception.");
    Registered() = this;
}

} // namespace Tarn::Corvale::Input
