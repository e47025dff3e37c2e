// The bookkeeping behind the memory resources of the tests and of the fuzz
// targets: which allocation attempts fail, and which blocks are out. No test
// framework here, so that the libFuzzer builds can use it too; each side
// reports a wrong release or a leak its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <optional>

namespace zelvo::ui::test {

/// Counts allocation attempts and says which of them fail.
class FailurePlan {
public:
    FailurePlan() = default;
    /// Attempt number `fail_at` fails (counted from 1); 0 fails none.
    explicit FailurePlan(std::uint64_t fail_at) noexcept : fail_at_(fail_at) {}

    /// The `n`-th attempt from now fails (1 = the next one); 0 fails none.
    void failAttempt(std::uint64_t n) noexcept { fail_at_ = n == 0 ? 0 : attempts_ + n; }
    /// While on, every attempt fails.
    void failAlways(bool on) noexcept { fail_always_ = on; }

    /// Whether the next attempt, if one is made, fails.
    [[nodiscard]] bool nextAttemptFails() const noexcept {
        return fail_always_ || (fail_at_ != 0 && attempts_ + 1 == fail_at_);
    }
    /// Counts one attempt and answers whether it fails.
    [[nodiscard]] bool attempt() noexcept {
        const bool fail = nextAttemptFails();
        ++attempts_;
        if (fail) {
            ++failures_;
        }
        return fail;
    }

    /// Attempts so far, failed ones included.
    [[nodiscard]] std::uint64_t attempts() const noexcept { return attempts_; }
    [[nodiscard]] std::uint64_t failures() const noexcept { return failures_; }

private:
    std::uint64_t fail_at_ = 0;
    std::uint64_t attempts_ = 0;
    std::uint64_t failures_ = 0;
    bool fail_always_ = false;
};

/// Blocks from the global heap with a record of each one that is out, so
/// that every release can be checked against what was handed out. Blocks
/// still out when the ledger goes away are freed then.
class BlockLedger {
public:
    struct Block {
        std::size_t bytes;
        std::size_t alignment;
    };

    BlockLedger() = default;
    BlockLedger(const BlockLedger&) = delete;
    BlockLedger& operator=(const BlockLedger&) = delete;
    ~BlockLedger() {
        for (const auto& [p, block] : blocks_) {
            ::operator delete(p, block.bytes, std::align_val_t(block.alignment));
        }
    }

    [[nodiscard]] void* allocate(std::size_t bytes, std::size_t alignment) {
        void* p = ::operator new(bytes, std::align_val_t(alignment));
        blocks_.emplace(p, Block{bytes, alignment});
        bytes_in_use_ += bytes;
        return p;
    }

    /// Frees a block this ledger handed out and answers its record, to be
    /// compared with the size and alignment of the release; a pointer it
    /// never handed out is left alone and answers nothing.
    [[nodiscard]] std::optional<Block> release(void* p) noexcept {
        const auto it = blocks_.find(p);
        if (it == blocks_.end()) {
            return std::nullopt;
        }
        const Block block = it->second;
        bytes_in_use_ -= block.bytes;
        ::operator delete(p, block.bytes, std::align_val_t(block.alignment));
        blocks_.erase(it);
        return block;
    }

    [[nodiscard]] std::size_t bytesInUse() const noexcept { return bytes_in_use_; }
    [[nodiscard]] std::size_t blocksInUse() const noexcept { return blocks_.size(); }

private:
    std::map<void*, Block> blocks_;
    std::size_t bytes_in_use_ = 0;
};

}  // namespace zelvo::ui::test
