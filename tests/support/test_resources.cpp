#include "test_resources.hpp"

#include <gtest/gtest.h>

#include <new>

namespace zelvo::ui::test {

LeakCheckResource::~LeakCheckResource() {
    EXPECT_EQ(bytes_in_use_, 0U) << blocks_.size() << " block(s) still allocated";
    for (const auto& [p, block] : blocks_) {
        ::operator delete(p, block.bytes, std::align_val_t(block.alignment));
    }
}

void* LeakCheckResource::do_allocate(std::size_t bytes, std::size_t alignment) {
    void* p = ::operator new(bytes, std::align_val_t(alignment));
    blocks_.emplace(p, Block{bytes, alignment});
    bytes_in_use_ += bytes;
    ++allocations_;
    return p;
}

void LeakCheckResource::do_deallocate(void* p, std::size_t bytes, std::size_t alignment) {
    const auto it = blocks_.find(p);
    if (it == blocks_.end()) {
        ADD_FAILURE() << "deallocate of a block this resource did not hand out";
        return;
    }
    EXPECT_EQ(it->second.bytes, bytes) << "deallocate with another size than allocated";
    EXPECT_EQ(it->second.alignment, alignment) << "deallocate with another alignment than allocated";
    bytes_in_use_ -= it->second.bytes;
    ::operator delete(p, it->second.bytes, std::align_val_t(it->second.alignment));
    blocks_.erase(it);
    ++deallocations_;
}

void* FailingResource::do_allocate(std::size_t bytes, std::size_t alignment) {
    ++attempts_;
    if (fail_always_ || attempts_ == fail_at_) {
        ++failures_;
        throw std::bad_alloc();
    }
    return upstream_->allocate(bytes, alignment);
}

}  // namespace zelvo::ui::test
