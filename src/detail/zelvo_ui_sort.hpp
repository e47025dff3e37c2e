// A stable, in-place sort of large records by a signed 32-bit key that
// allocates nothing: its only working memory is one fixed buffer on the stack.
//
// Records are large (a draw command is over 200 bytes) and the keys small,
// so the sort works on keys and positions held in the buffer and moves each
// record as few times as it can:
//
// - Input that is already in order costs one scan of n - 1 comparisons;
//   input in non-increasing order is reversed, and its runs of equal keys
//   reversed back, so that ties keep their order.
// - A range that fits the buffer (a chunk) is sorted as 16-bit positions by
//   key, and then every record out of place moves once, along the cycles of
//   the permutation. The positions are sorted by an LSD radix over the key
//   bytes; up to 256 records by one counting pass when the keys span few
//   values, else by a counting pass on the top bits of each key's distance
//   from the smallest one, finished by insertion (std::sort below 7
//   records). When those buckets are crowded (one outlier puts the other
//   keys in one bucket), the radix passes sort the small chunk after all.
// - A larger range is sorted in two or four parts, which are then merged.
//   One merge scan over the keys records, per output position, which run it
//   comes from (one bit for two runs, two for four), plus running counts per
//   64 positions; from those the source of any output position is found in
//   constant time, so again every record out of place moves once, along the
//   cycles of the merge permutation. Four-way merges halve the passes over a
//   large range. A two-way merge too large for the buffer is first split in
//   two by a rotation; a four-way one becomes three two-way merges.
//
// Stable: equal keys keep their order. Comparisons: O(n log n).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "zelvo_ui_platform.hpp"

namespace zelvo::ui::sort_detail {

/// Lets the tests call the steps of a `StableKeySort` one by one (its
/// contract checks among them).
struct StableKeySortTestAccess;

/// Bits set in `x`. `std::popcount` becomes a library call on baseline
/// x86-64; the bit-parallel count below is a dozen inline operations.
[[nodiscard]] constexpr int countOnes(std::uint64_t x) noexcept {
#if defined(__POPCNT__)
    return std::popcount(x);
#else
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
#endif
}

/// 64-bit words of a merge map over 2^planes runs that fit `buffer_bytes`:
/// per word, `planes` words of run bits, one word of placed marks and a
/// 32-bit count per run but the last; plus each run's start.
[[nodiscard]] consteval std::size_t mergeMapWords(std::size_t buffer_bytes, unsigned planes) noexcept {
    const std::size_t runs = std::size_t{1} << planes;
    return (buffer_bytes - runs * sizeof(std::size_t)) /
           ((planes + 1) * sizeof(std::uint64_t) + (runs - 1) * sizeof(std::uint32_t));
}

/// Sorts records of type `T` by the `std::int32_t` member `Key`, ascending
/// and stable, using one `BufferBytes` buffer on the stack as its only
/// working memory.
template <class T, std::int32_t T::* Key, std::size_t BufferBytes>
class StableKeySort {
    static_assert(std::is_trivially_copyable_v<T>, "records are moved bytewise");
    friend struct StableKeySortTestAccess;

public:
    static void sort(T* items, std::size_t n) noexcept {
        if (n < 2 || sortedOrReversed(items, n)) {
            return;
        }
        // Deliberately uninitialised: each phase writes before it reads, and
        // clearing the buffer (64 KiB for the draw queue) would cost more than
        // many small sorts.
        Buffer buffer;  // NOLINT(cppcoreguidelines-pro-type-member-init)
        sortRange(items, n, buffer);
    }

    /// Records that one chunk sort handles (the rest are merged).
    static constexpr std::size_t kChunk = (BufferBytes - std::size_t{4} * 256 * sizeof(std::uint16_t)) /
                                          (sizeof(std::int32_t) + 2 * sizeof(std::uint16_t));
    /// Records that one two-way merge handles without first splitting it.
    static constexpr std::size_t kMergeSpan = mergeMapWords(BufferBytes, 1) * 64;
    /// Records that one four-way merge handles; a larger one is done as
    /// three two-way merges.
    static constexpr std::size_t kFourWaySpan = mergeMapWords(BufferBytes, 2) * 64;

private:
    // Up to this many records a chunk is sorted by the small-chunk passes,
    // which spare it the radix passes' fixed cost of four 256-entry count
    // tables unless its buckets are crowded (measured).
    static constexpr std::size_t kSmallMax = 256;
    // A small chunk whose keys lie within this many consecutive values is
    // sorted by one counting pass over them (typical draw orders: a few
    // layers). The same counters serve the bucket pass of a wider span, so
    // this is also its largest number of buckets.
    static constexpr std::size_t kSpanMax = 256;
    // Bits of a key's distance from the smallest one that the bucket pass
    // counts on, at most: as many buckets as counters.
    static constexpr unsigned kBucketBits = static_cast<unsigned>(std::bit_width(kSpanMax)) - 1;
    static_assert(std::size_t{1} << kBucketBits == kSpanMax, "the bucket bits must address every counter");
    // Below this many records a wide span goes to std::sort (insertion sort
    // at this size) instead of the bucket pass. Measured over whole sorts of
    // draw commands on fresh keys (4,096 distinct sequences per size), both
    // uniform random and in eight layers 65,536 apart: the bucket pass takes
    // 1.1 to 1.4 times std::sort's time at 3 to 5 records, about as much at
    // 6, and takes 0.91 of it at 7, 0.7 to 0.75 at 16, 0.55 to 0.6 at 24 and
    // 0.36 to 0.42 at 64.
    static constexpr std::size_t kInsertionMin = 7;
    // Shared-bucket pairs per record above which the buckets count as
    // crowded: random keys give about n / 8 to n / 2 over one to four
    // buckets per record (see bucketOrder), at most a quarter of the bound.
    static constexpr std::size_t kCrowdedPairs = 2;
    // How many steps ahead a cycle walk prefetches (measured; 0 for small
    // chunks, where the prefetches cost up to a tenth below a few dozen
    // records and a few per cent from 64 to 256).
    static constexpr unsigned kLookahead = 8;
    // How many records ahead a four-way merge scan prefetches each run's keys
    // (measured).
    static constexpr std::size_t kKeysAhead = 8;

    static_assert(kChunk <= 0xFFFF, "chunk positions and counts must fit 16 bits");
    static_assert(kChunk > kSmallMax, "the buffer must hold more than a small chunk");

    struct alignas(64) Buffer {
        std::byte bytes[BufferBytes];
    };

    // Chunk sort: key counts per byte, the keys, and two position arrays that
    // the radix passes move between.
    struct ChunkLayout {
        std::uint16_t counts[4][256];
        std::int32_t keys[kChunk];
        std::uint16_t order[2][kChunk];
    };

    // Small chunk sort: the keys, the keys packed with their positions (the
    // bucket pass's permutation), the positions in sorted order (the span
    // pass's), and counts per key value or bucket.
    struct SmallLayout {
        std::int32_t keys[kSmallMax];
        std::uint64_t packed[kSmallMax];
        std::uint16_t order[kSmallMax];
        std::uint16_t counts[kSpanMax];
    };

    static_assert(sizeof(ChunkLayout) <= BufferBytes && sizeof(SmallLayout) <= BufferBytes);

    [[nodiscard]] static std::int32_t key(const T* items, std::size_t i) noexcept { return items[i].*Key; }

    // Records go through memcpy: trivially copyable, and the compiler turns a
    // fixed-size copy into a few wide moves.
    static void copy(T* to, const T* from) noexcept { std::memcpy(static_cast<void*>(to), from, sizeof(T)); }

    // The record set aside while a cycle is walked: raw bytes, so that no
    // default constructor runs for it.
    struct Held {
        alignas(T) std::byte bytes[sizeof(T)];
        void take(const T* from) noexcept { std::memcpy(bytes, from, sizeof(T)); }
        void putTo(T* to) const noexcept { std::memcpy(static_cast<void*>(to), bytes, sizeof(T)); }
    };

    // ---- already ordered input -------------------------------------------

    // The frame's queue is often already sorted (or built back to front).
    // Two scans, each stopping at its first counterexample, cost no more than
    // one scan that tracks both answers, and an unsorted input fails both
    // within a few records. A large range that might be non-increasing is
    // checked and reversed in one pass instead.
    static bool sortedOrReversed(T* items, std::size_t n) noexcept {
        if (inOrder<false>(items, n)) {
            return true;
        }
        bool ties = false;
        if (n * sizeof(T) >= kFusedReverseBytes) {
            if (!reverseIfNonIncreasing(items, n, ties)) {
                return false;
            }
            if (ties) {
                restoreTies(items, n);
            }
            return true;
        }
        if (!inOrder<true>(items, n, &ties)) {
            return false;
        }
        // Without ties the reversal is the whole answer. (A reversal written
        // once before the branch compiles to a swap loop that g++ 12 runs 20%
        // slower: measured.)
        if (ties) {
            reverseKeepingTies(items, n);
        } else {
            std::reverse(items, items + n);
        }
        return true;
    }

    // From this size on, a range that might be non-increasing is checked and
    // reversed in one pass: far beyond the second-level cache, a check of its
    // own reads every key from further out (reversed, 100,000 draw commands
    // or 23 MB: the one pass takes 0.7 of the two passes' time), while in
    // cache the check interleaved with the swaps costs more than a scan of
    // its own (256 to 10,000 commands: 1.03 to 1.2 of their time).
    static constexpr std::size_t kFusedReverseBytes = std::size_t{8} << 20;

    // Whether the keys never decrease (never increase, if `Descending`; then
    // `*ties` tells whether two neighbours are equal). Eight pairs per
    // branch: one branch per pair costs more than the loads on a long
    // ordered input.
    template <bool Descending>
    static bool inOrder(const T* items, std::size_t n, bool* ties = nullptr) noexcept {
        constexpr std::size_t kBlock = 8;
        const auto holds = [](std::int32_t before, std::int32_t after) {
            return Descending ? before >= after : before <= after;
        };
        bool all = true;
        bool equal = false;
        std::int32_t previous = key(items, 0);
        std::size_t i = 1;
        for (; i + kBlock <= n; i += kBlock) {
            for (std::size_t k = i; k < i + kBlock; ++k) {
                const std::int32_t next = key(items, k);
                all &= holds(previous, next);
                equal |= previous == next;
                previous = next;
            }
            if (!all) {
                return false;
            }
        }
        for (; i < n; ++i) {
            const std::int32_t next = key(items, i);
            all &= holds(previous, next);
            equal |= previous == next;
            previous = next;
        }
        if constexpr (Descending) {
            *ties = equal;
        }
        return all;
    }

    // Reverses the range if its keys never increase, checking and swapping
    // in one pass from both ends inward: before two records are swapped, each
    // is checked against its inner neighbour, which has not moved yet, so
    // every neighbouring pair of the input is checked once. At the first pair
    // out of order the swaps so far are undone. `ties` tells whether two
    // neighbours are equal.
    static bool reverseIfNonIncreasing(T* items, std::size_t n, bool& ties) noexcept {
        bool equal = false;
        std::size_t swapped = 0;
        for (; swapped < n / 2; ++swapped) {
            const std::size_t front = swapped;
            const std::size_t back = n - 1 - swapped;
            const std::int32_t front_key = key(items, front);
            const std::int32_t after_front = key(items, front + 1);
            const std::int32_t before_back = key(items, back - 1);
            const std::int32_t back_key = key(items, back);
            if (front_key < after_front || before_back < back_key) {
                for (std::size_t k = 0; k < swapped; ++k) {
                    std::iter_swap(items + k, items + (n - 1 - k));
                }
                return false;
            }
            equal |= (front_key == after_front) | (before_back == back_key);
            std::iter_swap(items + front, items + back);
        }
        ties = equal;
        return true;
    }

    // Reversing a non-increasing sequence also reverses each run of equal
    // keys; turning every such run back restores their original order.
    static void reverseKeepingTies(T* items, std::size_t n) noexcept {
        std::reverse(items, items + n);
        restoreTies(items, n);
    }

    static void restoreTies(T* items, std::size_t n) noexcept {
        std::size_t first = 0;
        while (first < n) {
            std::size_t last = first + 1;
            while (last < n && key(items, last) == key(items, first)) {
                ++last;
            }
            std::reverse(items + first, items + last);
            first = last;
        }
    }

    // ---- ranges and chunks -----------------------------------------------

    // Equal parts (rather than fixed-size chunks) keep every merge balanced.
    // Four parts once two would not be chunks: each four-way merge saves a
    // pass over the range.
    static void sortRange(T* items, std::size_t n, Buffer& buffer) noexcept {
        if (n <= kChunk) {
            sortChunk(items, n, buffer);
            return;
        }
        if (n <= 2 * kChunk) {
            const std::size_t half = n / 2;
            sortRange(items, half, buffer);
            sortRange(items + half, n - half, buffer);
            mergeTwo(items, 0, half, n, buffer);
            return;
        }
        const std::size_t bounds[5] = {0, n / 4, n / 2, n / 2 + (n - n / 2) / 2, n};
        for (unsigned part = 0; part < 4; ++part) {
            sortRange(items + bounds[part], bounds[part + 1] - bounds[part], buffer);
        }
        mergeFour(items, bounds, buffer);
    }

    static void sortChunk(T* items, std::size_t n, Buffer& buffer) noexcept {
        if (n <= kSmallMax) {
            sortSmall(items, n, buffer);
        } else {
            applyPermutation<kLookahead>(items, radixOrder(items, n, buffer), n);
        }
    }

    // A small chunk. Keys spanning few values take one exact counting pass;
    // a wide span is ordered by its top bits and then finished by insertion,
    // or by the radix passes when the buckets are crowded. Below
    // kInsertionMin records a wide span goes to std::sort. The sorted packed
    // values serve as the permutation as they are: no pass unpacks their
    // positions.
    static void sortSmall(T* items, std::size_t n, Buffer& buffer) noexcept {
        auto& layout = *::new (static_cast<void*>(buffer.bytes)) SmallLayout;
        // Gather first, two keys per 8-byte store, then take the bounds over
        // the contiguous keys. One key per store, g++ 12 vectorises the gather
        // by assembling each four keys in a stack slot and reloading them as
        // one vector, and every reload stalls its store forwarding: 90 of the
        // 690 ns of a sort of 64 random keys (measured). Fused into one loop,
        // the bounds are vectorised over keys assembled the same way.
        std::size_t gathered = 0;
        for (; gathered + 2 <= n; gathered += 2) {
            const std::int32_t two[2] = {key(items, gathered), key(items, gathered + 1)};
            std::memcpy(layout.keys + gathered, two, sizeof(two));
        }
        if (gathered < n) {
            layout.keys[gathered] = key(items, gathered);
        }
        std::int32_t low = layout.keys[0];
        std::int32_t high = low;
        for (std::size_t i = 1; i < n; ++i) {
            low = std::min(low, layout.keys[i]);
            high = std::max(high, layout.keys[i]);
        }
        const std::uint32_t span = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low);
        if (span < kSpanMax) {
            applyPermutation<0>(items, spanOrder(layout, n, low, span), n);
        } else if (n < kInsertionMin) {
            applyPermutation<0>(items, packedOrder(layout, n), n);
        } else if (bucketOrder(layout, n, low, span)) {
            applyPermutation<0>(items, layout.packed, n);
        } else {
            applyPermutation<0>(items, radixOrder(items, n, buffer), n);
        }
    }

    // A stable counting sort over the key values low..low + span. The bucket
    // pass with shift 0 and span + 1 buckets would do the same, its insertion
    // moving nothing, but it measured 14 to 38% slower on whole sorts of 4 to
    // 256 draw commands in eight layers or over a span of 255 (fresh keys,
    // medians of three runs): it packs the keys, scans them for the insertion
    // and unpacks them, where this writes the positions directly. Without the
    // insertion scan it was still 2 to 8% slower.
    static std::uint16_t* spanOrder(SmallLayout& layout, std::size_t n, std::int32_t low,
                                    std::uint32_t span) noexcept {
        const auto slot = [low](std::int32_t k) {
            return static_cast<std::uint32_t>(k) - static_cast<std::uint32_t>(low);
        };
        std::memset(layout.counts, 0, sizeof(layout.counts));
        for (std::size_t i = 0; i < n; ++i) {
            ++layout.counts[slot(layout.keys[i])];
        }
        toOffsets(layout.counts, span + 1);
        for (std::size_t i = 0; i < n; ++i) {
            layout.order[layout.counts[slot(layout.keys[i])]++] = static_cast<std::uint16_t>(i);
        }
        return layout.order;
    }

    // One counting pass on the top bits of key - low places each key, packed
    // with its position, in its bucket, so the packed values are nearly in
    // order and the insertion pass after it has few of them to move
    // (std::sort of random packed values mispredicts about half of its
    // comparisons). Leaves the sorted values in `layout.packed`, or returns
    // false, having moved nothing, when the buckets are crowded enough (one
    // outlier key puts all others in one bucket) that insertion would cost
    // more than the radix passes.
    static bool bucketOrder(SmallLayout& layout, std::size_t n, std::int32_t low,
                            std::uint32_t span) noexcept {
        // The power of two from 2n to 4n - 4 up to 128 records (two to four
        // buckets per record), then all kSpanMax counters (one to two per
        // record): few keys share a bucket, and the offsets pass stays short
        // for a few dozen records. The span is at least kSpanMax, so it has
        // more than `bits` bits: the shift is at least 1.
        const unsigned bits = std::min(unsigned{kBucketBits},
                                       static_cast<unsigned>(std::bit_width(2 * n - 1)));
        const std::size_t buckets = std::size_t{1} << bits;
        const unsigned shift = static_cast<unsigned>(std::bit_width(span)) - bits;
        const auto relative = [low](std::int32_t k) {
            return static_cast<std::uint32_t>(k) - static_cast<std::uint32_t>(low);
        };
        // All kSpanMax counters: a fixed size is inlined (one string store),
        // where the exact size is a library call, which measured no faster
        // from 16 to 256 records.
        std::memset(layout.counts, 0, sizeof(layout.counts));
        // Pairs of keys that share a bucket: an upper bound on the insertion
        // pass's moves.
        std::size_t pairs = 0;
        for (std::size_t i = 0; i < n; ++i) {
            pairs += layout.counts[relative(layout.keys[i]) >> shift]++;
        }
        if (pairs > kCrowdedPairs * n) {
            return false;
        }
        toOffsets(layout.counts, buckets);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t r = relative(layout.keys[i]);
            layout.packed[layout.counts[r >> shift]++] = (std::uint64_t{r} << 16) | i;
        }
        insertNearlySorted(layout.packed, n);
        return true;
    }

    // Insertion sort of distinct values that are mostly in order, out of
    // order only within a bucket. Half of the pairs that share a bucket are
    // inverted, at random, so a branch on "does this value move" would
    // mispredict on each of them: a value that moves one place (most of
    // those that move) is placed without a branch, by a min and max against
    // the prefix's largest value kept in a register. Only a value below the
    // prefix's second largest, one that moves two places or more, takes the
    // insertion loop. Moves: as many as the values' inversions.
    static void insertNearlySorted(std::uint64_t* values, std::size_t n) noexcept {
        std::uint64_t top = values[0];  // values[i - 1]: the largest so far
        std::uint64_t below = 0;        // values[i - 2], or 0 while there is none
        for (std::size_t i = 1; i < n; ++i) {
            const std::uint64_t value = values[i];
            if (value < below) [[unlikely]] {
                std::size_t at = i;
                while (at > 0 && values[at - 1] > value) {
                    values[at] = values[at - 1];
                    --at;
                }
                values[at] = value;
                below = values[i - 1];
                continue;
            }
            // Written as selects, which g++ turns into two conditional moves:
            // a chain of two operations per value through `top`.
            const bool rises = top < value;
            below = rises ? top : value;
            top = rises ? value : top;
            values[i - 1] = below;
            values[i] = top;
        }
    }

    // Each key packed with its position (sign-flipped key high, position
    // low): the packed values are distinct, so any sort of them, here
    // std::sort (in place, O(n log n) comparisons), yields the stable order.
    static std::uint64_t* packedOrder(SmallLayout& layout, std::size_t n) noexcept {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t k = static_cast<std::uint32_t>(layout.keys[i]) ^ 0x8000'0000U;
            layout.packed[i] = (std::uint64_t{k} << 16) | i;
        }
        std::sort(layout.packed, layout.packed + n);
        return layout.packed;
    }

    // Byte `byte` of `k` as an unsigned digit; the sign bit is flipped so
    // that unsigned digit order is signed key order.
    [[nodiscard]] static unsigned digit(std::int32_t k, unsigned byte) noexcept {
        return ((static_cast<std::uint32_t>(k) ^ 0x8000'0000U) >> (8 * byte)) & 0xFF;
    }

    // LSD radix over the four key bytes, least significant first; each pass is
    // a stable counting scatter of positions. A byte that every key shares
    // needs no pass: draw orders are mostly small, so usually one pass runs.
    // Returns the sorted positions, or nullptr when the keys are already in
    // order (a chunk of nearly sorted input often is).
    static std::uint16_t* radixOrder(const T* items, std::size_t n, Buffer& buffer) noexcept {
        auto& layout = *::new (static_cast<void*>(buffer.bytes)) ChunkLayout;
        std::memset(layout.counts, 0, sizeof(layout.counts));
        bool ascending = true;
        std::int32_t previous = key(items, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t k = key(items, i);
            ascending = ascending && previous <= k;
            previous = k;
            layout.keys[i] = k;
            for (unsigned byte = 0; byte < 4; ++byte) {
                ++layout.counts[byte][digit(k, byte)];
            }
        }
        if (ascending) {
            return nullptr;
        }
        const auto shared = [&layout, n](unsigned byte) {
            return layout.counts[byte][digit(layout.keys[0], byte)] == n;
        };
        // Keys out of order are not all equal, so some byte differs.
        unsigned byte = 0;
        while (shared(byte)) {
            ++byte;
        }
        std::uint16_t* from = layout.order[0];
        std::uint16_t* spare = layout.order[1];
        toOffsets(layout.counts[byte], 256);
        scatterFirst(layout.keys, from, n, byte, layout.counts[byte]);
        for (++byte; byte < 4; ++byte) {
            if (!shared(byte)) {
                toOffsets(layout.counts[byte], 256);
                scatter(layout.keys, from, spare, n, byte, layout.counts[byte]);
                std::swap(from, spare);
            }
        }
        return from;
    }

    // Counts to the offsets where each value's first position goes.
    static void toOffsets(std::uint16_t* counts, std::size_t values) noexcept {
        std::uint16_t sum = 0;
        for (std::size_t d = 0; d < values; ++d) {
            const std::uint16_t count = counts[d];
            counts[d] = sum;
            sum = static_cast<std::uint16_t>(sum + count);
        }
    }

    // The first pass scatters the positions in input order.
    static void scatterFirst(const std::int32_t* keys, std::uint16_t* to, std::size_t n, unsigned byte,
                             std::uint16_t* offsets) noexcept {
        for (std::size_t i = 0; i < n; ++i) {
            to[offsets[digit(keys[i], byte)]++] = static_cast<std::uint16_t>(i);
        }
    }

    static void scatter(const std::int32_t* keys, const std::uint16_t* from, std::uint16_t* to, std::size_t n,
                        unsigned byte, std::uint16_t* offsets) noexcept {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint16_t position = from[i];
            to[offsets[digit(keys[position], byte)]++] = position;
        }
    }

    // The low 16 bits of `order[i]` name the record that belongs at i: a
    // position, or a packed value with its key above them. Each cycle is
    // walked once with its first record held aside, so every misplaced record
    // is copied once, plus one more copy per cycle (the held record goes out
    // and back); a record already in place is not touched. Visited positions
    // are marked by pointing them at themselves. Nothing to do for nullptr.
    template <unsigned Lookahead, class Position>
    static void applyPermutation(T* items, Position* order, std::size_t n) noexcept {
        if (order == nullptr) {
            return;
        }
        const auto source = [order](std::size_t at) -> std::size_t {
            return static_cast<std::uint16_t>(order[at]);
        };
        for (std::size_t start = 0; start < n; ++start) {
            if (source(start) != start) {
                followCycle<Lookahead>(items, start, source,
                                       [order](std::size_t at) { order[at] = static_cast<Position>(at); });
            }
        }
    }

    // Walks the cycle through `start` of a permutation given by `source(at)`
    // (where the record for position `at` comes from), holding the record at
    // `start` aside; `markPlaced(at)` is told of every position filled.
    //
    // Sources depend on the map only, never on the records, so a scout runs
    // `Lookahead` steps ahead and prefetches the records to come: the copies'
    // cache misses then overlap instead of queueing one behind the other.
    template <unsigned Lookahead, class Source, class MarkPlaced>
    static void followCycle(T* items, std::size_t start, Source source, MarkPlaced markPlaced) noexcept {
        Held held;  // NOLINT(cppcoreguidelines-pro-type-member-init): filled by take() first
        held.take(items + start);
        std::size_t next = source(start);
        [[maybe_unused]] std::size_t scout = next;
        if constexpr (Lookahead > 0) {
            for (unsigned step = 0; step < Lookahead && scout != start; ++step) {
                scout = source(scout);
                prefetchRecord(items + scout);
            }
        }
        std::size_t hole = start;
        while (next != start) {
            if constexpr (Lookahead > 0) {
                if (scout != start) {
                    scout = source(scout);
                    prefetchRecord(items + scout);
                }
            }
            copy(items + hole, items + next);
            markPlaced(hole);
            hole = next;
            next = source(hole);
        }
        held.putTo(items + hole);
        markPlaced(hole);
    }

    // A record spans several cache lines, four or five for a draw command:
    // fetch them all.
    static void prefetchRecord(const T* record) noexcept {
        const char* bytes = reinterpret_cast<const char*>(record);
        for (std::size_t offset = 0; offset < sizeof(T); offset += 64) {
            __builtin_prefetch(bytes + offset);
        }
        __builtin_prefetch(bytes + sizeof(T) - 1);
    }

    // ---- merge maps ----------------------------------------------------------

    // The map of one merge of 2^Planes runs over output positions 0..n-1:
    // per position the run it takes its next record from, as Planes bit
    // planes; per 64 positions the count of each run's positions before them
    // (the last run's is implied); and which positions have received their
    // record.
    template <unsigned Planes>
    struct RunMap {
        static constexpr unsigned kRuns = 1U << Planes;
        static constexpr std::size_t kWords = mergeMapWords(BufferBytes, Planes);
        static_assert(kWords > 0, "the buffer must hold a merge map");

        std::size_t run_start[kRuns];
        std::uint64_t planes[kWords][Planes];
        std::uint32_t before[kWords][kRuns - 1];
        std::uint64_t placed[kWords];
    };
    using TwoRunMap = RunMap<1>;
    using FourRunMap = RunMap<2>;
    static_assert(sizeof(TwoRunMap) <= BufferBytes && sizeof(FourRunMap) <= BufferBytes);

    // Run of output position `at`, and the positions of `at`'s word that
    // belong to the same run.
    template <unsigned Planes>
    [[nodiscard]] static unsigned runAt(const RunMap<Planes>& map, std::size_t word, unsigned bit,
                                        std::uint64_t& same_run) noexcept {
        unsigned run = 0;
        same_run = ~std::uint64_t{0};
        for (unsigned plane = 0; plane < Planes; ++plane) {
            const std::uint64_t bits = map.planes[word][plane];
            const unsigned set = (bits >> bit) & 1;
            run |= set << plane;
            same_run &= set != 0 ? bits : ~bits;
        }
        return run;
    }

    // Once the planes are written: the counts before each word and the placed
    // marks (the unused tail of the last word counts as placed, so the cycle
    // search never starts there).
    template <unsigned Planes>
    static void finishMap(RunMap<Planes>& map, std::size_t n) noexcept {
        constexpr unsigned kRuns = RunMap<Planes>::kRuns;
        std::uint32_t counts[kRuns] = {};
        const std::size_t words = (n + 63) / 64;
        for (std::size_t word = 0; word < words; ++word) {
            std::uint64_t in_word[kRuns];
            for (unsigned run = 0; run < kRuns; ++run) {
                in_word[run] = ~std::uint64_t{0};
            }
            for (unsigned plane = 0; plane < Planes; ++plane) {
                const std::uint64_t bits = map.planes[word][plane];
                for (unsigned run = 0; run < kRuns; ++run) {
                    in_word[run] &= ((run >> plane) & 1) != 0 ? bits : ~bits;
                }
            }
            for (unsigned run = 0; run + 1 < kRuns; ++run) {
                map.before[word][run] = counts[run];
                counts[run] += static_cast<std::uint32_t>(countOnes(in_word[run]));
            }
            map.placed[word] = 0;
        }
        // The last word holds 1..64 positions; (n - 1) % 64 + 1 of them, so
        // a shift in two steps also covers a full word without a branch.
        map.placed[words - 1] = (~std::uint64_t{0} << 1) << ((n - 1) % 64);
    }

    // Where output position `at` takes its record from: the next unread
    // record of its run, i.e. the run's start plus the run's positions before
    // `at`.
    template <unsigned Planes>
    [[nodiscard]] static std::size_t mapSource(const RunMap<Planes>& map, std::size_t at) noexcept {
        const std::size_t word = at / 64;
        const unsigned bit = at % 64;
        std::uint64_t same_run = 0;
        const unsigned run = runAt(map, word, bit, same_run);
        const auto in_word = static_cast<std::size_t>(countOnes(same_run & ((std::uint64_t{1} << bit) - 1)));
        std::size_t before = 0;
        if (run + 1 < RunMap<Planes>::kRuns) {
            before = map.before[word][run];
        } else {
            before = word * 64;
            for (unsigned other = 0; other + 1 < RunMap<Planes>::kRuns; ++other) {
                before -= map.before[word][other];
            }
        }
        return map.run_start[run] + before + in_word;
    }

    // Moves every record along the cycles of the mapped permutation. In a
    // four-way merge a position that is its own source (common in nearly
    // sorted input) is only marked.
    template <unsigned Planes>
    static void followMapCycles(T* items, std::size_t n, RunMap<Planes>& map) noexcept {
        const auto source = [&map](std::size_t at) { return mapSource(map, at); };
        const auto placed = [&map](std::size_t at) { map.placed[at / 64] |= std::uint64_t{1} << (at % 64); };
        const std::size_t words = (n + 63) / 64;
        for (std::size_t word = 0; word < words; ++word) {
            while (const std::uint64_t open = ~map.placed[word]) {
                const std::size_t start = word * 64 + static_cast<std::size_t>(std::countr_zero(open));
                // A trimmed two-way merge has no such position: its first
                // output comes from the right run, so every left record has a
                // right one before it, and its last from the left run, so every
                // right record has a left one after it.
                if (Planes > 1 && source(start) == start) {
                    placed(start);
                } else {
                    followCycle<kLookahead>(items, start, source, placed);
                }
            }
        }
    }

    // ---- two-way merges -------------------------------------------------------

    // Merges the sorted runs [lo, mid) and [mid, hi). The leading left records
    // no greater than the right run's first, and the trailing right records no
    // less than the left run's last, are already in place and left out (found
    // by galloping, so nearly sorted input pays little).
    static void mergeTwo(T* items, std::size_t lo, std::size_t mid, std::size_t hi, Buffer& buffer) noexcept {
        if (lo == mid || mid == hi || key(items, mid - 1) <= key(items, mid)) {
            return;
        }
        lo = firstGreaterFromLeft(items, lo, mid, key(items, mid));
        hi = firstNotLessFromRight(items, mid, hi, key(items, mid - 1));
        if (hi - lo <= kMergeSpan) {
            auto& map = *::new (static_cast<void*>(buffer.bytes)) TwoRunMap;
            mapTwo(items + lo, mid - lo, hi - lo, map);
            finishMap(map, hi - lo);
            followMapCycles(items + lo, hi - lo, map);
        } else {
            splitMerge(items, lo, mid, hi, buffer);
        }
    }

    // A merge whose map does not fit the buffer becomes two independent
    // merges: cut the longer run in half, find where its middle record falls
    // in the other run, and rotate the two inner parts past each other.
    static void splitMerge(T* items, std::size_t lo, std::size_t mid, std::size_t hi,
                           Buffer& buffer) noexcept {
        std::size_t cut_left = 0;
        std::size_t cut_right = 0;
        if (mid - lo >= hi - mid) {
            cut_left = lo + (mid - lo) / 2;
            cut_right = firstNotLess(items, mid, hi, key(items, cut_left));
        } else {
            cut_right = mid + (hi - mid) / 2;
            cut_left = firstGreater(items, lo, mid, key(items, cut_right));
        }
        std::rotate(items + cut_left, items + mid, items + cut_right);
        const std::size_t new_mid = cut_left + (cut_right - mid);
        mergeTwo(items, lo, cut_left, new_mid, buffer);
        mergeTwo(items, new_mid, cut_right, hi, buffer);
    }

    static std::size_t firstGreater(const T* items, std::size_t first, std::size_t last,
                                    std::int32_t pivot) noexcept {
        const T* found = std::partition_point(items + first, items + last,
                                              [pivot](const T& item) { return item.*Key <= pivot; });
        return static_cast<std::size_t>(found - items);
    }

    static std::size_t firstNotLess(const T* items, std::size_t first, std::size_t last,
                                    std::int32_t pivot) noexcept {
        const T* found = std::partition_point(items + first, items + last,
                                              [pivot](const T& item) { return item.*Key < pivot; });
        return static_cast<std::size_t>(found - items);
    }

    // First position in the ascending [first, last) with a key above `pivot`,
    // probing 1, 2, 4, ... places from the left: O(log d) comparisons for an
    // answer d places in. The last key must be above `pivot`, so the probes
    // stop there at the latest.
    static std::size_t firstGreaterFromLeft(const T* items, std::size_t first, std::size_t last,
                                            std::int32_t pivot) noexcept {
#ifndef NDEBUG
        // Else the probes would read before an empty range, or stay at its
        // last key for ever.
        if (first >= last || key(items, last - 1) <= pivot) {
            contractStop("sort: a gallop from the left needs a last key above the pivot");
        }
#endif
        std::size_t known = first;  // [first, known) is <= pivot
        for (std::size_t step = 1;; step *= 2) {
            const std::size_t probe = known + std::min(step, last - known) - 1;
            if (key(items, probe) > pivot) {
                return firstGreater(items, known, probe, pivot);
            }
            known = probe + 1;
        }
    }

    // First position in the ascending [first, last) with a key not below
    // `pivot`, probing 1, 2, 4, ... places from the right. The first key must
    // be below `pivot`.
    static std::size_t firstNotLessFromRight(const T* items, std::size_t first, std::size_t last,
                                             std::int32_t pivot) noexcept {
#ifndef NDEBUG
        // Else the probes would read at an empty range, or stay at its first
        // key for ever.
        if (first >= last || key(items, first) >= pivot) {
            contractStop("sort: a gallop from the right needs a first key below the pivot");
        }
#endif
        std::size_t known = last;  // [known, last) is >= pivot
        for (std::size_t step = 1;; step *= 2) {
            const std::size_t probe = known - std::min(step, known - first);
            if (key(items, probe) < pivot) {
                return firstNotLess(items, probe + 1, known, pivot);
            }
            known = probe;
        }
    }

    // The merge of [0, left) and [left, n) on keys only: bit k is set when
    // output position k takes the right run's next record; a tie takes the
    // left one (stability). Each inner round is bounded so that neither run
    // can run out inside it, which leaves it branch-free: random keys would
    // mispredict half of the comparisons. The runs are trimmed, so the left
    // one ends with the greatest key and the right one runs out first: the
    // positions after it take the left run, bit 0.
    static void mapTwo(const T* items, std::size_t left, std::size_t n, TwoRunMap& map) noexcept {
#ifndef NDEBUG
        // What the trims leave: two runs, the first output from the right one
        // (so no position of a two-way merge is its own source) and the last
        // from the left one.
        if (left == 0 || left >= n) {
            contractStop("sort: a trimmed two-way merge needs two non-empty runs");
        }
        if (key(items, left) >= key(items, 0)) {
            contractStop("sort: a trimmed two-way merge must start with the right run");
        }
        if (key(items, left - 1) <= key(items, n - 1)) {
            contractStop("sort: a trimmed two-way merge's left run must end with the greatest key");
        }
#endif
        map.run_start[0] = 0;
        map.run_start[1] = left;
        const T* a = items;
        const T* const a_end = items + left;
        const T* b = items + left;
        const T* const b_end = items + n;
        std::size_t word = 0;
        std::uint64_t bits = 0;
        unsigned bit = 0;
        while (b < b_end) {
            const std::size_t steps = std::min({std::size_t{64} - bit, static_cast<std::size_t>(a_end - a),
                                                static_cast<std::size_t>(b_end - b)});
#ifndef NDEBUG
            // Runs out of order can still use up the left run first; the
            // round would then take no step, for ever.
            if (steps == 0) {
                contractStop("sort: the left run of a two-way merge ran out first");
            }
#endif
            for (std::size_t step = 0; step < steps; ++step) {
                const bool take_b = (*b).*Key < (*a).*Key;
                bits |= static_cast<std::uint64_t>(take_b) << (bit + step);
                b += take_b ? 1 : 0;
                a += take_b ? 0 : 1;
            }
            bit += static_cast<unsigned>(steps);
            if (bit == 64) {
                map.planes[word++][0] = bits;
                bits = 0;
                bit = 0;
            }
        }
        map.planes[word][0] = bits;
        for (std::size_t rest = word + 1; rest * 64 < n; ++rest) {
            map.planes[rest][0] = 0;
        }
    }

    // ---- four-way merges ------------------------------------------------------

    // Merges the four sorted runs between `bounds`. Without room for its map
    // it becomes three two-way merges (which split themselves as needed).
    static void mergeFour(T* items, const std::size_t (&bounds)[5], Buffer& buffer) noexcept {
        bool ordered = true;
        for (unsigned run = 1; run < 4; ++run) {
            ordered = ordered && key(items, bounds[run] - 1) <= key(items, bounds[run]);
        }
        if (ordered) {
            return;
        }
        if (bounds[4] > kFourWaySpan) {
            mergeTwo(items, bounds[0], bounds[1], bounds[2], buffer);
            mergeTwo(items, bounds[2], bounds[3], bounds[4], buffer);
            mergeTwo(items, bounds[0], bounds[2], bounds[4], buffer);
            return;
        }
        auto& map = *::new (static_cast<void*>(buffer.bytes)) FourRunMap;
        mapFour(items, bounds, map);
        finishMap(map, bounds[4]);
        followMapCycles(items, bounds[4], map);
    }

    // The four-way merge on keys only. Each head is ranked by its key
    // widened with its run number below it, so that the smallest is unique
    // and a tie goes to the earlier run (stability); a used-up run ranks
    // above every head.
    static void mapFour(const T* items, const std::size_t (&bounds)[5], FourRunMap& map) noexcept {
        constexpr std::int64_t kUsedUp = std::numeric_limits<std::int64_t>::max();
        std::size_t head[4];
        std::int64_t rank[4];
        for (unsigned run = 0; run < 4; ++run) {
#ifndef NDEBUG
            if (bounds[run] >= bounds[run + 1]) {
                contractStop("sort: a four-way merge needs four non-empty runs");
            }
#endif
            map.run_start[run] = bounds[run];
            head[run] = bounds[run];
            rank[run] = widened(items, head[run], run);  // no run is empty
        }
        const std::size_t n = bounds[4];
        for (std::size_t word = 0; word * 64 < n; ++word) {
            const std::size_t steps = std::min<std::size_t>(64, n - word * 64);
            std::uint64_t low = 0;
            std::uint64_t high = 0;
            for (std::size_t step = 0; step < steps; ++step) {
                // A two-level tree, not a chain of three.
                const std::int64_t low_pair = std::min(rank[0], rank[1]);
                const std::int64_t high_pair = std::min(rank[2], rank[3]);
                const std::int64_t least = std::min(low_pair, high_pair);
                const auto run = static_cast<unsigned>(least & 3);
                low |= static_cast<std::uint64_t>(run & 1) << step;
                high |= static_cast<std::uint64_t>(run >> 1) << step;
                const std::size_t next = ++head[run];
                const std::size_t last = bounds[run + 1];
                rank[run] = next < last ? widened(items, next, run) : kUsedUp;
                // The four streams interleave at random, which defeats the
                // hardware's stride prefetcher: fetch each run's keys ahead.
                __builtin_prefetch(items + std::min(next + kKeysAhead, last - 1));
            }
            map.planes[word][0] = low;
            map.planes[word][1] = high;
        }
    }

    [[nodiscard]] static std::int64_t widened(const T* items, std::size_t i, unsigned run) noexcept {
        return static_cast<std::int64_t>(key(items, i)) * 4 + run;
    }
};

}  // namespace zelvo::ui::sort_detail
