/*
 * Counts holders; a surplus Decrement leaves zero in place and returns true again.
 */
#include "core/ReferenceCount.h"

#include "platform/core/Format.h"

namespace Tarn::Core
{

bool ReferenceCount::Decrement() noexcept
{
    if (refCount_ > 0)
        --refCount_;
    return refCount_ == 0;
}

std::string ReferenceCount::ToString() const
{
    return Engine::Format("RefCount={0}", refCount_);
}

} // namespace Tarn::Core
