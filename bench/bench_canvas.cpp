// Canvas benchmarks: the layout pass, pointer routing and lookups by id, each
// beside a literal reference that finds every element by a scan from the
// first one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "alloc_counters.hpp"
#include "zelvo_ui_canvas.hpp"

namespace zelvo::ui {
namespace {

using bench::CountingResource;
using bench::globalNewCount;

enum class Shape { flat, random_tree, chain };

// flat: one root and every other element its child; random_tree: each
// element's parent drawn uniformly from the elements before it; chain: each
// element the child of the one before.
void build(UiCanvas& canvas, Shape shape, std::int64_t n, std::uint64_t seed = 1) {
    std::mt19937_64 rng(seed);
    for (std::int64_t i = 0; i < n; ++i) {
        const auto existing = static_cast<std::uint64_t>(i);
        std::uint64_t id = 0;
        if (i == 0 || shape == Shape::flat) {
            id = *canvas.createElement("e");
        } else if (shape == Shape::random_tree) {
            id = *canvas.createChild(1 + rng() % existing, "e");
        } else {
            id = *canvas.createChild(existing, "e");
        }
        UiElement& e = *canvas.findElement(id);
        e.transform = UiTransform2d::init(Anchors::stretch(), {1, 1, -1, -1});
    }
}

// The pass as literally written: every parent found by a scan from the first element.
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

void reportAllocations(benchmark::State& state, const CountingResource& mem, std::uint64_t allocs_before,
                       std::uint64_t news_before) {
    // Read both counts before the counters map allocates its nodes.
    const auto allocs = static_cast<double>(mem.allocations() - allocs_before);
    const auto news = static_cast<double>(globalNewCount() - news_before);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs"] = allocs / iterations;
    state.counters["news"] = news / iterations;
}

void BM_Layout(benchmark::State& state, Shape shape, bool literal) {
    CountingResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, Rect::fromSize(0, 0, 1920, 1080));
    build(canvas, shape, state.range(0));
    const std::uint64_t allocs = mem.allocations();
    const std::uint64_t news = globalNewCount();
    for (auto _ : state) {
        if (literal) {
            literalLayout(canvas);
        } else {
            canvas.updateLayout();
        }
        benchmark::DoNotOptimize(canvas.elements.data());
        benchmark::ClobberMemory();
    }
    reportAllocations(state, mem, allocs, news);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    canvas.deinit();
}

void layoutSizes(benchmark::internal::Benchmark* b) { b->Arg(1'000)->Arg(10'000)->Arg(20'000)->Arg(100'000); }
// The literal reference is quadratic: keep it to sizes that finish.
void literalSizes(benchmark::internal::Benchmark* b) { b->Arg(1'000)->Arg(10'000)->Arg(20'000); }

BENCHMARK_CAPTURE(BM_Layout, flat, Shape::flat, false)->Apply(layoutSizes);
BENCHMARK_CAPTURE(BM_Layout, random_tree, Shape::random_tree, false)->Apply(layoutSizes);
BENCHMARK_CAPTURE(BM_Layout, chain, Shape::chain, false)->Apply(layoutSizes);
BENCHMARK_CAPTURE(BM_Layout, literal_flat, Shape::flat, true)->Apply(literalSizes);
BENCHMARK_CAPTURE(BM_Layout, literal_random_tree, Shape::random_tree, true)->Apply(literalSizes);
BENCHMARK_CAPTURE(BM_Layout, literal_chain, Shape::chain, true)->Apply(literalSizes);

enum class Hit { near_end, first_element, miss };

// mouse_move over n interactable elements laid out in a row, alternating
// between two pointer positions so that every move also looks up and
// restores the previously hovered element.
void BM_MouseMove(benchmark::State& state, Hit hit) {
    CountingResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, Rect::fromSize(0, 0, 1e9, 100));
    const std::int64_t n = state.range(0);
    for (std::int64_t i = 0; i < n; ++i) {
        UiElement& e = *canvas.findElement(*canvas.createChild(0, "e"));
        e.computed_rect = Rect::fromSize(static_cast<double>(i) * 10, 0, 10, 10);
        e.interactable = true;
    }
    const auto centre = [](std::int64_t index) { return static_cast<double>(index) * 10 + 5; };
    double xs[2] = {};
    switch (hit) {
        case Hit::near_end:
            xs[0] = centre(n - 2);
            xs[1] = centre(n - 1);
            break;
        case Hit::first_element:
            xs[0] = centre(0);
            xs[1] = centre(0) + 1;
            break;
        case Hit::miss:
            xs[0] = -50;
            xs[1] = -60;
            break;
    }
    const std::uint64_t allocs = mem.allocations();
    const std::uint64_t news = globalNewCount();
    int flip = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas.handleInput({InputEventType::mouse_move, {xs[flip], 5}}));
        flip ^= 1;
    }
    reportAllocations(state, mem, allocs, news);
    canvas.deinit();
}

BENCHMARK_CAPTURE(BM_MouseMove, hit_near_end, Hit::near_end)->Arg(1'000)->Arg(100'000);
BENCHMARK_CAPTURE(BM_MouseMove, hit_first_element, Hit::first_element)->Arg(1'000)->Arg(100'000);
BENCHMARK_CAPTURE(BM_MouseMove, miss, Hit::miss)->Arg(1'000)->Arg(100'000);

// findElement of random ids on a canvas with no gaps in its ids, and on one
// where every tenth create failed.
void BM_FindElement(benchmark::State& state, bool gaps, bool literal) {
    CountingResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, Rect::fromSize(0, 0, 100, 100));
    const std::int64_t n = state.range(0);
    for (std::int64_t i = 0; i < n; ++i) {
        if (gaps && i % 10 == 9) {
            ++canvas.next_id;  // the id a failed create would have used up
        }
        (void)canvas.createChild(0, "e");
    }
    std::mt19937_64 rng(7);
    std::vector<std::uint64_t> ids(4096);
    for (std::uint64_t& id : ids) {
        id = 1 + rng() % (canvas.next_id - 1);
    }
    const std::uint64_t allocs = mem.allocations();
    const std::uint64_t news = globalNewCount();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::uint64_t id = ids[next++ & 4095];
        const UiElement* found = nullptr;
        if (literal) {
            for (const UiElement& e : canvas.elements) {
                if (e.id == id) {
                    found = &e;
                    break;
                }
            }
        } else {
            found = canvas.findElement(id);
        }
        benchmark::DoNotOptimize(found);
    }
    reportAllocations(state, mem, allocs, news);
    canvas.deinit();
}

BENCHMARK_CAPTURE(BM_FindElement, dense_ids, false, false)->Arg(1'000)->Arg(100'000);
BENCHMARK_CAPTURE(BM_FindElement, ids_with_gaps, true, false)->Arg(1'000)->Arg(100'000);
BENCHMARK_CAPTURE(BM_FindElement, literal_dense_ids, false, true)->Arg(1'000)->Arg(100'000);

}  // namespace
}  // namespace zelvo::ui
