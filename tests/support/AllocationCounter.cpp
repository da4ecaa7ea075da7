/*
 * Replaces the global operator new and delete so that allocations made through them are counted
 * and their bytes tracked. The throwing forms of new go through Allocate or AllocateAligned into
 * Counted, the nothrow forms wrap the same path, and the forms of delete end in Release. Two
 * atomics shared by all threads hold the state: the count only grows, while the live bytes fall
 * again on release.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace
{
// Relaxed updates are enough: none is lost between threads, and the counters order no other
// memory.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::int64_t> liveBytes{0};

// Throws on null before touching the counters, so a failed allocation is not counted.
void* Counted(void* memory)
{
    if (memory == nullptr)
        throw std::bad_alloc();
    allocations.fetch_add(1, std::memory_order_relaxed);
    // The usable size can exceed the requested one; Release asks for the same figure, so the two
    // cancel out.
    liveBytes.fetch_add(static_cast<std::int64_t>(::malloc_usable_size(memory)), std::memory_order_relaxed);
    return memory;
}

void* Allocate(std::size_t size)
{
    // malloc(0) may return null, which Counted would take for a failure.
    return Counted(std::malloc(size == 0 ? 1 : size));
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment for aligned_alloc: 20 bytes at 16 give 35 / 16 * 16
    // = 32. Size 0 stays 0, so one alignment unit is requested instead.
    const std::size_t rounded = (size + align - 1) / align * align;
    return Counted(std::aligned_alloc(align, rounded == 0 ? align : rounded));
}

void Release(void* memory) noexcept
{
    // The size has to be read before free, while the block still exists.
    if (memory != nullptr)
        liveBytes.fetch_sub(static_cast<std::int64_t>(::malloc_usable_size(memory)), std::memory_order_relaxed);
    std::free(memory);
}
} // namespace

namespace Testing
{
std::uint64_t AllocationCount() noexcept
{
    return allocations.load(std::memory_order_relaxed);
}

std::int64_t LiveAllocatedBytes() noexcept
{
    return liveBytes.load(std::memory_order_relaxed);
}
} // namespace Testing

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // An exception leaving this noexcept function would end the program, so failure becomes null
    // here.
    try
    {
        return Allocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return AllocateAligned(size, alignment);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept
{
    return operator new(size, alignment, tag);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    Release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    Release(memory);
}
// Memory from aligned_alloc is given back with free too, so Release needs no alignment.
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(memory);
}
void operator delete(void* memory) noexcept
{
    Release(memory);
}
void operator delete[](void* memory) noexcept
{
    Release(memory);
}
// The size passed in is ignored, since Release asks the allocator.
void operator delete(void* memory, std::size_t) noexcept
{
    Release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    Release(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    Release(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    Release(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    Release(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    Release(memory);
}
