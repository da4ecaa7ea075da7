#pragma once
// Counts heap allocations made through operator new, so a test can show that a path allocates
// nothing: `auto before = Testing::AllocationCount(); ...; EXPECT_EQ(Testing::AllocationCount(), before);`

#include <cstdint>

namespace Testing
{
std::uint64_t AllocationCount() noexcept;
}
