// A memory resource for the fuzz targets: counts every allocation attempt,
// fails the ones the input chooses (by throwing std::bad_alloc, as a real
// resource does), and checks every release against what it handed out. Its
// bookkeeping is the tests' (tracking_resource.hpp, free of GoogleTest, so
// that the libFuzzer builds need no test framework); a wrong release is
// reported as a disagreement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <new>
#include <optional>

#include "fuzz_check.hpp"
#include "tracking_resource.hpp"

namespace zelvo::ui::fuzz {

class ScriptedResource final : public std::pmr::memory_resource {
public:
    ScriptedResource() = default;
    ScriptedResource(const ScriptedResource&) = delete;
    ScriptedResource& operator=(const ScriptedResource&) = delete;
    ~ScriptedResource() override = default;

    /// The `n`-th attempt from now fails (1 = the next one); 0 fails none.
    void failAttempt(std::uint64_t n) noexcept { plan_.failAttempt(n); }
    /// While on, every attempt fails.
    void failAlways(bool on) noexcept { plan_.failAlways(on); }
    /// The failure plan an input byte picks: one of the next four attempts
    /// fails, or every attempt fails, or none does.
    void failAsChosen(std::uint8_t choice) noexcept {
        const auto mode = static_cast<std::uint8_t>(choice % 6);
        if (mode < 4) {
            failAttempt(mode + 1U);
        } else {
            failAlways(mode == 4);
        }
    }

    /// Whether the next attempt, if one is made, fails.
    [[nodiscard]] bool nextAttemptFails() const noexcept { return plan_.nextAttemptFails(); }
    [[nodiscard]] std::uint64_t attempts() const noexcept { return plan_.attempts(); }
    [[nodiscard]] std::uint64_t failures() const noexcept { return plan_.failures(); }
    [[nodiscard]] std::size_t bytesInUse() const noexcept { return ledger_.bytesInUse(); }
    [[nodiscard]] std::size_t blocksInUse() const noexcept { return ledger_.blocksInUse(); }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (plan_.attempt()) {
            throw std::bad_alloc();
        }
        return ledger_.allocate(bytes, alignment);
    }

    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        const std::optional<test::BlockLedger::Block> block = ledger_.release(p);
        if (!block) {
            disagree(Field("resource", "deallocate"), "a block this resource never handed out",
                     "only blocks handed out");
        }
        expectEq(Field("resource", "deallocate size"), bytes, block->bytes);
        expectEq(Field("resource", "deallocate alignment"), alignment, block->alignment);
    }

    [[nodiscard]] bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    test::FailurePlan plan_;
    test::BlockLedger ledger_;
};

}  // namespace zelvo::ui::fuzz
