// The draw queue's frame costs: refilling a cleared queue, and sorting it
// beside std::stable_sort over a copy of the same commands.
//
// Method: a sort changes its input, so every iteration first restores the
// unsorted commands by one memcpy from a pristine array, for the queue and
// for the reference alike, inside the timed loop (PauseTiming costs more
// than a small sort). `copyOnly` times that memcpy alone for each size, so
// a sort's own cost is its time minus `copyOnly` at the same n; the ratio
// of the two sorts can be read either way, raw (copy included on both
// sides) or net.
//
// Up to 4,096 commands the iterations take turns over eight pristine inputs
// of the same shape (different seeds): replaying one small input trains the
// branch predictor on it, which flatters a branchy sort. Larger inputs use
// one pristine copy, which stays in cache like a freshly filled queue.
//
// Counters per iteration: `allocs` through the queue's counting resource,
// `new_calls` through the global operator new (std::stable_sort's buffer
// shows there).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "alloc_counters.hpp"
#include "zelvo_ui_draw.hpp"

namespace zelvo::ui {
namespace {

enum class Shape { random, layers, sorted, swaps, reversed };

std::vector<DrawCommand> makeCommands(Shape shape, std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    std::vector<DrawCommand> commands;
    commands.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        std::int32_t order = 0;
        switch (shape) {
            case Shape::random: order = any(rng); break;
            case Shape::layers: order = static_cast<std::int32_t>(rng() % 8); break;
            case Shape::sorted:
            case Shape::swaps: order = index; break;
            case Shape::reversed: order = -index; break;
        }
        commands.push_back(DrawCommand::drawQuad(Vec2::init(index, 0), Vec2::init(8, 8), Color::white(),
                                                 static_cast<std::uint32_t>(i), Vec2::zero(),
                                                 Vec2::init(1, 1), order, BlendMode::alpha));
    }
    if (shape == Shape::swaps) {
        // 1% of the commands, at least one, swap orders with a random other.
        for (std::size_t k = 0; k < std::max<std::size_t>(1, n / 100); ++k) {
            std::swap(commands[rng() % n].draw_order, commands[rng() % n].draw_order);
        }
    }
    return commands;
}

// The pristine inputs one benchmark takes turns over.
class Inputs {
public:
    Inputs(Shape shape, std::size_t n) {
        const std::uint32_t variants = n <= 4096 ? 8 : 1;
        for (std::uint32_t seed = 1; seed <= variants; ++seed) {
            inputs_.push_back(makeCommands(shape, n, seed));
        }
    }

    [[nodiscard]] const std::vector<DrawCommand>& first() const { return inputs_.front(); }

    /// Copies the next input over `to`.
    void restore(DrawCommand* to) {
        const std::vector<DrawCommand>& input = inputs_[next_];
        next_ = (next_ + 1) % inputs_.size();
        std::memcpy(static_cast<void*>(to), input.data(), input.size() * sizeof(DrawCommand));
    }

private:
    std::vector<std::vector<DrawCommand>> inputs_;
    std::size_t next_ = 0;
};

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
    Inputs inputs(shape, n);
    bench::CountingResource mem;
    DrawQueue queue = DrawQueue::init(&mem);
    if (!fill(queue, inputs.first(), state)) {
        return;
    }
    const std::uint64_t allocs = mem.allocations();
    const std::uint64_t new_calls = bench::globalNewCount();
    for (auto _ : state) {
        inputs.restore(queue.commands.data());
        queue.sort();
        benchmark::ClobberMemory();
    }
    setCounters(state, mem.allocations() - allocs, bench::globalNewCount() - new_calls);
    queue.deinit();
}

void stdStableSort(benchmark::State& state, Shape shape) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Inputs inputs(shape, n);
    std::vector<DrawCommand> work = inputs.first();
    const std::uint64_t new_calls = bench::globalNewCount();
    for (auto _ : state) {
        inputs.restore(work.data());
        std::stable_sort(work.begin(), work.end(), SortContext::lessThan);
        benchmark::ClobberMemory();
    }
    setCounters(state, 0, bench::globalNewCount() - new_calls);
}

void copyOnly(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Inputs inputs(Shape::random, n);
    std::vector<DrawCommand> work = inputs.first();
    for (auto _ : state) {
        inputs.restore(work.data());
        benchmark::ClobberMemory();
    }
}

// A frame's refill: clear keeps the storage, so n pushes allocate nothing.
void pushAfterClear(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<DrawCommand> pristine = makeCommands(Shape::random, n, 1);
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
    for (std::int64_t n : {64, 1000, 4096, 10'000, 100'000}) {
        b->Arg(n);
    }
}

BENCHMARK(copyOnly)->Apply(sizes);
BENCHMARK(pushAfterClear)->Apply(sizes);

BENCHMARK_CAPTURE(queueSort, random, Shape::random)->Apply(sizes);
BENCHMARK_CAPTURE(stdStableSort, random, Shape::random)->Apply(sizes);
BENCHMARK_CAPTURE(queueSort, layers, Shape::layers)->Apply(sizes);
BENCHMARK_CAPTURE(stdStableSort, layers, Shape::layers)->Apply(sizes);
BENCHMARK_CAPTURE(queueSort, sorted, Shape::sorted)->Apply(sizes);
BENCHMARK_CAPTURE(stdStableSort, sorted, Shape::sorted)->Apply(sizes);
BENCHMARK_CAPTURE(queueSort, swaps, Shape::swaps)->Apply(sizes);
BENCHMARK_CAPTURE(stdStableSort, swaps, Shape::swaps)->Apply(sizes);
BENCHMARK_CAPTURE(queueSort, reversed, Shape::reversed)->Apply(sizes);
BENCHMARK_CAPTURE(stdStableSort, reversed, Shape::reversed)->Apply(sizes);

}  // namespace
}  // namespace zelvo::ui
