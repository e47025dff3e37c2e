/*
 * Tests the drawing types: the named `Color` constants, and `lerp` with each channel rounded step
 * by step in float. Also the quad and line factories of `DrawCommand` and the field layout it
 * pins, and `DrawQueue`'s use of a polymorphic memory resource across init, push, clear, sort and
 * deinit. Most of the file checks the queue's stable sort on `draw_order` against
 * `std::stable_sort`, over generated key shapes at sizes that reach each internal path, while
 * counting allocations to show the sort allocates nothing. A friend access struct exposes single
 * steps of the sort, so that death tests can trip its debug contract checks; `roundToPixel` is
 * checked bit for bit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory_resource>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "detail/zelvo_ui_sort.hpp"
#include "new_counter.hpp"
#include "test_resources.hpp"
#include "zelvo_ui_draw.hpp"

namespace zelvo::ui {

// Single steps of a sort, for the death tests of their contract checks.
struct sort_detail::StableKeySortTestAccess {
    // Forwards to the sort's private step. The death tests below show its contract: the key at
    // `last - 1` must be above the pivot, which also rules out an empty range.
    template <class Sort, class T>
    static std::size_t firstGreaterFromLeft(const T* items, std::size_t first, std::size_t last,
                                            std::int32_t pivot) {
        return Sort::firstGreaterFromLeft(items, first, last, pivot);
    }

    template <class Sort, class T>
    static std::size_t firstNotLessFromRight(const T* items, std::size_t first, std::size_t last,
                                             std::int32_t pivot) {
        // Likewise; this step needs the key at `first` to be below the pivot.
        return Sort::firstNotLessFromRight(items, first, last, pivot);
    }

    // The merge scan of [0, left) and [left, n), into a map in a fresh buffer.
    template <class Sort, class T>
    static void mapTwo(const T* items, std::size_t left, std::size_t n) {
        typename Sort::Buffer buffer;
        // Placement new builds a fresh `TwoRunMap` in the raw bytes of a local `Buffer`, so the
        // step runs over storage of the kind the sort uses, and only for this call.
        Sort::mapTwo(items, left, n, *::new (static_cast<void*>(buffer.bytes)) typename Sort::TwoRunMap);
    }

    // The merge scan of the four runs between `bounds`, likewise.
    template <class Sort, class T>
    static void mapFour(const T* items, const std::size_t (&bounds)[5]) {
        typename Sort::Buffer buffer;
        Sort::mapFour(items, bounds, *::new (static_cast<void*>(buffer.bytes)) typename Sort::FourRunMap);
    }
};

namespace {

using test::FailingResource;
using test::LeakCheckResource;

// The ends of the signed key range, used to show that ordering is signed and that keys at both
// ends still compare correctly.
constexpr std::int32_t kMinOrder = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxOrder = std::numeric_limits<std::int32_t>::max();

// Compares bit patterns rather than values, so NaN matches NaN and -0 differs from +0, which `==`
// cannot tell.
void expectSameBits(Color actual, Color expected) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.r), std::bit_cast<std::uint32_t>(expected.r));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.g), std::bit_cast<std::uint32_t>(expected.g));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.b), std::bit_cast<std::uint32_t>(expected.b));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.a), std::bit_cast<std::uint32_t>(expected.a));
}

void expectVec(Vec2 actual, double x, double y) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
}

// ---- Color ------------------------------------------------------------------

TEST(Color, NamedColors) {
    expectSameBits(Color::white(), Color{1, 1, 1, 1});
    expectSameBits(Color::black(), Color{0, 0, 0, 1});
    expectSameBits(Color::transparent(), Color{0, 0, 0, 0});
}

// One channel step by step, each operation forced to float by a volatile.
float lerpChannelByHand(float from, float to, float t) {
    // Each `volatile` forces its intermediate to be stored as a float, so the compiler can neither
    // fuse the multiply and add nor keep extra precision. This is the reference for `from + (to -
    // from) * t`.
    volatile float difference = to - from;
    volatile float product = difference * t;
    volatile float sum = from + product;
    return sum;
}

// `lerp` clamps neither `t` nor the channels, treats alpha as a plain channel, and lets NaN spread
// only within its own channel. Worked example, black to white at `t` = 2: each colour channel is 0
// + (1 − 0)·2 = 2, and alpha is 1 + (1 − 1)·2 = 1.
TEST(Color, LerpCases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Color a;
        Color b;
        float t;
        Color expected;
    };
    const Case cases[] = {
        {"black to white at 0.5", Color::black(), Color::white(), 0.5F, {0.5F, 0.5F, 0.5F, 1}},
        {"extrapolates at 2, no clamp", Color::black(), Color::white(), 2, {2, 2, 2, 1}},
        {"below 0 extrapolates", Color::black(), Color::white(), -1, {-1, -1, -1, 1}},
        {"alpha does not weight colour",
         Color::transparent(),
         Color::white(),
         0.5F,
         {0.5F, 0.5F, 0.5F, 0.5F}},
        {"t = 0 is a", {0.1F, -3.7F, 1e30F, 0.3F}, {0.9F, 2.2F, -1e30F, 0.7F}, 0, {0.1F, -3.7F, 1e30F, 0.3F}},
        {"channels outside 0..1 kept", {-2, 5, 0, 1}, {-2, 5, 0, 1}, 0.25F, {-2, 5, 0, 1}},
        {"NaN passes through", {nan, 0, 0, 0}, {1, 1, 1, 1}, 0.5F, {nan, 0.5F, 0.5F, 0.5F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameBits(Color::lerp(c.a, c.b, c.t), c.expected);
    }
}

// Exhaustive over 8 values × 8 values × 6 factors, with each channel of `a` and `b` given a
// different pair.
TEST(Color, LerpRoundsEachStepByItself) {
    // Values where a fused multiply-add, or the sum a.c + (b.c - a.c), gives
    // other bits than three separately rounded steps.
    const float values[] = {0.1F, 0.7F, 1.0F / 3.0F, 0.9999999F, 1e-8F, 3.1415927F, -2.5F, 16777215.0F};
    const float ts[] = {0.3F, 1.0F, 0.1F, 0.77777F, 2.3F, -0.6F};
    int checked = 0;
    for (float from : values) {
        for (float to : values) {
            for (float t : ts) {
                const Color a{from, to, from, to};
                const Color b{to, from, to + 1, from - 1};
                const Color expected{lerpChannelByHand(a.r, b.r, t), lerpChannelByHand(a.g, b.g, t),
                                     lerpChannelByHand(a.b, b.b, t), lerpChannelByHand(a.a, b.a, t)};
                expectSameBits(Color::lerp(a, b, t), expected);
                ++checked;
            }
        }
    }
    // Confirms the loops really ran 384 times.
    EXPECT_EQ(checked, 8 * 8 * 6);
    // t = 1 gives a + (b - a), which is not always b: here 1e8 + (0.1 - 1e8)
    // is 0 in float.
    EXPECT_EQ(Color::lerp({1e8F, 0, 0, 0}, {0.1F, 0, 0, 0}, 1).r, 0.0F);
}

// ---- DrawCommand --------------------------------------------------------------

static_assert(std::is_trivially_copyable_v<DrawCommand>);
// One-byte enums with fixed enumerator values, so widening or reordering either enum fails to
// compile.
static_assert(sizeof(BlendMode) == 1 && sizeof(DrawPrimitiveType) == 1);
static_assert(static_cast<int>(BlendMode::premultiplied) == 3);
static_assert(static_cast<int>(DrawPrimitiveType::nine_slice) == 4);
// The fields stand in their documented order.
static_assert(offsetof(DrawCommand, primitive_type) < offsetof(DrawCommand, draw_order) &&
              offsetof(DrawCommand, draw_order) < offsetof(DrawCommand, blend_mode) &&
              offsetof(DrawCommand, blend_mode) < offsetof(DrawCommand, clip_rect) &&
              offsetof(DrawCommand, clip_rect) < offsetof(DrawCommand, position) &&
              offsetof(DrawCommand, position) < offsetof(DrawCommand, size) &&
              offsetof(DrawCommand, size) < offsetof(DrawCommand, color) &&
              offsetof(DrawCommand, color) < offsetof(DrawCommand, texture_id) &&
              offsetof(DrawCommand, texture_id) < offsetof(DrawCommand, uv_min) &&
              offsetof(DrawCommand, uv_min) < offsetof(DrawCommand, uv_max) &&
              offsetof(DrawCommand, uv_max) < offsetof(DrawCommand, line_start) &&
              offsetof(DrawCommand, line_start) < offsetof(DrawCommand, line_end) &&
              offsetof(DrawCommand, line_end) < offsetof(DrawCommand, line_width) &&
              offsetof(DrawCommand, line_width) < offsetof(DrawCommand, text_ptr) &&
              offsetof(DrawCommand, text_ptr) < offsetof(DrawCommand, text_len) &&
              offsetof(DrawCommand, text_len) < offsetof(DrawCommand, font_size) &&
              offsetof(DrawCommand, font_size) < offsetof(DrawCommand, slice_left) &&
              offsetof(DrawCommand, slice_left) < offsetof(DrawCommand, slice_top) &&
              offsetof(DrawCommand, slice_top) < offsetof(DrawCommand, slice_right) &&
              offsetof(DrawCommand, slice_right) < offsetof(DrawCommand, slice_bottom));

// The factories' default clip rectangle spans ±1e10 on both axes.
void expectNoClip(const DrawCommand& cmd) {
    EXPECT_EQ(cmd.clip_rect.left, -1e10);
    EXPECT_EQ(cmd.clip_rect.top, -1e10);
    EXPECT_EQ(cmd.clip_rect.right, 1e10);
    EXPECT_EQ(cmd.clip_rect.bottom, 1e10);
}

// Neither factory sets text or nine-slice fields: no text pointer, length 0, font size 16, all
// slices 0.
void expectNoTextNoSlices(const DrawCommand& cmd) {
    EXPECT_EQ(cmd.text_ptr, nullptr);
    EXPECT_EQ(cmd.text_len, 0U);
    EXPECT_EQ(cmd.font_size, 16.0);
    EXPECT_EQ(cmd.slice_left, 0.0);
    EXPECT_EQ(cmd.slice_top, 0.0);
    EXPECT_EQ(cmd.slice_right, 0.0);
    EXPECT_EQ(cmd.slice_bottom, 0.0);
}

// The arguments are position, size, colour, texture, UV min, UV max, order and blend mode. The
// line fields keep their defaults: zero endpoints and width 1.
TEST(DrawCommand, QuadStoresEveryField) {
    const DrawCommand cmd = DrawCommand::drawQuad(Vec2::init(10, 20), Vec2::init(100, 50), Color::white(), 1,
                                                  Vec2::init(0, 0), Vec2::init(1, 1), 0, BlendMode::alpha);
    EXPECT_EQ(cmd.primitive_type, DrawPrimitiveType::quad);
    EXPECT_EQ(cmd.draw_order, 0);
    EXPECT_EQ(cmd.blend_mode, BlendMode::alpha);
    expectNoClip(cmd);
    expectVec(cmd.position, 10, 20);
    expectVec(cmd.size, 100, 50);
    expectSameBits(cmd.color, Color::white());
    EXPECT_EQ(cmd.texture_id, 1U);
    expectVec(cmd.uv_min, 0, 0);
    expectVec(cmd.uv_max, 1, 1);
    expectVec(cmd.line_start, 0, 0);
    expectVec(cmd.line_end, 0, 0);
    EXPECT_EQ(cmd.line_width, 1.0);
    expectNoTextNoSlices(cmd);
}

// The quad factory stores every argument as given: negative size, inverted UVs, an infinite
// channel, the largest texture id and a negative order.
TEST(DrawCommand, QuadStoresArgumentsUnnormalised) {
    const Color odd{-0.5F, 2, std::numeric_limits<float>::infinity(), 0.25F};
    const DrawCommand cmd = DrawCommand::drawQuad(Vec2::init(-1, 2), Vec2::init(-100, 0), odd, 0xFFFF'FFFFU,
                                                  Vec2::init(0.75, 1), Vec2::init(0.25, -1), -5,
                                                  BlendMode::premultiplied);
    EXPECT_EQ(cmd.draw_order, -5);
    EXPECT_EQ(cmd.blend_mode, BlendMode::premultiplied);
    expectVec(cmd.position, -1, 2);
    expectVec(cmd.size, -100, 0);
    expectSameBits(cmd.color, odd);
    EXPECT_EQ(cmd.texture_id, 0xFFFF'FFFFU);
    expectVec(cmd.uv_min, 0.75, 1);
    expectVec(cmd.uv_max, 0.25, -1);
}

// A line keeps its start as the position, even when the end is the smaller corner. Its size is
// zero, its texture 0, its UVs 0..1 and its blend mode alpha; width and order are stored even when
// negative or at the extremes.
TEST(DrawCommand, LineStoresEveryField) {
    struct Case {
        const char* name;
        Vec2 start;
        Vec2 end;
        double width;
        std::int32_t order;
    };
    const Case cases[] = {
        {"down right", Vec2::init(0, 0), Vec2::init(100, 100), 2.0, 0},
        {"position is the start, not the smaller corner", Vec2::init(50, 60), Vec2::init(10, 20), 1.5,
         kMinOrder},
        {"zero length, negative width", Vec2::init(3, 3), Vec2::init(3, 3), -4.0, kMaxOrder},
    };
    const Color clr{0.2F, 0.4F, 0.6F, 0.8F};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawCommand cmd = DrawCommand::drawLine(c.start, c.end, c.width, clr, c.order);
        EXPECT_EQ(cmd.primitive_type, DrawPrimitiveType::line);
        EXPECT_EQ(cmd.draw_order, c.order);
        EXPECT_EQ(cmd.blend_mode, BlendMode::alpha);
        expectNoClip(cmd);
        expectVec(cmd.position, c.start.x, c.start.y);
        expectVec(cmd.size, 0, 0);
        expectSameBits(cmd.color, clr);
        EXPECT_EQ(cmd.texture_id, 0U);
        expectVec(cmd.uv_min, 0, 0);
        expectVec(cmd.uv_max, 1, 1);
        expectVec(cmd.line_start, c.start.x, c.start.y);
        expectVec(cmd.line_end, c.end.x, c.end.y);
        EXPECT_EQ(cmd.line_width, c.width);
        expectNoTextNoSlices(cmd);
    }
}

// ---- DrawQueue ------------------------------------------------------------------

// A command whose texture handle names it, so that tests can follow it.
DrawCommand tagged(std::int32_t order, std::uint32_t tag) {
    // The tag goes both into `texture_id` and into `position.x`, so a sorted record can be traced
    // to its push position, and a record whose fields were mixed with another's shows up in
    // `checkAgainstStableSort`.
    return DrawCommand::drawQuad(Vec2::init(tag, 0), Vec2::init(1, 1), Color::white(), tag, Vec2::zero(),
                                 Vec2::init(1, 1), order, BlendMode::alpha);
}

std::vector<std::int32_t> ordersOf(const DrawQueue& queue) {
    std::vector<std::int32_t> orders;
    for (const DrawCommand& cmd : queue.commands) {
        orders.push_back(cmd.draw_order);
    }
    return orders;
}

// `init` only records the resource; an unused queue's `deinit` neither allocates nor frees. After
// pushes and a sort, `deinit` returns every byte: orders 10, 0, 5 come back as 0, 5, 10.
TEST(DrawQueue, InitAllocatesNothingAndDeinitReturnsEverything) {
    LeakCheckResource mem;
    DrawQueue unused = DrawQueue::init(&mem);
    EXPECT_EQ(unused.allocator, &mem);
    EXPECT_EQ(unused.commands.resource(), &mem);
    EXPECT_EQ(unused.len(), 0U);
    EXPECT_EQ(unused.commands.capacity(), 0U);
    unused.deinit();
    EXPECT_EQ(mem.allocations(), 0U);
    EXPECT_EQ(mem.deallocations(), 0U);

    DrawQueue queue = DrawQueue::init(&mem);
    for (std::int32_t order : {10, 0, 5}) {
        ASSERT_TRUE(
            queue.push(DrawCommand::drawLine(Vec2::zero(), Vec2::init(1, 1), 1, Color::white(), order)));
    }
    EXPECT_EQ(queue.len(), 3U);
    queue.sort();
    EXPECT_EQ(ordersOf(queue), (std::vector<std::int32_t>{0, 5, 10}));
    queue.deinit();
    EXPECT_EQ(mem.bytesInUse(), 0U);
    EXPECT_EQ(mem.allocations(), mem.deallocations());
}

// Tags are push positions. For example, "extremes" {3, −1, max, min, 0} sorts to min (tag 3), −1
// (1), 0 (4), 3 (0), max (2). The "extreme ties" row shows that keys at opposite ends of the
// signed range compare correctly and that their ties keep push order.
TEST(DrawQueue, SortIsStableAndSigned) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> pushed;
        std::vector<std::uint32_t> expected_tags;  // tags are push positions
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"one", {7}, {0}},
        {"equal orders keep push order", {1, 0, 1}, {1, 0, 2}},
        {"extremes", {3, -1, kMaxOrder, kMinOrder, 0}, {3, 1, 4, 0, 2}},
        {"extreme ties", {kMaxOrder, kMinOrder, kMaxOrder, kMinOrder}, {1, 3, 0, 2}},
        {"reversed with ties", {5, 5, 3, 3, 3, 1}, {5, 2, 3, 4, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeakCheckResource mem;
        DrawQueue queue = DrawQueue::init(&mem);
        for (std::size_t i = 0; i < c.pushed.size(); ++i) {
            ASSERT_TRUE(queue.push(tagged(c.pushed[i], static_cast<std::uint32_t>(i))));
        }
        queue.sort();
        std::vector<std::uint32_t> tags;
        for (const DrawCommand& cmd : queue.commands) {
            tags.push_back(cmd.texture_id);
        }
        EXPECT_EQ(tags, c.expected_tags);
        queue.deinit();
    }
}

// Compares `draw_order` alone and strictly: equal keys are never "less", whatever their other
// fields. That is the ordering `std::stable_sort` needs.
TEST(DrawQueue, LessThanIsStrict) {
    const DrawCommand low = tagged(kMinOrder, 0);
    const DrawCommand high = tagged(kMaxOrder, 1);
    EXPECT_TRUE(SortContext::lessThan(low, high));
    EXPECT_FALSE(SortContext::lessThan(high, low));
    EXPECT_FALSE(SortContext::lessThan(low, low));
    EXPECT_FALSE(SortContext::lessThan(tagged(3, 0), tagged(3, 1)));
}

// Changing the caller's command after `push` must not reach the stored record.
TEST(DrawQueue, PushStoresACopy) {
    LeakCheckResource mem;
    DrawQueue queue = DrawQueue::init(&mem);
    DrawCommand cmd = tagged(4, 1);
    ASSERT_TRUE(queue.push(cmd));
    cmd.draw_order = 9;
    cmd.position.x = 99;
    EXPECT_EQ(queue.commands[0].draw_order, 4);
    EXPECT_EQ(queue.commands[0].position.x, 1.0);
    queue.deinit();
}

// `clear` keeps the buffer, so the next push reuses the same storage with no new allocation.
TEST(DrawQueue, ClearKeepsStorage) {
    LeakCheckResource mem;
    DrawQueue queue = DrawQueue::init(&mem);
    ASSERT_TRUE(queue.push(tagged(1, 1)));
    const DrawCommand* storage = queue.commands.data();
    const std::uint64_t allocations = mem.allocations();
    queue.clear();
    EXPECT_EQ(queue.len(), 0U);
    ASSERT_TRUE(queue.push(tagged(2, 2)));
    EXPECT_EQ(mem.allocations(), allocations);
    EXPECT_EQ(queue.commands.data(), storage);
    EXPECT_EQ(queue.len(), 1U);
    EXPECT_EQ(queue.commands[0].draw_order, 2);
    queue.deinit();
    EXPECT_EQ(mem.bytesInUse(), 0U);
}

// After four pushes the capacity equals the length, so a fifth push must grow. With `failAt(1)`
// armed, that growth fails: `push` reports `not_enough_memory`, and the queue keeps its records,
// capacity and buffer. A later push then succeeds, and sorting gives −1, 7, 8, 9, 10.
TEST(DrawQueue, PushOutOfMemoryLeavesQueueUnchanged) {
    LeakCheckResource mem;
    FailingResource failing(&mem);
    DrawQueue queue = DrawQueue::init(&failing);
    for (std::uint32_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(queue.push(tagged(static_cast<std::int32_t>(10 - i), i)));
    }
    // Guards the premise: if spare capacity were left, the armed failure would never be reached.
    ASSERT_EQ(queue.commands.capacity(), queue.len());
    const DrawCommand* storage = queue.commands.data();

    failing.failAt(1);
    const auto result = queue.push(tagged(-1, 99));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), std::errc::not_enough_memory);
    EXPECT_EQ(queue.len(), 4U);
    EXPECT_EQ(queue.commands.capacity(), 4U);
    EXPECT_EQ(queue.commands.data(), storage);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(queue.commands[i].texture_id, i);
        EXPECT_EQ(queue.commands[i].draw_order, static_cast<std::int32_t>(10 - i));
    }

    ASSERT_TRUE(queue.push(tagged(-1, 4)));
    EXPECT_EQ(queue.len(), 5U);
    EXPECT_EQ(queue.commands[4].texture_id, 4U);
    queue.sort();
    EXPECT_EQ(ordersOf(queue), (std::vector<std::int32_t>{-1, 7, 8, 9, 10}));
    queue.deinit();
}

// ---- sort against std::stable_sort --------------------------------------------

enum class Shape {
    // Key patterns for generated queues; `shapeName` labels each one for traces, and `makeOrders`
    // builds it.
    uniform,
    few_layers,
    small_layers,
    span_255,
    span_256,
    sorted,
    reversed,
    reversed_runs,
    nearly_sorted,
    all_equal,
    sawtooth,
    two_halves,
    coarse_layers,
    outlier,
    outlier_runs,
    falling_triples,
    halves_below_median,
    halves_above_median,
};

const char* shapeName(Shape shape) {
    switch (shape) {
        case Shape::uniform: return "uniform int32";
        case Shape::few_layers: return "8 distinct orders, extremes included";
        case Shape::small_layers: return "orders 0..7";
        case Shape::span_255: return "orders spanning 255";
        case Shape::span_256: return "orders spanning 256";
        case Shape::sorted: return "sorted";
        case Shape::reversed: return "strictly reversed";
        case Shape::reversed_runs: return "reversed with equal runs";
        case Shape::nearly_sorted: return "sorted with 1% swaps";
        case Shape::all_equal: return "all equal";
        case Shape::sawtooth: return "ascending runs of 1000";
        case Shape::two_halves: return "two ascending halves";
        case Shape::coarse_layers: return "8 orders 65536 apart";
        case Shape::outlier: return "orders 0..999 and one outlier";
        case Shape::outlier_runs: return "ascending runs of 256, each ending in an outlier";
        case Shape::falling_triples: return "triples k, k, k - 1 of random k";
        case Shape::halves_below_median: return "second half below the first half's median";
        case Shape::halves_above_median: return "second half above the first half's median";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

// Builds `n` keys of the given shape. They depend only on the seed, so a failing case can be
// rerun. "sorted" gives triples of equal keys (i/3 − 1000), "reversed_runs" gives falling runs of
// 5, and "two_halves" counts i mod ⌈n/2⌉: for n = 5 that is 0, 1, 2, 0, 1.
std::vector<std::int32_t> makeOrders(Shape shape, std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::int32_t> any(kMinOrder, kMaxOrder);
    const std::int32_t layers[] = {kMinOrder, -7, 0, 1, 2, 40, 1000, kMaxOrder};
    std::vector<std::int32_t> orders(n);
    // Falling triples: each triple's keys share a bucket of the small-chunk
    // pass, and its last one goes before both, past their tie: a move of two
    // places, which the insertion's branch-free step cannot make.
    std::uniform_int_distribution<std::int32_t> above_min(kMinOrder + 1, kMaxOrder);
    std::int32_t triple = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        switch (shape) {
            case Shape::uniform: orders[i] = any(rng); break;
            case Shape::few_layers: orders[i] = layers[rng() % 8]; break;
            case Shape::small_layers: orders[i] = static_cast<std::int32_t>(rng() % 8); break;
            case Shape::span_255: orders[i] = -100 + static_cast<std::int32_t>(rng() % 256); break;
            case Shape::span_256: orders[i] = -100 + static_cast<std::int32_t>(rng() % 257); break;
            case Shape::sorted:
            case Shape::nearly_sorted: orders[i] = index / 3 - 1000; break;
            case Shape::reversed: orders[i] = -index; break;
            case Shape::reversed_runs: orders[i] = -(index / 5); break;
            case Shape::all_equal: orders[i] = 7; break;
            case Shape::sawtooth: orders[i] = index % 1000; break;
            case Shape::two_halves: orders[i] = index % static_cast<std::int32_t>((n + 1) / 2); break;
            case Shape::coarse_layers: orders[i] = static_cast<std::int32_t>(rng() % 8) * 65536; break;
            case Shape::outlier: orders[i] = static_cast<std::int32_t>(rng() % 1000); break;
            // Indices 255, 511, … hold 2^30, so each run of 256 ends far above its neighbours.
            case Shape::outlier_runs: orders[i] = i % 256 == 255 ? 1 << 30 : index % 256; break;
            case Shape::falling_triples:
                // A new random k starts each triple; its third key is k − 1.
                triple = i % 3 == 0 ? above_min(rng) : triple;
                orders[i] = i % 3 == 2 ? triple - 1 : triple;
                break;
            case Shape::halves_below_median:
            case Shape::halves_above_median: orders[i] = static_cast<std::int32_t>(rng() % (1U << 20)); break;
        }
    }
    if (shape == Shape::outlier && n >= 3) {
        orders[n / 3] = 1 << 30;
    }
    // The halves of the final merge are disjoint on one side of the first
    // half's median, which the merge's split cuts at: one side of the split
    // is then empty.
    if ((shape == Shape::halves_below_median || shape == Shape::halves_above_median) && n >= 4) {
        // For example, with `n` = 300,000 the first 150,000 keys are copied and sorted, and
        // `median` is the 75,000th of them.
        const std::size_t half = n / 2;
        std::vector<std::int32_t> left(orders.begin(), orders.begin() + static_cast<std::ptrdiff_t>(half));
        std::sort(left.begin(), left.end());
        const std::int32_t median = left[half / 2];
        // Below: from under the first half's least key, so the merge trims
        // nothing on the left; above: under its greatest, so nothing on the
        // right.
        const std::int32_t from = shape == Shape::halves_below_median ? -(1 << 20) : median + 1;
        const std::int32_t to = shape == Shape::halves_below_median ? median : left.back();
        // The drawn range is inclusive: below the median gives [−2^20, median − 1], and above it
        // gives [median + 1, greatest − 1].
        std::uniform_int_distribution<std::int32_t> part(from, to - 1);
        for (std::size_t i = half; i < n; ++i) {
            orders[i] = part(rng);
        }
    }
    // Both ends of a span present, so that it is exactly the one named.
    if ((shape == Shape::span_255 || shape == Shape::span_256) && n >= 3) {
        // With the draws alone, either end could be missing; forcing −100 and 155 (or 156) fixes
        // the span.
        orders[n / 2] = -100;
        orders[n / 2 + 1] = shape == Shape::span_255 ? 155 : 156;
    }
    if (shape == Shape::nearly_sorted) {
        // n/100 random pair swaps, none when `n` < 100. A pair may name the same index, which
        // leaves the order unchanged.
        for (std::size_t k = 0; k < n / 100; ++k) {
            std::swap(orders[rng() % n], orders[rng() % n]);
        }
    }
    return orders;
}

// Sorts a queue of the given orders with `sortQueue` and checks it against
// std::stable_sort: same orders, ties in push order, every record intact;
// and the sort itself allocates nothing from the queue's resource or from
// the global heap, and keeps count, capacity and storage.
template <class SortQueue>
void checkAgainstStableSort(const std::vector<std::int32_t>& orders, SortQueue sortQueue) {
    LeakCheckResource mem;
    DrawQueue queue = DrawQueue::init(&mem);
    for (std::size_t i = 0; i < orders.size(); ++i) {
        ASSERT_TRUE(queue.push(tagged(orders[i], static_cast<std::uint32_t>(i))));
    }
    // The reference copy is allocated from `mem` before the allocation count is taken, so it is
    // not charged to the sort.
    std::pmr::vector<DrawCommand> expected(queue.commands.begin(), queue.commands.end(), &mem);
    // With a strict key-only comparison, ties keep push order, which is what the queue's sort must
    // match.
    std::stable_sort(expected.begin(), expected.end(), SortContext::lessThan);

    const DrawCommand* storage = queue.commands.data();
    const std::uint64_t capacity = queue.commands.capacity();
    const std::uint64_t allocations = mem.allocations();
    const std::uint64_t new_calls = test::globalNewCount();
    sortQueue(queue);
    EXPECT_EQ(test::globalNewCount(), new_calls) << "sort called operator new";
    EXPECT_EQ(mem.allocations(), allocations) << "sort allocated from the queue's resource";
    EXPECT_EQ(queue.commands.data(), storage);
    EXPECT_EQ(queue.commands.capacity(), capacity);
    ASSERT_EQ(queue.len(), expected.size());

    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DrawCommand& got = queue.commands[i];
        const DrawCommand& want = expected[i];
        // The tag fields, the key and a few fields far apart in the record are enough to catch a
        // misplaced or mixed record.
        const bool same = got.draw_order == want.draw_order && got.texture_id == want.texture_id &&
                          got.position.x == want.position.x && got.size.y == want.size.y &&
                          got.uv_max.x == want.uv_max.x && got.font_size == want.font_size;
        // `ASSERT` stops at the first mismatch instead of reporting every later index.
        ASSERT_TRUE(same) << "first difference at " << i << ": order " << got.draw_order << " tag "
                          << got.texture_id << ", expected order " << want.draw_order << " tag "
                          << want.texture_id;
    }
    queue.deinit();
}

constexpr std::size_t kChunk = 7936;  // records one chunk sort takes in the 64 KiB buffer

TEST(DrawQueueSort, NewCounterSeesTheHeap) {
    // Guards the zero-allocation checks below against a counter that is not
    // linked in: std::stable_sort takes its buffer from the global heap.
    std::vector<DrawCommand> commands(64, tagged(1, 0));
    const std::uint64_t before = test::globalNewCount();
    std::stable_sort(commands.begin(), commands.end(), SortContext::lessThan);
    EXPECT_GT(test::globalNewCount(), before);
}

// The two median shapes are left out here; they are run only at sizes where a merge is split.
constexpr Shape kShapes[] = {
    Shape::uniform,       Shape::few_layers, Shape::small_layers, Shape::span_255,
    Shape::span_256,      Shape::sorted,     Shape::reversed,     Shape::reversed_runs,
    Shape::nearly_sorted, Shape::all_equal,  Shape::sawtooth,     Shape::two_halves,
    Shape::coarse_layers, Shape::outlier,    Shape::outlier_runs, Shape::falling_triples};

TEST(DrawQueueSort, MatchesStableSort) {
    // Small chunks (std::sort below 7, buckets up to 256) and radix chunks,
    // one chunk, two halves, four quarters.
    // clang-format off
    const std::size_t sizes[] = {0,          1,              2,               3,          5,      6,
                                 7,          23,             24,              64,         255,    256,
                                 257,        1000,           4096,            kChunk - 1, kChunk, kChunk + 1,
                                 2 * kChunk, 2 * kChunk + 1, 3 * kChunk + 77};
    // clang-format on
    std::uint32_t seed = 1;
    // Each case gets its own seed, so the cases differ and stay reproducible.
    for (Shape shape : kShapes) {
        for (std::size_t n : sizes) {
            SCOPED_TRACE(std::string(shapeName(shape)) + ", n = " + std::to_string(n));
            checkAgainstStableSort(makeOrders(shape, n, seed++), [](DrawQueue& queue) { queue.sort(); });
        }
    }
}

TEST(DrawQueueSort, MatchesStableSortWhenAMergeMustBeSplit) {
    // Above 209,664 records a merge no longer fits the buffer and is split;
    // at 300,000 the final merge's halves can leave one side of the split
    // empty.
    const struct {
        Shape shape;
        std::size_t n;
    } cases[] = {
        {Shape::uniform, 260'000},
        {Shape::few_layers, 260'000},
        {Shape::nearly_sorted, 260'000},
        {Shape::halves_below_median, 300'000},
        {Shape::halves_above_median, 300'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(shapeName(c.shape)) + ", n = " + std::to_string(c.n));
        // One fixed seed for every large case.
        checkAgainstStableSort(makeOrders(c.shape, c.n, 99), [](DrawQueue& queue) { queue.sort(); });
    }
}

TEST(DrawQueueSort, MatchesStableSortOnLargeRangesThatMightBeReversed) {
    // From 8 MiB of records (36,158 commands) a range that might be
    // non-increasing is checked and reversed in one pass from both ends; one
    // rise anywhere makes it undo the swaps it has made, and the range is
    // then sorted as any other.
    constexpr std::size_t n = 40'000;
    std::vector<std::int32_t> falling(n);
    std::vector<std::int32_t> falling_runs(n);
    for (std::size_t i = 0; i < n; ++i) {
        falling[i] = static_cast<std::int32_t>(n - i);
        falling_runs[i] = static_cast<std::int32_t>((n - i) / 7);
    }
    // The undone swaps must leave ties as they were: the runs show it.
    const auto riseAt = [](std::vector<std::int32_t> orders, std::size_t at) {
        orders[at + 1] = orders[at] + 1;
        return orders;
    };
    const struct {
        const char* name;
        std::vector<std::int32_t> orders;
    } cases[] = {
        {"strictly falling", falling},
        {"falling runs of equal orders", falling_runs},
        {"a rise at the front", riseAt(falling, 0)},
        {"a rise at the middle", riseAt(falling, n / 2 - 1)},
        {"a rise at the back", riseAt(falling, n - 2)},
        {"runs with a rise in the first half", riseAt(falling_runs, n / 4)},
        {"runs with a rise at the middle", riseAt(falling_runs, n / 2 - 1)},
        {"runs with a rise in the second half", riseAt(falling_runs, 3 * n / 4)},
        {"runs with a rise at the back", riseAt(falling_runs, n - 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checkAgainstStableSort(c.orders, [](DrawQueue& queue) { queue.sort(); });
    }
}

TEST(DrawQueueSort, SmallBufferTakesEveryPath) {
    // The same algorithm over a 6 KiB buffer: chunks of 512, four-way merges
    // of at most 10,816 and two-way merges of at most 19,584, so multi-level
    // merges, the four-way fallback and repeated splits happen at sizes a
    // debug build sorts quickly.
    using SmallBufferSort = sort_detail::StableKeySort<DrawCommand, &DrawCommand::draw_order, 6144>;
    static_assert(SmallBufferSort::kChunk == 512 && SmallBufferSort::kFourWaySpan == 10'816 &&
                  SmallBufferSort::kMergeSpan == 19'584);
    // Calls the small-buffer instantiation directly on the queue's storage, bypassing
    // `DrawQueue::sort`.
    const auto sortSmall = [](DrawQueue& queue) {
        SmallBufferSort::sort(queue.commands.data(), static_cast<std::size_t>(queue.len()));
    };
    // Each size is one past a boundary or well beyond it: 513 is one past a chunk, 10,817 one past
    // a four-way span, 19,585 one past a merge span.
    const std::size_t sizes[] = {513, 1025, 2049, 4000, 10'817, 19'585, 45'000};
    std::uint32_t seed = 1000;
    for (Shape shape : kShapes) {
        for (std::size_t n : sizes) {
            SCOPED_TRACE(std::string(shapeName(shape)) + ", n = " + std::to_string(n));
            checkAgainstStableSort(makeOrders(shape, n, seed++), sortSmall);
        }
    }
    // 45,000 is above the 19,584-record merge span, so the median shapes reach a split whose one
    // side is empty here as well.
    for (Shape shape : {Shape::halves_below_median, Shape::halves_above_median}) {
        SCOPED_TRACE(shapeName(shape));
        checkAgainstStableSort(makeOrders(shape, 45'000, seed++), sortSmall);
    }
}

// A record of just the key, so the sort template can be instantiated without `DrawCommand`.
struct KeyOnly {
    std::int32_t key;
};

TEST(DrawQueueSortDeathTest, BrokenMergePreconditionsStop) {
#ifdef NDEBUG
    GTEST_SKIP() << "the sort's contract checks are compiled in debug builds only";
#else
    // What a broken trim would hand on. Unchecked, a gallop would read
    // outside an empty range or probe one end of its range for ever, and the
    // merge scan would take no step for ever once its left run ran out first.
    using Access = sort_detail::StableKeySortTestAccess;
    using Sort = sort_detail::StableKeySort<KeyOnly, &KeyOnly::key, 6144>;
    // Sorted keys with a tie at the end, so a pivot of 3 is neither below the first key nor above
    // the last one.
    const KeyOnly keys[] = {{1}, {2}, {3}, {3}};
    const std::string left_gallop = "a gallop from the left needs a last key above the pivot";
    // The last key in [0, 4) is 3, not above the pivot 3. The next call passes the empty range [2,
    // 2).
    EXPECT_DEATH(Access::firstGreaterFromLeft<Sort>(keys, 0, 4, 3), left_gallop);
    EXPECT_DEATH(Access::firstGreaterFromLeft<Sort>(keys, 2, 2, 0), left_gallop);
    const std::string right_gallop = "a gallop from the right needs a first key below the pivot";
    // The first key in [2, 4) is 3, not below the pivot 3. The next call passes the empty range
    // [1, 1).
    EXPECT_DEATH(Access::firstNotLessFromRight<Sort>(keys, 2, 4, 3), right_gallop);
    EXPECT_DEATH(Access::firstNotLessFromRight<Sort>(keys, 1, 1, 9), right_gallop);
    // The bounds 0, 1, 2, 2, 4 make the third run [2, 2) empty.
    const std::size_t empty_third[5] = {0, 1, 2, 2, 4};
    EXPECT_DEATH(Access::mapFour<Sort>(keys, empty_third), "a four-way merge needs four non-empty runs");

    const struct {
        const char* name;
        std::vector<KeyOnly> runs;
        std::size_t left;
        const char* message;
    } cases[] = {
        {"empty left run", {{2}, {1}}, 0, "needs two non-empty runs"},
        {"empty right run", {{2}, {1}}, 2, "needs two non-empty runs"},
        {"left run first", {{1}, {5}, {2}, {3}}, 2, "must start with the right run"},
        {"right run last", {{3}, {5}, {2}, {7}}, 2, "left run must end with the greatest key"},
        {"tie at the end", {{3}, {7}, {2}, {7}}, 2, "left run must end with the greatest key"},
        {"runs out of order", {{5}, {8}, {1}, {9}, {2}}, 2, "the left run of a two-way merge ran out first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(Access::mapTwo<Sort>(c.runs.data(), c.left, c.runs.size()), c.message);
    }
#endif
}

// ---- roundToPixel -----------------------------------------------------------------

TEST(RoundToPixel, Table) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Adding 0.5 to this value gives exactly 1.0 in double arithmetic, so rounding by adding one
    // half and flooring would return 1 here instead of 0.
    const double below_half = std::nextafter(0.5, 0.0);
    // From 2^52 up every double is whole, and adding 0.5 to 2^52 + 1 would round the sum up to
    // 2^52 + 2.
    const double two52 = 4503599627370496.0;
    struct Case {
        const char* name;
        double coord;
        double scale;
        double expected;
    };
    const Case cases[] = {
        {"whole stays", 5.0, 1.0, 5.0},
        {"to the nearest half pixel", 5.3, 2.0, 5.5},
        {"half away from zero", 1.25, 2.0, 1.5},
        {"negative half away from zero", -1.25, 2.0, -1.5},
        {"2.5 to 3, not to even", 2.5, 1.0, 3.0},
        {"-2.5 to -3", -2.5, 1.0, -3.0},
        {"quarter at scale 2", 0.25, 2.0, 0.5},
        {"scale 0.5 up", 5.0, 0.5, 6.0},
        {"scale 0.5 stays", 8.0, 0.5, 8.0},
        {"largest double below 0.5", below_half, 1.0, 0.0},
        {"just below a half pixel", std::nextafter(1.25, 0.0), 2.0, 1.0},
        {"negative scale as its magnitude", 1.25, -2.0, 1.5},
        {"2^52 + 1 is already whole", two52 + 1, 1.0, two52 + 1},
        {"infinity stays", inf, 3.0, inf},
        {"negative infinity stays", -inf, 3.0, -inf},
        {"small negative rounds to -0", -0.4, 1.0, -0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bit-pattern comparison, so the "-0" row really requires a negative zero and not +0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(roundToPixel(c.coord, c.scale)),
                  std::bit_cast<std::uint64_t>(c.expected))
            << roundToPixel(c.coord, c.scale);
    }
    // A zero scale gives NaN, whatever the coordinate; so does a NaN coordinate.
    EXPECT_TRUE(std::isnan(roundToPixel(1.25, 0.0)));
    EXPECT_TRUE(std::isnan(roundToPixel(0.0, 0.0)));
    EXPECT_TRUE(std::isnan(roundToPixel(nan, 1.0)));
}

}  // namespace
}  // namespace zelvo::ui
