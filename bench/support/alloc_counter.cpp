/*
 * Replaces the C allocation functions for the whole program: the allocating entry points add one
 * to a shared atomic total and forward to glibc, while free forwards uncounted. The total only
 * grows, so the allocations of a stretch of code are the difference between two AllocationCount
 * readings.
 */
#include "support/alloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

// glibc's own allocator under its internal names; the public names below count and forward.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<uint64_t> g_allocations{0};

void Count() {
    // Relaxed order is enough because the total guards no other memory. This runs inside malloc,
    // so nothing here may allocate.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

uint64_t bench::AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

extern "C" {

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

// One call counts once, whether the block grows in place or moves.
void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}

void free(void* p) {
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
