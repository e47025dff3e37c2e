// One steady-state frame of a host: layout, a few pointer events, and the
// draw queue cleared, refilled from the elements and sorted. After warm-up a
// frame must allocate nothing, from the canvas's resource or the global heap.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "alloc_counters.hpp"
#include "zelvo_ui_canvas.hpp"
#include "zelvo_ui_draw.hpp"

namespace zelvo::ui {
namespace {

using bench::CountingResource;
using bench::globalNewCount;

// Builds a random tree of n elements through the public creates, then times whole frames after one
// warm-up frame.
void BM_Frame(benchmark::State& state) {
    CountingResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, Rect::fromSize(0, 0, 1920, 1080));
    DrawQueue queue = DrawQueue::init(&mem);
    std::mt19937_64 rng(3);
    const std::int64_t n = state.range(0);
    for (std::int64_t i = 0; i < n; ++i) {
        // The first element is top-level; each later one takes a parent drawn uniformly from ids
        // 1..i, the ids already handed out.
        const std::uint64_t parent = i == 0 ? 0 : 1 + rng() % static_cast<std::uint64_t>(i);
        // createChild yields the new id, which findElement turns into a reference so the fields
        // can be written.
        UiElement& e = *canvas.findElement(*canvas.createChild(parent, "e"));
        e.transform = UiTransform2d::init(Anchors::stretch(), {2, 2, -2, -2});
        // One element in three (indices 0, 3, 6, …) takes input, so pointer routing has both hits
        // and misses.
        e.interactable = i % 3 == 0;
        // Draw orders 0..7 give eight layers, so the sort meets many ties.
        e.draw_order = static_cast<std::int32_t>(rng() % 8);
    }

    // Move, press, drag and release, so hover and press states change within every frame.
    const InputEvent events[] = {
        {InputEventType::mouse_move, {400, 300}},
        {InputEventType::mouse_down, {400, 300}},
        {InputEventType::mouse_move, {410, 305}},
        {InputEventType::mouse_up, {410, 305}},
    };
    const auto frame = [&] {
        canvas.updateLayout();
        for (const InputEvent& event : events) {
            benchmark::DoNotOptimize(canvas.handleInput(event));
        }
        queue.clear();
        for (const UiElement& e : canvas.elements) {
            const Rect& r = e.computed_rect;
            const Color color = e.state == ElementState::hover ? Color::white() : Color::black();
            (void)queue.push(DrawCommand::drawQuad({r.left, r.top}, {r.width(), r.height()}, color, 0, {0, 0},
                                                   {1, 1}, e.draw_order, BlendMode::alpha));
        }
        queue.sort();
    };
    // After the warm-up the queue holds n commands, so a later clear and refill need no new
    // storage.
    frame();  // warm-up: the queue reaches its size

    // Counts are taken after setup and warm-up, so only the timed frames are counted; both
    // averages should read zero.
    const std::uint64_t allocs_before = mem.allocations();
    const std::uint64_t news_before = globalNewCount();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(queue.commands.data());
    }
    const auto allocs = static_cast<double>(mem.allocations() - allocs_before);
    const auto news = static_cast<double>(globalNewCount() - news_before);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs"] = allocs / iterations;
    state.counters["news"] = news / iterations;
    queue.deinit();
    canvas.deinit();
}

BENCHMARK(BM_Frame)->Arg(1'000)->Arg(10'000);

}  // namespace
}  // namespace zelvo::ui
