// Fuzz target for the stable key sort itself, over a small record and a
// 6 KiB buffer: chunks of a few hundred records, four-way merges of a few
// thousand, split merges from about 20,000, so that every path of the sort
// (the sorted and reversed scans, the small, counting and radix chunk
// orders, the two- and four-way merges, the four-way merge done as two-way
// ones, the split of a merge too large for the buffer) is reached by inputs
// that run in a millisecond or less. The draw queue drives the same template
// with the production buffer (see fuzz_queue.cpp).
//
// The input is a sequence of appends of up to 16,384 keys in shapes the sort
// cares about (runs, ascending and descending input, few distinct keys, one
// varying key byte, the extremes, ...), host writes to single keys,
// reversals, clears and sorts of the whole array or of any range of it.
//
// No model is needed: before every sort each record is tagged with its
// position, so the one right result is the records ordered by (key, tag).
// After the sort the range must be ordered by (key, tag), every tag of the
// range must appear once with the key it had, and every record outside the
// range must be untouched. All storage is static and reused: an input
// allocates nothing.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "detail/zelvo_ui_sort.hpp"
#include "fuzz_check.hpp"
#include "fuzz_input.hpp"
#include "fuzz_run.hpp"

namespace zelvo::ui::fuzz {
namespace {

struct SmallRecord {
    std::int32_t key;
    std::uint32_t tag;    // position before the sort
    std::uint32_t check;  // a function of key and tag: a record copied in part shows
};

using SmallSort = sort_detail::StableKeySort<SmallRecord, &SmallRecord::key, std::size_t{6} * 1024>;

// Room for a merge too large for the buffer (over 19,584 records) with
// uneven runs.
constexpr std::size_t kMaxRecords = std::size_t{1} << 15;
constexpr std::size_t kMaxAppend = std::size_t{1} << 14;
// Records sorted or checked per input, at most: two sorts of the full
// array. The same in every build, so that an input does the same wherever it
// runs.
constexpr std::uint64_t kWorkBudget = std::uint64_t{1} << 17;

enum class Op : std::uint8_t { append, sort_all, sort_range, write_key, reverse, clear, count };

constexpr const char* kOpNames[] = {"append", "sort_all", "sort_range", "write_key", "reverse", "clear"};
static_assert(std::size(kOpNames) == static_cast<std::size_t>(Op::count));

constexpr std::uint32_t checkOf(std::int32_t key, std::uint32_t tag) noexcept {
    return (tag * 0x9E3779B1U) ^ static_cast<std::uint32_t>(key) ^ 0x5A5A5A5AU;
}

// The records and the oracle's view of them, for the whole run.
struct Storage {
    std::array<SmallRecord, kMaxRecords> records;
    std::array<std::int32_t, kMaxRecords> keys_before;
    std::array<std::uint64_t, kMaxRecords / 64> seen;
};

Storage& storage() {
    static Storage instance;
    return instance;
}

class SortHarness {
public:
    explicit SortHarness(FuzzInput& input) : in_(input), records_(storage().records.data()) {}

    SortHarness(const SortHarness&) = delete;
    SortHarness& operator=(const SortHarness&) = delete;
    ~SortHarness() = default;

    void step() {
        const auto op = static_cast<Op>(in_.byte() % static_cast<std::uint8_t>(Op::count));
        switch (op) {
            case Op::append: append(); break;
            case Op::sort_all: sortAndCheck(0, size_); break;
            case Op::sort_range: sortRange(); break;
            case Op::write_key: writeKey(); break;
            case Op::reverse: reverse(); break;
            case Op::clear: size_ = 0; break;
            case Op::count: break;
        }
    }

    static const char* opName(std::uint8_t raw) noexcept {
        return kOpNames[raw % static_cast<std::uint8_t>(Op::count)];
    }

    [[nodiscard]] bool exhausted() const noexcept { return work_ > kWorkBudget; }

private:
    void append() {
        const std::uint8_t low = in_.byte();
        const std::uint8_t shift = in_.byte();
        // Up to 256 keys in half of the appends, up to 512 in a quarter, and
        // so on: most inputs stay small and quick.
        const std::size_t wanted = (std::size_t{low} + 1) << std::min(std::countr_one(shift), 6);
        static_assert((std::size_t{255} + 1) << 6 == kMaxAppend);
        const std::size_t n = std::min(wanted, kMaxRecords - size_);
        const std::uint8_t pattern = in_.byte();
        const std::uint8_t parameter = in_.byte();
        std::uint64_t state = in_.bits32();
        for (std::size_t i = 0; i < n; ++i) {
            records_[size_] = SmallRecord{shapedKey(pattern, parameter, i, n, nextRandom(state)), 0, 0};
            ++size_;
            ++appended_;
        }
    }

    // The key of record `i` of an append of `n` in the given shape.
    [[nodiscard]] std::int32_t shapedKey(std::uint8_t pattern, std::uint8_t parameter, std::size_t i,
                                         std::size_t n, std::uint64_t r) const noexcept {
        const auto run = static_cast<std::int64_t>(1 + parameter % 16);
        const auto index = static_cast<std::int64_t>(i);
        const std::uint64_t distinct = 1 + parameter % 4;
        std::int64_t key = 0;
        switch (pattern % 14) {
            case 0:  // few distinct keys; with bit 7 of `parameter` nearly all the lowest
                     // (with bit 6 too, the highest)
                if ((parameter & 0x80) != 0 && r % 16 != 0) {
                    key = (parameter & 0x40) != 0 ? static_cast<std::int64_t>(distinct - 1) : 0;
                } else {
                    key = static_cast<std::int64_t>((r >> 32) % distinct);
                }
                break;
            case 1: key = index / run; break;   // ascending runs
            case 2: key = -index / run; break;  // non-increasing runs
            case 3: key = static_cast<std::int32_t>(static_cast<std::uint32_t>(r)); break;  // anything
            case 4: key = index % (run + 1); break;                                         // a sawtooth
            case 5:  // nearly ascending
                key = index / run - (r % 64 == 0 ? static_cast<std::int64_t>(r % 7) : 0);
                break;
            case 6: {  // the extremes
                constexpr std::int32_t kExtremes[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                                                      std::numeric_limits<std::int32_t>::max()};
                key = kExtremes[r % 5];
                break;
            }
            case 7: key = static_cast<std::int8_t>(r); break;  // one byte of keys
            case 8:  // ascending blocks over the input's appends: sorted chunks inside unsorted input
                key = static_cast<std::int64_t>(appended_ % (std::uint64_t{1} << (parameter % 17)));
                break;
            case 9:  // ascending, with one key in 1,024 far out of place
                key = r % 1024 == 0 ? static_cast<std::int64_t>(r % 97) : index;
                break;
            case 10: {  // random over a span of 2^0 .. 2^31 values around a base
                const unsigned bits = parameter % 32;
                const auto span = std::int64_t{1} << bits;
                key = static_cast<std::int64_t>((r >> 32) & static_cast<std::uint64_t>(span - 1)) - span / 2 +
                      static_cast<std::int8_t>(parameter);
                break;
            }
            case 11:  // up, then down
                key = 2 * index < static_cast<std::int64_t>(n) ? index : static_cast<std::int64_t>(n) - index;
                break;
            case 12:  // one varying byte, at one of the four places: radix passes skip the others
                key = static_cast<std::int32_t>(static_cast<std::uint32_t>(r & 0xFF)
                                                << (8 * (parameter % 4)));
                break;
            default:  // descending blocks over the input's appends
                key = -static_cast<std::int64_t>(appended_ % (std::uint64_t{1} << (parameter % 17)));
                break;
        }
        return static_cast<std::int32_t>(key);
    }

    // A range of the array: [first, first + count).
    void readRange(std::size_t& first, std::size_t& count) {
        first = size_ == 0 ? 0 : static_cast<std::size_t>(in_.bits16()) % (size_ + 1);
        const std::size_t room = size_ - first;
        count = room == 0 ? 0 : static_cast<std::size_t>(in_.bits16()) % (room + 1);
    }

    void sortRange() {
        std::size_t first = 0;
        std::size_t count = 0;
        readRange(first, count);
        sortAndCheck(first, count);
    }

    void writeKey() {
        if (size_ == 0) {
            return;
        }
        const std::size_t index = static_cast<std::size_t>(in_.bits16()) % size_;
        records_[index].key = in_.anyOrder();
    }

    void reverse() {
        std::size_t first = 0;
        std::size_t count = 0;
        readRange(first, count);
        std::reverse(records_ + first, records_ + first + count);
    }

    void sortAndCheck(std::size_t first, std::size_t count) {
        work_ += size_ + count;
        std::int32_t* keys_before = storage().keys_before.data();
        for (std::size_t i = 0; i < size_; ++i) {
            const auto tag = static_cast<std::uint32_t>(i);
            records_[i].tag = tag;
            records_[i].check = checkOf(records_[i].key, tag);
            keys_before[i] = records_[i].key;
        }
        std::uint64_t* seen = storage().seen.data();
        std::memset(seen, 0, (size_ + 63) / 64 * sizeof(std::uint64_t));

        SmallSort::sort(records_ + first, count);

        for (std::size_t i = 0; i < size_; ++i) {
            const SmallRecord& record = records_[i];
            expectEq(Field("records", i, "check"), record.check, checkOf(record.key, record.tag));
            if (i < first || i >= first + count) {
                expectEq(Field("records", i, "tag (outside the sorted range)"), record.tag,
                         static_cast<std::uint32_t>(i));
                expectEq(Field("records", i, "key (outside the sorted range)"), record.key, keys_before[i]);
                continue;
            }
            expectTrue(Field("records", i, "tag"), record.tag >= first && record.tag < first + count,
                       "a record from outside the sorted range");
            std::uint64_t& word = seen[record.tag / 64];
            const std::uint64_t bit = std::uint64_t{1} << (record.tag % 64);
            expectTrue(Field("records", i, "tag"), (word & bit) == 0, "a record twice");
            word |= bit;
            expectEq(Field("records", i, "key"), record.key, keys_before[record.tag]);
            if (i > first) {
                const SmallRecord& previous = records_[i - 1];
                expectTrue(Field("records", i, "key"), previous.key <= record.key, "keys out of order");
                expectTrue(Field("records", i, "tag"),
                           previous.key != record.key || previous.tag < record.tag,
                           "equal keys out of their order before the sort");
            }
        }
    }

    FuzzInput& in_;
    SmallRecord* records_;
    std::size_t size_ = 0;
    std::uint64_t appended_ = 0;
    std::uint64_t work_ = 0;
};

}  // namespace
}  // namespace zelvo::ui::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return zelvo::ui::fuzz::runInput<zelvo::ui::fuzz::SortHarness>("fuzz_sort", data, size);
}
