// Canvas benchmarks: the layout pass, pointer routing and lookups by id, each
// beside the peers a host would compare it with.
//
// Every call gets a fresh input: each benchmark cycles through a pool of
// distinct canvases (or pointer positions, or ids), so that neither the caches
// nor the branch predictor can learn one input. The layout peers are the pass
// as literally defined (every parent found by a scan from the first element)
// and a streaming floor: one pass that reads the same fields and writes every
// rectangle, with each parent's position known in advance, so that it does no
// lookup at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "alloc_counters.hpp"
#include "zelvo_ui_canvas.hpp"

namespace zelvo::ui {
namespace {

using bench::CountingResource;
using bench::globalNewCount;

// flat: every element after the first a child of element 1, as createElement
// makes them; random_tree: each element's parent drawn uniformly from the
// elements before it; shuffled: a random tree whose ids (and parent ids with
// them) the host has rewritten to a random permutation of 1..n.
//
// The gapped shapes are random trees whose ids still ascend but skip some
// values, as failed creates and a raised next_id leave them: few_gaps 8 ids
// skipped at random places; small_gaps 1 to 4 ids skipped before one create
// in 4 (0.6 skipped ids per element, so ids grow nearly linearly with the
// index); large_gaps 4 raises of next_id at random places, each by n to 16n,
// so the ids run in 5 dense stretches far apart.
enum class Shape { flat, random_tree, shuffled, few_gaps, small_gaps, large_gaps };

// The ids skipped before each create of an n-element canvas.
std::vector<std::uint64_t> skippedIds(Shape shape, std::int64_t n, std::mt19937_64& rng) {
    const auto count = static_cast<std::uint64_t>(n);
    std::vector<std::uint64_t> skips(count);
    const auto skipAtRandom = [&](int times, auto amount) {
        for (int k = 0; k < times && count > 1; ++k) {
            skips[1 + rng() % (count - 1)] += amount();
        }
    };
    switch (shape) {
        case Shape::few_gaps: skipAtRandom(8, [] { return std::uint64_t{1}; }); break;
        case Shape::small_gaps:
            for (std::uint64_t& skip : skips) {
                skip = rng() % 4 == 0 ? 1 + rng() % 4 : 0;
            }
            break;
        case Shape::large_gaps: skipAtRandom(4, [&] { return count + rng() % (15 * count); }); break;
        case Shape::flat:
        case Shape::random_tree:
        case Shape::shuffled: break;
    }
    return skips;
}

// Enough distinct canvases that the branch predictor cannot learn one pass,
// few enough that small canvases stay in the caches as a host's would: about
// 32,000 elements in all, and never fewer than two canvases.
std::size_t poolSize(std::int64_t n) {
    constexpr std::int64_t budget = 32'768;
    return static_cast<std::size_t>(std::clamp<std::int64_t>(budget / n, 2, 16));
}

// Stretch anchors inset by varying offsets, so that every rectangle differs.
UiTransform2d transformFor(std::mt19937_64& rng) {
    const auto inset = static_cast<double>(rng() % 4);
    return UiTransform2d::init(Anchors::stretch(), {inset, 1, -1, -inset});
}

// Builds through the public creates and writes the elements directly: the
// host touching every element walks `elements` rather than look each up.
// `user_data` holds the 1-based storage index of the element the pass takes
// as the parent (0 for the viewport); only the streaming floor reads it.
void build(UiCanvas& canvas, Shape shape, std::int64_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    const std::vector<std::uint64_t> skips = skippedIds(shape, n, rng);
    for (std::int64_t i = 0; i < n; ++i) {
        const auto existing = static_cast<std::uint64_t>(i);
        std::uint64_t parent_index = 0;
        canvas.next_id += skips[existing];
        if (i == 0 || shape == Shape::flat) {
            (void)*canvas.createElement("e");
            parent_index = i == 0 ? 0 : 1;
        } else {
            parent_index = 1 + rng() % existing;
            (void)*canvas.createChild(canvas.elements[parent_index - 1].id, "e");
        }
        UiElement& e = canvas.elements[canvas.elements.size() - 1];
        e.transform = transformFor(rng);
        e.user_data = parent_index;
    }
    if (shape == Shape::shuffled) {
        std::vector<std::uint64_t> ids(static_cast<std::size_t>(n));
        std::iota(ids.begin(), ids.end(), std::uint64_t{1});
        std::shuffle(ids.begin(), ids.end(), rng);
        for (UiElement& e : canvas.elements) {
            e.id = ids[e.id - 1];
            if (e.parent_id != 0) {
                e.parent_id = ids[e.parent_id - 1];
            }
        }
    }
}

// The pass as literally defined: every parent found by a scan from the first element.
void literalLayout(UiCanvas& canvas) {
    UiElement* items = canvas.elements.data();
    const std::uint64_t count = canvas.elements.size();
    for (std::uint64_t i = 0; i < count; ++i) {
        Rect parent = canvas.viewport;
        if (items[i].parent_id != 0) {
            for (std::uint64_t j = 0; j < count; ++j) {
                if (items[j].id == items[i].parent_id) {
                    parent = items[j].computed_rect;
                    break;
                }
            }
        }
        items[i].computed_rect = items[i].transform.computeLocalRect(parent);
    }
}

// What any pass must do at least: read each element's anchors, offsets and
// parent reference, read the parent's rectangle and write the new one. The
// formula is written out here, in the library's grouping.
void streamingFloor(UiCanvas& canvas) {
    UiElement* const items = canvas.elements.data();
    const std::uint64_t count = canvas.elements.size();
    const Rect viewport = canvas.viewport;
    for (std::uint64_t i = 0; i < count; ++i) {
        UiElement& e = items[i];
        const Rect p = e.user_data == 0 ? viewport : items[e.user_data - 1].computed_rect;
        const double pw = p.right - p.left;
        const double ph = p.bottom - p.top;
        const Anchors& a = e.transform.anchors;
        const Offsets& o = e.transform.offsets;
        e.computed_rect = Rect{(p.left + pw * a.left) + o.left, (p.top + ph * a.top) + o.top,
                               (p.left + pw * a.right) + o.right, (p.top + ph * a.bottom) + o.bottom};
    }
}

void reportAllocations(benchmark::State& state, const CountingResource& mem, std::uint64_t allocs_before,
                       std::uint64_t news_before) {
    // Read both counts before the counters map allocates its nodes.
    const auto allocs = static_cast<double>(mem.allocations() - allocs_before);
    const auto news = static_cast<double>(globalNewCount() - news_before);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs"] = allocs / iterations;
    state.counters["news"] = news / iterations;
}

enum class Pass { library, literal, floor };

struct CanvasPool {
    CountingResource mem;
    std::vector<UiCanvas> canvases;

    CanvasPool(Shape shape, std::int64_t n) {
        const std::size_t count = poolSize(n);
        canvases.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            canvases.push_back(UiCanvas::init(&mem, Rect::fromSize(0, 0, 1920, 1080)));
            build(canvases.back(), shape, n, 1 + k);
        }
    }
    CanvasPool(const CanvasPool&) = delete;
    CanvasPool& operator=(const CanvasPool&) = delete;
    ~CanvasPool() {
        for (UiCanvas& c : canvases) {
            c.deinit();
        }
    }
};

void BM_Layout(benchmark::State& state, Shape shape, Pass pass) {
    const auto pool = std::make_unique<CanvasPool>(shape, state.range(0));
    const std::uint64_t allocs = pool->mem.allocations();
    const std::uint64_t news = globalNewCount();
    std::size_t next = 0;
    for (auto _ : state) {
        UiCanvas& canvas = pool->canvases[next];
        next = next + 1 == pool->canvases.size() ? 0 : next + 1;
        switch (pass) {
            case Pass::library: canvas.updateLayout(); break;
            case Pass::literal: literalLayout(canvas); break;
            case Pass::floor: streamingFloor(canvas); break;
        }
        benchmark::DoNotOptimize(canvas.elements.data());
        benchmark::ClobberMemory();
    }
    reportAllocations(state, pool->mem, allocs, news);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void linearSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(20'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
}
// The scan per parent is quadratic on a tree: only sizes that finish.
void quadraticSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(20'000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Layout, flat, Shape::flat, Pass::library)->Apply(linearSizes);
BENCHMARK_CAPTURE(BM_Layout, floor_flat, Shape::flat, Pass::floor)->Apply(linearSizes);
BENCHMARK_CAPTURE(BM_Layout, literal_flat, Shape::flat, Pass::literal)->Apply(linearSizes);
BENCHMARK_CAPTURE(BM_Layout, random_tree, Shape::random_tree, Pass::library)->Apply(linearSizes);
BENCHMARK_CAPTURE(BM_Layout, floor_random_tree, Shape::random_tree, Pass::floor)->Apply(linearSizes);
BENCHMARK_CAPTURE(BM_Layout, literal_random_tree, Shape::random_tree, Pass::literal)->Apply(quadraticSizes);
BENCHMARK_CAPTURE(BM_Layout, shuffled, Shape::shuffled, Pass::library)->Apply(quadraticSizes);
BENCHMARK_CAPTURE(BM_Layout, floor_shuffled, Shape::shuffled, Pass::floor)->Apply(linearSizes);
BENCHMARK_CAPTURE(BM_Layout, literal_shuffled, Shape::shuffled, Pass::literal)->Apply(quadraticSizes);

// Random trees with ascending ids that have gaps: the parents the pass cannot
// find by subtraction it searches for among the ascending ids.
void gappedSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Layout, few_gaps, Shape::few_gaps, Pass::library)->Apply(gappedSizes);
BENCHMARK_CAPTURE(BM_Layout, floor_few_gaps, Shape::few_gaps, Pass::floor)->Apply(gappedSizes);
BENCHMARK_CAPTURE(BM_Layout, literal_few_gaps, Shape::few_gaps, Pass::literal)->Apply(quadraticSizes);
BENCHMARK_CAPTURE(BM_Layout, small_gaps, Shape::small_gaps, Pass::library)->Apply(gappedSizes);
BENCHMARK_CAPTURE(BM_Layout, floor_small_gaps, Shape::small_gaps, Pass::floor)->Apply(gappedSizes);
BENCHMARK_CAPTURE(BM_Layout, literal_small_gaps, Shape::small_gaps, Pass::literal)->Apply(quadraticSizes);
BENCHMARK_CAPTURE(BM_Layout, large_gaps, Shape::large_gaps, Pass::library)->Apply(gappedSizes);
BENCHMARK_CAPTURE(BM_Layout, floor_large_gaps, Shape::large_gaps, Pass::floor)->Apply(gappedSizes);
BENCHMARK_CAPTURE(BM_Layout, literal_large_gaps, Shape::large_gaps, Pass::literal)->Apply(quadraticSizes);

// A row of n interactable elements 10 units wide, and a pool of pointer
// positions along it (one in eight past its end, a miss).
struct RowCanvas {
    CountingResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, Rect::fromSize(0, 0, 1e12, 100));
    std::vector<Vec2> positions;

    explicit RowCanvas(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) {
            (void)*canvas.createChild(0, "e");
            UiElement& e = canvas.elements[canvas.elements.size() - 1];
            e.computed_rect = Rect::fromSize(static_cast<double>(i) * 10, 0, 10, 10);
            e.interactable = true;
        }
        std::mt19937_64 rng(11);
        positions.resize(4096);
        for (Vec2& p : positions) {
            const auto slot = static_cast<double>(rng() % static_cast<std::uint64_t>(n + n / 8 + 1));
            p = Vec2{slot * 10 + 5, 5};
        }
    }
    RowCanvas(const RowCanvas&) = delete;
    RowCanvas& operator=(const RowCanvas&) = delete;
    ~RowCanvas() { canvas.deinit(); }
};

// mouse_move at a fresh position per call; the hovered element changes on
// almost every call, so the move also looks the previous one up.
void BM_MouseMove(benchmark::State& state) {
    const auto row = std::make_unique<RowCanvas>(state.range(0));
    const std::uint64_t allocs = row->mem.allocations();
    const std::uint64_t news = globalNewCount();
    std::size_t next = 0;
    for (auto _ : state) {
        const Vec2 p = row->positions[next++ & 4095];
        benchmark::DoNotOptimize(row->canvas.handleInput({InputEventType::mouse_move, p}));
    }
    reportAllocations(state, row->mem, allocs, news);
}

// The peer: a plain scan from the last element for the first hit, over the
// same elements and positions, writing nothing.
void BM_MouseMovePlainScan(benchmark::State& state) {
    const auto row = std::make_unique<RowCanvas>(state.range(0));
    const UiElement* const items = row->canvas.elements.data();
    const std::uint64_t count = row->canvas.elements.size();
    std::size_t next = 0;
    for (auto _ : state) {
        const Vec2 p = row->positions[next++ & 4095];
        std::uint64_t hit = count;
        for (std::uint64_t i = count; i-- > 0;) {
            if (items[i].hitTest(p)) {
                hit = i;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
}

BENCHMARK(BM_MouseMove)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MouseMovePlainScan)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// findElement of a fresh id per call, drawn from the ids in use and a few
// that name no element; items are the elements scanned, so the time per item
// is the cost of one element of the scan.
void BM_FindElement(benchmark::State& state, bool library) {
    CountingResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, Rect::fromSize(0, 0, 100, 100));
    const std::int64_t n = state.range(0);
    for (std::int64_t i = 0; i < n; ++i) {
        (void)*canvas.createChild(0, "e");
    }
    std::mt19937_64 rng(7);
    std::vector<std::uint64_t> ids(4096);
    std::uint64_t scanned_per_round = 0;
    for (std::uint64_t& id : ids) {
        id = 1 + rng() % (canvas.next_id + canvas.next_id / 16);
        scanned_per_round += id < canvas.next_id ? id : canvas.size();
    }
    const std::uint64_t allocs = mem.allocations();
    const std::uint64_t news = globalNewCount();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::uint64_t id = ids[next++ & 4095];
        const UiElement* found = nullptr;
        if (library) {
            found = canvas.findElement(id);
        } else {
            const auto it = std::find_if(canvas.elements.begin(), canvas.elements.end(),
                                         [id](const UiElement& e) { return e.id == id; });
            found = it == canvas.elements.end() ? nullptr : &*it;
        }
        benchmark::DoNotOptimize(found);
    }
    reportAllocations(state, mem, allocs, news);
    const auto rounds = static_cast<double>(state.iterations()) / 4096.0;
    state.SetItemsProcessed(static_cast<std::int64_t>(rounds * static_cast<double>(scanned_per_round)));
    canvas.deinit();
}

BENCHMARK_CAPTURE(BM_FindElement, library, true)->Arg(1'000)->Arg(100'000);
BENCHMARK_CAPTURE(BM_FindElement, find_if, false)->Arg(1'000)->Arg(100'000);

}  // namespace
}  // namespace zelvo::ui
