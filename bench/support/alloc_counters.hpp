// Allocation counters for the benchmarks: a memory_resource that counts what
// passes through it, and a count of every global operator new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>

namespace zelvo::ui::bench {

/// Global operator new calls since the program started.
std::uint64_t globalNewCount() noexcept;

/// Forwards to the global heap and counts allocations.
class CountingResource final : public std::pmr::memory_resource {
public:
    [[nodiscard]] std::uint64_t allocations() const noexcept { return allocations_; }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    [[nodiscard]] bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    std::uint64_t allocations_ = 0;
};

}  // namespace zelvo::ui::bench
