/*
 * The leak checker records each block in its BlockLedger and checks every release against it. The
 * failing resource asks its FailurePlan before each allocation and forwards the rest upstream.
 */
#include "test_resources.hpp"

#include <gtest/gtest.h>

#include <new>
#include <optional>

namespace zelvo::ui::test {

LeakCheckResource::~LeakCheckResource() {
    EXPECT_EQ(bytesInUse(), 0U) << blocksInUse() << " block(s) still allocated";
}

void* LeakCheckResource::do_allocate(std::size_t bytes, std::size_t alignment) {
    void* p = ledger_.allocate(bytes, alignment);
    ++allocations_;
    return p;
}

// A pointer this resource did not hand out fails the test and is not counted as a deallocation.
void LeakCheckResource::do_deallocate(void* p, std::size_t bytes, std::size_t alignment) {
    const std::optional<BlockLedger::Block> block = ledger_.release(p);
    if (!block) {
        ADD_FAILURE() << "deallocate of a block this resource did not hand out";
        return;
    }
    EXPECT_EQ(block->bytes, bytes) << "deallocate with another size than allocated";
    EXPECT_EQ(block->alignment, alignment) << "deallocate with another alignment than allocated";
    ++deallocations_;
}

void* FailingResource::do_allocate(std::size_t bytes, std::size_t alignment) {
    // Throws before calling upstream, so a failed attempt takes no memory.
    if (plan_.attempt()) {
        throw std::bad_alloc();
    }
    return upstream_->allocate(bytes, alignment);
}

}  // namespace zelvo::ui::test
