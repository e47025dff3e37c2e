// A memory resource for the fuzz targets: counts every allocation attempt,
// fails the ones the input chooses (by throwing std::bad_alloc, as a real
// resource does), and checks every release against what it handed out.
// Independent of GoogleTest so that the libFuzzer builds need no test
// framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <new>

#include "fuzz_check.hpp"

namespace zelvo::ui::fuzz {

class ScriptedResource final : public std::pmr::memory_resource {
public:
    ScriptedResource() = default;
    ScriptedResource(const ScriptedResource&) = delete;
    ScriptedResource& operator=(const ScriptedResource&) = delete;
    ~ScriptedResource() override {
        for (const auto& [p, block] : blocks_) {
            ::operator delete(p, block.bytes, std::align_val_t(block.alignment));
        }
    }

    /// The `n`-th attempt from now fails (1 = the next one); 0 fails none.
    void failAttempt(std::uint64_t n) noexcept { fail_at_ = n == 0 ? 0 : attempts_ + n; }
    /// While on, every attempt fails.
    void failAlways(bool on) noexcept { fail_always_ = on; }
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
    [[nodiscard]] bool nextAttemptFails() const noexcept { return fail_always_ || attempts_ + 1 == fail_at_; }
    [[nodiscard]] std::uint64_t attempts() const noexcept { return attempts_; }
    [[nodiscard]] std::uint64_t failures() const noexcept { return failures_; }
    [[nodiscard]] std::size_t bytesInUse() const noexcept { return bytes_in_use_; }
    [[nodiscard]] std::size_t blocksInUse() const noexcept { return blocks_.size(); }

private:
    struct Block {
        std::size_t bytes;
        std::size_t alignment;
    };

    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        const bool fail = nextAttemptFails();
        ++attempts_;
        if (fail) {
            ++failures_;
            throw std::bad_alloc();
        }
        void* p = ::operator new(bytes, std::align_val_t(alignment));
        blocks_.emplace(p, Block{bytes, alignment});
        bytes_in_use_ += bytes;
        return p;
    }

    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        const auto it = blocks_.find(p);
        if (it == blocks_.end()) {
            disagree(Field("resource", "deallocate"), "a block this resource never handed out",
                     "only blocks handed out");
        }
        expectEq(Field("resource", "deallocate size"), bytes, it->second.bytes);
        expectEq(Field("resource", "deallocate alignment"), alignment, it->second.alignment);
        bytes_in_use_ -= it->second.bytes;
        ::operator delete(p, it->second.bytes, std::align_val_t(it->second.alignment));
        blocks_.erase(it);
    }

    [[nodiscard]] bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    std::map<void*, Block> blocks_;
    std::size_t bytes_in_use_ = 0;
    std::uint64_t attempts_ = 0;
    std::uint64_t failures_ = 0;
    std::uint64_t fail_at_ = 0;
    bool fail_always_ = false;
};

}  // namespace zelvo::ui::fuzz
