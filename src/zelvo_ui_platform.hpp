// The library's own small platform layer: the language check every public
// header passes through, the contract stop, the fence of the inline
// arithmetic and the growable array that the canvas and the draw queue
// keep their records in.
#pragma once

#include <version>

// Below C++23 the headers would fail in a long cascade at their first
// std::expected; stop at one clear message instead. The missing include that
// follows is fatal, so the compiler goes no further.
#if !defined(__cpp_lib_expected) || __cpp_lib_expected < 202202L
#error "zelvo UI needs C++23 with std::expected: compile with -std=c++23 or later"
#include <zelvo_ui_stops_here_without_cxx23>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <expected>
#include <limits>
#include <memory_resource>
#include <new>
#include <span>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

namespace zelvo::ui {

namespace detail {

/// `value` unchanged, as a rounded value that the arithmetic around it cannot
/// look into. The inline arithmetic of the public headers, compiled in a
/// host's files under the host's options, fences every operand and every
/// result, so that no host option reaches into it: no fused multiply-add
/// takes in a host's product as an operand (GCC contracts by default in its
/// GNU dialects, clang within an expression, both under -ffp-contract=fast)
/// or its own product into the host's next sum, and no reassociation moves
/// terms across it (-ffast-math), vectorised loops included. The host's own
/// arithmetic keeps whatever options the host chose. The fence is an empty
/// asm that holds the value in a vector register: no instruction, only an
/// opaque value (GCC's __builtin_assoc_barrier does not hold in vectorised
/// loops, and clang's fp pragmas yield to an explicit -ffp-contract=fast). A
/// value that is already a constant passes unfenced, so constant arguments
/// still fold to constants.
template <class F>
[[nodiscard, gnu::always_inline]] constexpr F fenced(F value) noexcept {
    static_assert(std::is_floating_point_v<F>);
    if consteval {
        return value;
    } else {
        // Only an optimised build ever sees a constant here: unoptimised
        // code always takes the fence.
        if (!__builtin_constant_p(value)) {
#if defined(__x86_64__)
            asm("" : "+x"(value));
#elif defined(__aarch64__)
            asm("" : "+w"(value));
#else
            volatile F stored = value;
            value = stored;
#endif
        }
        return value;
    }
}

/// One operation of the inline formulas on fenced operands, itself fenced:
/// each rounds exactly as written, whatever the host's options.
template <class F>
[[nodiscard, gnu::always_inline]] constexpr F add(F a, F b) noexcept {
    return fenced(fenced(a) + fenced(b));
}
template <class F>
[[nodiscard, gnu::always_inline]] constexpr F sub(F a, F b) noexcept {
    return fenced(fenced(a) - fenced(b));
}
template <class F>
[[nodiscard, gnu::always_inline]] constexpr F mul(F a, F b) noexcept {
    return fenced(fenced(a) * fenced(b));
}
template <class F>
[[nodiscard, gnu::always_inline]] constexpr F div(F a, F b) noexcept {
    return fenced(fenced(a) / fenced(b));
}

}  // namespace detail

/// Stops the program on a broken contract: prints "zelvo_ui: <message>" and a
/// stack trace to stderr, then aborts. Never returns.
[[noreturn]] void contractStop(std::string_view message) noexcept;

/// Stops the program with "index out of bounds: index <index>, len <len>".
[[noreturn]] void indexOutOfBounds(std::uint64_t index, std::uint64_t len) noexcept;

/// A contiguous array of trivially copyable records that grows through a
/// `std::pmr::memory_resource`.
///
/// Growth rule: when full, the capacity becomes capacity + capacity / 2 + 1
/// (saturating), repeated until the new count fits. A resource that throws
/// `std::bad_alloc` comes back as `std::errc::not_enough_memory`, and the
/// array is then exactly as it was (count, capacity and storage). `clear`
/// keeps the storage. Move-only: it owns its block until `release` or the
/// destructor.
template <class T>
class GrowableArray {
    static_assert(std::is_trivially_copyable_v<T>, "records are copied bytewise");

public:
    GrowableArray() = default;
    explicit GrowableArray(std::pmr::memory_resource* resource) noexcept : resource_(resource) {}

    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;

    GrowableArray(GrowableArray&& other) noexcept
        : items_(std::exchange(other.items_, nullptr)),
          count_(std::exchange(other.count_, 0)),
          capacity_(std::exchange(other.capacity_, 0)),
          resource_(other.resource_) {}

    GrowableArray& operator=(GrowableArray&& other) noexcept {
        if (this != &other) {
            release();
            items_ = std::exchange(other.items_, nullptr);
            count_ = std::exchange(other.count_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
            resource_ = other.resource_;
        }
        return *this;
    }

    ~GrowableArray() { release(); }

    /// The capacity that follows `capacity` when a full array grows.
    [[nodiscard]] static constexpr std::uint64_t grownCapacity(std::uint64_t capacity) noexcept {
        constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t step = capacity / 2 + 1;
        return capacity > max - step ? max : capacity + step;
    }

    /// Appends a copy of `item`, growing first when full.
    [[nodiscard]] std::expected<void, std::errc> append(const T& item) {
        if (count_ == capacity_) {
            const T copy = item;  // `item` may live in the block that growth frees
            if (auto grown = reserveFor(count_ + 1); !grown) {
                return grown;
            }
            std::memcpy(static_cast<void*>(items_ + count_), &copy, sizeof(T));
        } else {
            std::memcpy(static_cast<void*>(items_ + count_), &item, sizeof(T));
        }
        ++count_;
        return {};
    }

    /// Sets the count to 0 and keeps the storage for the next appends.
    void clear() noexcept { count_ = 0; }

    /// Gives the storage back to the resource; the array is empty afterwards.
    void release() noexcept {
        if (items_ != nullptr) {
            resource_->deallocate(items_, capacity_ * sizeof(T), alignof(T));
        }
        items_ = nullptr;
        count_ = 0;
        capacity_ = 0;
    }

    [[nodiscard]] T* data() noexcept { return items_; }
    [[nodiscard]] const T* data() const noexcept { return items_; }
    [[nodiscard]] std::uint64_t size() const noexcept { return count_; }
    [[nodiscard]] std::uint64_t capacity() const noexcept { return capacity_; }
    [[nodiscard]] bool empty() const noexcept { return count_ == 0; }
    [[nodiscard]] std::pmr::memory_resource* resource() const noexcept { return resource_; }

    [[nodiscard]] T& operator[](std::uint64_t i) noexcept { return items_[i]; }
    [[nodiscard]] const T& operator[](std::uint64_t i) const noexcept { return items_[i]; }

    [[nodiscard]] std::span<T> items() noexcept { return {items_, static_cast<std::size_t>(count_)}; }
    [[nodiscard]] std::span<const T> items() const noexcept {
        return {items_, static_cast<std::size_t>(count_)};
    }

    [[nodiscard]] T* begin() noexcept { return items_; }
    [[nodiscard]] T* end() noexcept { return items_ + count_; }
    [[nodiscard]] const T* begin() const noexcept { return items_; }
    [[nodiscard]] const T* end() const noexcept { return items_ + count_; }

private:
    std::expected<void, std::errc> reserveFor(std::uint64_t wanted) {
        std::uint64_t capacity = capacity_;
        while (capacity < wanted) {
            capacity = grownCapacity(capacity);
        }
        // A guard no program can reach: the new capacity is at most 1.5 times
        // the count plus one, and the count records already sit in memory, so
        // the byte size fits. It stays so that the multiplication below can
        // never wrap, whatever the record size.
        constexpr std::uint64_t max_records = std::numeric_limits<std::size_t>::max() / sizeof(T);
        if (capacity > max_records) {
            return std::unexpected(std::errc::not_enough_memory);
        }
        void* block = nullptr;
        try {
            block = resource_->allocate(static_cast<std::size_t>(capacity) * sizeof(T), alignof(T));
        } catch (const std::bad_alloc&) {
            return std::unexpected(std::errc::not_enough_memory);
        }
        if (items_ != nullptr) {
            std::memcpy(block, items_, static_cast<std::size_t>(count_) * sizeof(T));
            resource_->deallocate(items_, capacity_ * sizeof(T), alignof(T));
        }
        items_ = static_cast<T*>(block);
        capacity_ = capacity;
        return {};
    }

    T* items_ = nullptr;
    std::uint64_t count_ = 0;
    std::uint64_t capacity_ = 0;
    std::pmr::memory_resource* resource_ = nullptr;
};

}  // namespace zelvo::ui
