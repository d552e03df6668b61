#pragma once

#include <cstdint>

// Counts heap allocations made through operator new in this benchmark binary.
namespace bench {
uint64_t AllocationCount();
}
