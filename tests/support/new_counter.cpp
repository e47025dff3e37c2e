/*
 * Counts every global operator new call in an atomic counter and serves the memory from malloc, or
 * from posix_memalign for alignments beyond max_align_t. The throwing forms wrap the nothrow path
 * and throw std::bad_alloc on null. Every delete form hands the block to free, which accepts
 * blocks from both.
 */
#include "new_counter.hpp"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Atomic, so allocations on any thread are counted; relaxed order is enough because only the total
// is read.
std::atomic<std::uint64_t> g_new_calls{0};

void* allocate(std::size_t bytes, std::size_t alignment) noexcept {
    // Counted before anything else, so failed and zero-size calls count too.
    g_new_calls.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request must still yield a distinct pointer, and malloc(0) may return null,
    // which would read as failure.
    if (bytes == 0) {
        bytes = 1;
    }
    if (alignment <= alignof(std::max_align_t)) {
        return std::malloc(bytes);
    }
    // posix_memalign rather than aligned_alloc: it takes any size, where
    // aligned_alloc wants a multiple of the alignment (the sanitizers check).
    void* p = nullptr;
    // A nonzero return means failure, which is reported as null.
    return ::posix_memalign(&p, alignment, bytes) == 0 ? p : nullptr;
}

// The path of the throwing forms: a null result becomes std::bad_alloc.
void* allocateOrThrow(std::size_t bytes, std::size_t alignment) {
    if (void* p = allocate(bytes, alignment)) {
        return p;
    }
    throw std::bad_alloc();
}

// The alignment used by the forms that take none.
constexpr std::size_t kDefault = alignof(std::max_align_t);

}  // namespace

namespace zelvo::ui::test {

std::uint64_t globalNewCount() noexcept { return g_new_calls.load(std::memory_order_relaxed); }

}  // namespace zelvo::ui::test

// Every form is replaced, so that no allocation escapes the count and every
// block goes back to the allocator it came from.
void* operator new(std::size_t bytes) { return allocateOrThrow(bytes, kDefault); }
void* operator new[](std::size_t bytes) { return allocateOrThrow(bytes, kDefault); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes, kDefault); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes, kDefault); }
void* operator new(std::size_t bytes, std::align_val_t alignment) {
    return allocateOrThrow(bytes, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t bytes, std::align_val_t alignment) {
    return allocateOrThrow(bytes, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(bytes, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(bytes, static_cast<std::size_t>(alignment));
}

// Size and alignment are ignored, because free releases blocks from malloc and posix_memalign
// alike.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
