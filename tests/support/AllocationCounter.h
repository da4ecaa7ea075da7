#pragma once
// Counts heap allocations made through operator new, so a test can show that a path allocates
// nothing: `auto before = Testing::AllocationCount(); ...; EXPECT_EQ(Testing::AllocationCount(), before);`
// It also keeps the bytes of the blocks still allocated, so a test can show that memory stays flat.

#include <cstdint>

namespace Testing
{
std::uint64_t AllocationCount() noexcept;
/// The usable size of every block allocated through operator new and not yet deleted.
std::int64_t LiveAllocatedBytes() noexcept;
} // namespace Testing
