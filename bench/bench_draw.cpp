// The draw queue's frame costs: refilling a cleared queue, and sorting it
// beside the stable sorts a host would otherwise pick, over real commands.
//
// Fresh keys for every call: a sort's branches follow its keys, and a
// benchmark that replays a few inputs lets the branch predictor learn them
// (the same std::sort of 64 packed values costs several times less over 8
// inputs than over 1,024). So every iteration first rewrites the
// `draw_order` of the n commands from a large pool of keys, one window of
// n keys after the other: 1,024 disjoint windows up to n = 4,096, and above
// that 1,024 distinct windows of a pool of about 4 million keys. The records
// themselves stay where the previous sort left them. `refill/n` times that
// rewrite alone; the ratios in bench/README.md take it off both sides.
//
// Peers, each in the same program over the same pools: std::stable_sort,
// Boost.Sort's flat_stable_sort and spinsort, and std::sort of (key, index)
// pairs followed by a gather into a second array (the arrays are then
// swapped, so the gather is the only copy). `memcpy/n` is the floor: one
// copy of the array, which no sort that moves the records can beat.
//
// Counters per call: `allocs` through the queue's counting resource,
// `new_calls` through the global operator new.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/sort/flat_stable_sort/flat_stable_sort.hpp>
#include <boost/sort/spinsort/spinsort.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "alloc_counters.hpp"
#include "zelvo_ui_draw.hpp"

namespace zelvo::ui {
namespace {

enum class Shape : std::uint8_t { random, layers, sorted, reversed };

constexpr std::size_t kWindows = 1024;
constexpr std::size_t kPoolKeys = std::size_t{1} << 22;

// One pool of keys per shape, shared by every size: random int32, eight
// layers (0..7), and random walks up and down (so that every window of those
// is sorted or reversed).
class KeyPool {
public:
    explicit KeyPool(Shape shape) : keys_(kPoolKeys) {
        std::mt19937 rng(static_cast<std::uint32_t>(shape) + 17);
        std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max());
        // Ascending keys step by 0..999 (ties included), descending ones by
        // 1..1000: strictly decreasing input is the one that the peers
        // reverse without sorting.
        std::int32_t walk = std::numeric_limits<std::int32_t>::min();
        if (shape == Shape::reversed) {
            walk = std::numeric_limits<std::int32_t>::max();
        }
        for (std::int32_t& k : keys_) {
            switch (shape) {
                case Shape::random: k = any(rng); break;
                case Shape::layers: k = static_cast<std::int32_t>(rng() % 8); break;
                case Shape::sorted:
                    walk += static_cast<std::int32_t>(rng() % 1000);
                    k = walk;
                    break;
                case Shape::reversed:
                    walk -= 1 + static_cast<std::int32_t>(rng() % 1000);
                    k = walk;
                    break;
            }
        }
    }

    static const KeyPool& of(Shape shape) {
        static const KeyPool pools[] = {KeyPool(Shape::random), KeyPool(Shape::layers),
                                        KeyPool(Shape::sorted), KeyPool(Shape::reversed)};
        return pools[static_cast<std::size_t>(shape)];
    }

    [[nodiscard]] const std::int32_t* window(std::size_t n, std::size_t index) const {
        const std::size_t stride = n <= 4096 ? n : (kPoolKeys - n) / kWindows;
        return keys_.data() + (index % kWindows) * stride;
    }

private:
    std::vector<std::int32_t> keys_;
};

// Rewrites the keys of `commands` from the pool's next window.
class Refill {
public:
    Refill(Shape shape, std::size_t n) : pool_(KeyPool::of(shape)), n_(n) {}

    void operator()(DrawCommand* commands) {
        const std::int32_t* keys = pool_.window(n_, next_++);
        for (std::size_t i = 0; i < n_; ++i) {
            commands[i].draw_order = keys[i];
        }
    }

private:
    const KeyPool& pool_;
    std::size_t n_;
    std::size_t next_ = 0;
};

std::vector<DrawCommand> makeCommands(std::size_t n) {
    std::vector<DrawCommand> commands;
    commands.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<double>(i);
        commands.push_back(DrawCommand::drawQuad(Vec2::init(x, 0), Vec2::init(8, 8), Color::white(),
                                                 static_cast<std::uint32_t>(i), Vec2::zero(),
                                                 Vec2::init(1, 1), 0, BlendMode::alpha));
    }
    return commands;
}

void setCounters(benchmark::State& state, std::uint64_t allocs, std::uint64_t new_calls) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(allocs) / iterations;
    state.counters["new_calls"] = static_cast<double>(new_calls) / iterations;
}

// Pushes `commands` into `queue`; on failure releases the queue and marks the run.
bool fill(DrawQueue& queue, const std::vector<DrawCommand>& commands, benchmark::State& state) {
    for (const DrawCommand& cmd : commands) {
        if (!queue.push(cmd)) {
            queue.deinit();
            state.SkipWithError("out of memory");
            return false;
        }
    }
    return true;
}

void queueSort(benchmark::State& state, Shape shape) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Refill refill(shape, n);
    bench::CountingResource mem;
    DrawQueue queue = DrawQueue::init(&mem);
    if (!fill(queue, makeCommands(n), state)) {
        return;
    }
    const std::uint64_t allocs = mem.allocations();
    const std::uint64_t new_calls = bench::globalNewCount();
    for (auto _ : state) {
        refill(queue.commands.data());
        queue.sort();
        benchmark::ClobberMemory();
    }
    setCounters(state, mem.allocations() - allocs, bench::globalNewCount() - new_calls);
    queue.deinit();
}

// A peer that sorts a std::vector of commands in place.
template <class Sort>
void vectorSort(benchmark::State& state, Shape shape, Sort sort) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Refill refill(shape, n);
    std::vector<DrawCommand> work = makeCommands(n);
    const std::uint64_t new_calls = bench::globalNewCount();
    for (auto _ : state) {
        refill(work.data());
        sort(work);
        benchmark::ClobberMemory();
    }
    setCounters(state, 0, bench::globalNewCount() - new_calls);
}

void stdStableSort(benchmark::State& state, Shape shape) {
    vectorSort(state, shape, [](std::vector<DrawCommand>& work) {
        std::stable_sort(work.begin(), work.end(), SortContext::lessThan);
    });
}

void flatStableSort(benchmark::State& state, Shape shape) {
    vectorSort(state, shape, [](std::vector<DrawCommand>& work) {
        boost::sort::flat_stable_sort(work.begin(), work.end(), SortContext::lessThan);
    });
}

void spinSort(benchmark::State& state, Shape shape) {
    vectorSort(state, shape, [](std::vector<DrawCommand>& work) {
        boost::sort::spinsort(work.begin(), work.end(), SortContext::lessThan);
    });
}

// The sort a host writes by hand: (key, index) pairs, whose index breaks
// ties, then one gather. Its buffers are kept across calls.
void pairsGather(benchmark::State& state, Shape shape) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Refill refill(shape, n);
    std::vector<DrawCommand> work = makeCommands(n);
    std::vector<DrawCommand> gathered = work;
    std::vector<std::pair<std::int32_t, std::uint32_t>> pairs(n);
    const std::uint64_t new_calls = bench::globalNewCount();
    for (auto _ : state) {
        refill(work.data());
        for (std::size_t i = 0; i < n; ++i) {
            pairs[i] = {work[i].draw_order, static_cast<std::uint32_t>(i)};
        }
        std::sort(pairs.begin(), pairs.end());
        for (std::size_t i = 0; i < n; ++i) {
            gathered[i] = work[pairs[i].second];
        }
        work.swap(gathered);
        benchmark::ClobberMemory();
    }
    setCounters(state, 0, bench::globalNewCount() - new_calls);
}

// The floor: the keys rewritten, then one copy of the whole array.
void memcpyFloor(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Refill refill(Shape::random, n);
    std::vector<DrawCommand> work = makeCommands(n);
    std::vector<DrawCommand> copy = work;
    for (auto _ : state) {
        refill(work.data());
        std::memcpy(static_cast<void*>(copy.data()), work.data(), n * sizeof(DrawCommand));
        benchmark::ClobberMemory();
    }
    setCounters(state, 0, 0);
}

// The key rewrite alone, to be taken off every sort of the same n.
void refillOnly(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Refill refill(Shape::random, n);
    std::vector<DrawCommand> work = makeCommands(n);
    for (auto _ : state) {
        refill(work.data());
        benchmark::ClobberMemory();
    }
    setCounters(state, 0, 0);
}

// A frame's refill: clear keeps the storage, so n pushes allocate nothing.
void pushAfterClear(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<DrawCommand> pristine = makeCommands(n);
    bench::CountingResource mem;
    DrawQueue queue = DrawQueue::init(&mem);
    if (!fill(queue, pristine, state)) {
        return;
    }
    const std::uint64_t allocs = mem.allocations();
    const std::uint64_t new_calls = bench::globalNewCount();
    for (auto _ : state) {
        queue.clear();
        for (const DrawCommand& cmd : pristine) {
            auto pushed = queue.push(cmd);
            benchmark::DoNotOptimize(pushed);
        }
        benchmark::ClobberMemory();
    }
    setCounters(state, mem.allocations() - allocs, bench::globalNewCount() - new_calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    queue.deinit();
}

void sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {64, 256, 1000, 4096, 10'000, 100'000}) {
        b->Arg(n);
    }
}

BENCHMARK(refillOnly)->Name("refill")->Apply(sizes);
BENCHMARK(memcpyFloor)->Name("memcpy")->Apply(sizes);
BENCHMARK(pushAfterClear)->Apply(sizes);

#define ZELVO_SORT_PEERS(shape)                                           \
    BENCHMARK_CAPTURE(queueSort, shape, Shape::shape)->Apply(sizes);      \
    BENCHMARK_CAPTURE(stdStableSort, shape, Shape::shape)->Apply(sizes);  \
    BENCHMARK_CAPTURE(flatStableSort, shape, Shape::shape)->Apply(sizes); \
    BENCHMARK_CAPTURE(spinSort, shape, Shape::shape)->Apply(sizes);       \
    BENCHMARK_CAPTURE(pairsGather, shape, Shape::shape)->Apply(sizes)

ZELVO_SORT_PEERS(random);
ZELVO_SORT_PEERS(layers);
ZELVO_SORT_PEERS(sorted);
ZELVO_SORT_PEERS(reversed);

}  // namespace
}  // namespace zelvo::ui
