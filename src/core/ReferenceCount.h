#pragma once
// ReferenceCount: a count of holders that never goes below zero.

#include <cstdint>
#include <string>

namespace Tarn::Core
{

class ReferenceCount
{
public:
    std::int32_t Count() const noexcept { return refCount_; }
    void Increment() noexcept { ++refCount_; }
    /// Decrements while above zero; true when the count is now (or already was) zero.
    bool Decrement() noexcept;
    /// "RefCount=<count>".
    std::string ToString() const;

private:
    std::int32_t refCount_ = 0;
};

} // namespace Tarn::Core
