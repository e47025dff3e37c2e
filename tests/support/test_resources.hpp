// Memory resources for tests: one that fails the test if anything it handed
// out is still allocated when it goes away, and one that fails a chosen
// allocation so out-of-memory paths run for real. Their bookkeeping is
// shared with the fuzz targets (tracking_resource.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>

#include "tracking_resource.hpp"

namespace zelvo::ui::test {

/// Hands out memory from the global heap and checks every release against
/// what it handed out (pointer, size and alignment). Its destructor records
/// a test failure for every block still allocated.
class LeakCheckResource final : public std::pmr::memory_resource {
public:
    LeakCheckResource() = default;
    LeakCheckResource(const LeakCheckResource&) = delete;
    LeakCheckResource& operator=(const LeakCheckResource&) = delete;
    ~LeakCheckResource() override;

    [[nodiscard]] std::size_t bytesInUse() const noexcept { return ledger_.bytesInUse(); }
    [[nodiscard]] std::size_t blocksInUse() const noexcept { return ledger_.blocksInUse(); }
    [[nodiscard]] std::uint64_t allocations() const noexcept { return allocations_; }
    [[nodiscard]] std::uint64_t deallocations() const noexcept { return deallocations_; }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    [[nodiscard]] bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    BlockLedger ledger_;
    std::uint64_t allocations_ = 0;
    std::uint64_t deallocations_ = 0;
};

/// Forwards to an upstream resource, but throws `std::bad_alloc` for the
/// allocation number `fail_at` (counted from 1; 0 fails none), or for every
/// allocation once `failAlways` is set.
class FailingResource final : public std::pmr::memory_resource {
public:
    explicit FailingResource(std::pmr::memory_resource* upstream, std::uint64_t fail_at = 0) noexcept
        : upstream_(upstream), plan_(fail_at) {}

    /// The `n`-th allocation from now fails (1 = the next one); 0 fails none.
    void failAt(std::uint64_t n) noexcept { plan_.failAttempt(n); }
    void failAlways(bool on) noexcept { plan_.failAlways(on); }
    /// Allocation calls so far, failed ones included.
    [[nodiscard]] std::uint64_t attempts() const noexcept { return plan_.attempts(); }
    [[nodiscard]] std::uint64_t failures() const noexcept { return plan_.failures(); }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        upstream_->deallocate(p, bytes, alignment);
    }
    [[nodiscard]] bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    std::pmr::memory_resource* upstream_;
    FailurePlan plan_;
};

}  // namespace zelvo::ui::test
