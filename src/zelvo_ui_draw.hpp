// Colours, draw commands, the draw queue and pixel snapping.
//
// The library never draws: it fills flat `DrawCommand` records that the
// host's renderer interprets, and sorts them by draw order.
#pragma once

#include <cstdint>
#include <expected>
#include <memory_resource>
#include <system_error>

#include "zelvo_ui_platform.hpp"
#include "zelvo_ui_transform.hpp"

namespace zelvo::ui {

/// Four 32-bit channels, never clamped and never premultiplied.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    [[nodiscard]] static constexpr Color white() noexcept { return {1, 1, 1, 1}; }
    [[nodiscard]] static constexpr Color black() noexcept { return {0, 0, 0, 1}; }
    [[nodiscard]] static constexpr Color transparent() noexcept { return {0, 0, 0, 0}; }
    /// a + (b - a) * t per channel, alpha included, in 32-bit arithmetic with
    /// the difference, the product and the sum each rounded by itself; `t` is
    /// not clamped, so values outside 0..1 extrapolate. `t` = 0 gives `a` bit
    /// for bit, except that a -0 channel may come back as +0 and an infinite
    /// or NaN b - a gives NaN.
    [[nodiscard, gnu::always_inline]] static constexpr Color lerp(Color a, Color b, float t) noexcept {
        using namespace detail;
        return {add(a.r, mul(sub(b.r, a.r), t)), add(a.g, mul(sub(b.g, a.g), t)),
                add(a.b, mul(sub(b.b, a.b), t)), add(a.a, mul(sub(b.a, a.a), t))};
    }
};

/// How the renderer blends a primitive; the library only stores it.
enum class BlendMode : std::uint8_t { alpha, additive, multiply, premultiplied };

/// Which primitive a command describes, and so which of its fields matter.
/// Only `quad` and `line` have constructors; a host that wants the others
/// fills the record itself.
enum class DrawPrimitiveType : std::uint8_t { quad, line, text, triangle, nine_slice };

/// One flat value record for every primitive. It owns no memory: copies are
/// independent, and building or discarding one never allocates. Only
/// `draw_order` is read by the library (the queue's sort key); the rest is
/// the renderer's. The member defaults are the constants the constructors
/// store, a starting point for a host that fills a `text`, `triangle` or
/// `nine_slice` command itself.
struct DrawCommand {
    DrawPrimitiveType primitive_type = DrawPrimitiveType::quad;
    /// Lower values come first in a sorted queue.
    std::int32_t draw_order = 0;
    BlendMode blend_mode = BlendMode::alpha;
    /// Far larger than any layout, so it clips nothing in practice.
    Rect clip_rect = Rect::init(-1e10, -1e10, 1e10, 1e10);
    Vec2 position;
    /// Width in `x`, height in `y`; not normalised, may be negative.
    Vec2 size;
    Color color;
    std::uint32_t texture_id = 0;
    Vec2 uv_min;
    Vec2 uv_max{1, 1};
    Vec2 line_start;
    Vec2 line_end;
    double line_width = 1.0;
    /// Borrowed text: `text_len` bytes from `text_ptr` (nullptr and 0 mean
    /// none). Never copied or freed; the caller keeps it alive as long as the
    /// command and every copy of it.
    const char* text_ptr = nullptr;
    std::uint64_t text_len = 0;
    double font_size = 16.0;
    double slice_left = 0;
    double slice_top = 0;
    double slice_right = 0;
    double slice_bottom = 0;

    /// A quad at `pos` of extent `sz`, textured by `tex_id` over
    /// `uv_min_val`..`uv_max_val`. Every argument is stored as passed.
    [[nodiscard]] static DrawCommand drawQuad(Vec2 pos, Vec2 sz, Color clr, std::uint32_t tex_id,
                                              Vec2 uv_min_val, Vec2 uv_max_val, std::int32_t order,
                                              BlendMode blend) noexcept;
    /// A line from `start` to `end`, blended with `alpha`. Its `position` is
    /// `start` whichever end lies higher or further left, and its `size` is
    /// (0, 0).
    [[nodiscard]] static DrawCommand drawLine(Vec2 start, Vec2 end, double width, Color clr,
                                              std::int32_t order) noexcept;
};

/// The comparator of `DrawQueue::sort`: a strict signed less-than on
/// `draw_order` (false for a command and itself).
struct SortContext {
    [[nodiscard]] static constexpr bool lessThan(const DrawCommand& a, const DrawCommand& b) noexcept {
        return a.draw_order < b.draw_order;
    }
};

/// The commands of one frame, held by value in push order until `sort`.
///
/// Owns its command storage from `init` to `deinit`; the allocator is
/// borrowed and must outlive the queue. Texts that commands reference stay
/// borrowed. A pointer into `commands` stays valid until the next `push`
/// (growth may move the storage) or `deinit`; `sort` keeps the storage but
/// reorders what it holds.
struct DrawQueue {
    GrowableArray<DrawCommand> commands;
    /// Stored for the host; the array holds its own copy.
    std::pmr::memory_resource* allocator = nullptr;

    /// An empty queue over `allocator`. Allocates nothing.
    [[nodiscard]] static DrawQueue init(std::pmr::memory_resource* allocator) noexcept;
    /// Releases the command storage; a queue that never held a command
    /// releases nothing.
    void deinit() noexcept;

    /// Appends a copy of `cmd`. Allocates only when full; out of memory
    /// returns `std::errc::not_enough_memory` with the queue unchanged.
    [[nodiscard]] std::expected<void, std::errc> push(DrawCommand cmd);
    [[nodiscard]] std::uint64_t len() const noexcept { return commands.size(); }
    /// Empties the queue and keeps its storage: refilling up to the old
    /// capacity allocates nothing.
    void clear() noexcept { commands.clear(); }
    /// Sorts by `draw_order`, ascending and stable (equal orders keep their
    /// order), in the queue's own storage. Allocates nothing, from any
    /// allocator or the heap; its working memory is a fixed 64 KiB buffer on
    /// the stack. O(n log n) comparisons.
    void sort() noexcept;
};

/// `coord` moved to the nearest device-pixel boundary, where `scale` is
/// device pixels per layout unit: round(coord * scale) / scale, halves away
/// from zero. `scale` is not validated (0 gives NaN).
[[nodiscard]] double roundToPixel(double coord, double scale) noexcept;

}  // namespace zelvo::ui
