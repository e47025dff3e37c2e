// Reference model: the growable array that the canvas and the draw queue
// keep their records in, exactly as its rule reads. A count, a capacity and
// the records; when full, an append grows the capacity to
// capacity + capacity / 2 + 1 (saturating) until the new count fits, asks
// the allocator for one block, and on failure leaves everything as it was.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace zelvo::ui::model {

template <class T>
struct Array {
    /// The records in order; its size is the count.
    std::vector<T> items;
    std::uint64_t capacity = 0;
    /// Blocks asked of the allocator so far, failed ones included.
    std::uint64_t allocation_attempts = 0;
};

inline std::uint64_t grownCapacity(std::uint64_t capacity) {
    const std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t step = capacity / 2 + 1;
    if (capacity > largest - step) {
        return largest;
    }
    return capacity + step;
}

/// Appends a copy of `item`. `allocation_fails` is the allocator's answer
/// should it be asked for a block. Returns false for out of memory.
template <class T>
bool append(Array<T>& array, const T& item, bool allocation_fails) {
    const std::uint64_t count = array.items.size();
    if (count == array.capacity) {
        std::uint64_t new_capacity = array.capacity;
        while (new_capacity < count + 1) {
            new_capacity = grownCapacity(new_capacity);
        }
        array.allocation_attempts = array.allocation_attempts + 1;
        if (allocation_fails) {
            return false;
        }
        array.capacity = new_capacity;
    }
    array.items.push_back(item);
    return true;
}

/// Count 0; the capacity stays.
template <class T>
void clear(Array<T>& array) {
    array.items.clear();
}

/// Gives the storage back: count and capacity 0.
template <class T>
void release(Array<T>& array) {
    array.items.clear();
    array.capacity = 0;
}

}  // namespace zelvo::ui::model
