/*
 * Replaces the global operator new and delete so that each global new adds one to a relaxed atomic
 * counter, and implements CountingResource, which counts each allocation it serves and forwards it
 * to the aligned global operator new. The benchmarks read both counts before and after their timed
 * loops.
 */
#include "alloc_counters.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> g_new_count{0};
}

void* operator new(std::size_t bytes) {
    g_new_count.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request asks malloc for one byte, since malloc(0) may return null, which here
    // would throw bad_alloc.
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t bytes) { return ::operator new(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace zelvo::ui::bench {

std::uint64_t globalNewCount() noexcept { return g_new_count.load(std::memory_order_relaxed); }

void* CountingResource::do_allocate(std::size_t bytes, std::size_t alignment) {
    ++allocations_;
    // Each counted allocation is matched in do_deallocate by the aligned sized delete with the
    // same size and alignment.
    return ::operator new(bytes, std::align_val_t(alignment));
}

void CountingResource::do_deallocate(void* p, std::size_t bytes, std::size_t alignment) {
    ::operator delete(p, bytes, std::align_val_t(alignment));
}

}  // namespace zelvo::ui::bench
