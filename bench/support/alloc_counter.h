#pragma once

#include <cstdint>

// Counts heap allocations made by anything in this benchmark binary, SDL and the other libraries
// included: malloc, calloc, realloc and the aligned allocators are counted where they are called,
// and operator new comes through malloc.
namespace bench {
uint64_t AllocationCount();
}
