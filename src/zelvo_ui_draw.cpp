#include "zelvo_ui_draw.hpp"

#include <cmath>
#include <cstddef>

#include "detail/zelvo_ui_sort.hpp"

namespace zelvo::ui {

namespace {

// Both constructors clip nothing in practice.
constexpr Rect kNoClip = Rect::init(-1e10, -1e10, 1e10, 1e10);

// 64 KiB on the stack: a chunk of 7,936 commands is sorted in one go, four
// runs of up to 116,416 commands in all merge in one pass, and a two-way
// merge of up to 209,664 needs no split.
using CommandSort = sort_detail::StableKeySort<DrawCommand, &DrawCommand::draw_order, std::size_t{64} * 1024>;
static_assert(CommandSort::kChunk == 7936 && CommandSort::kMergeSpan == 209664 &&
              CommandSort::kFourWaySpan == 116416);

}  // namespace

DrawCommand DrawCommand::drawQuad(Vec2 pos, Vec2 sz, Color clr, std::uint32_t tex_id, Vec2 uv_min_val,
                                  Vec2 uv_max_val, std::int32_t order, BlendMode blend) noexcept {
    return DrawCommand{
        .primitive_type = DrawPrimitiveType::quad,
        .draw_order = order,
        .blend_mode = blend,
        .clip_rect = kNoClip,
        .position = pos,
        .size = sz,
        .color = clr,
        .texture_id = tex_id,
        .uv_min = uv_min_val,
        .uv_max = uv_max_val,
        .line_start = Vec2::zero(),
        .line_end = Vec2::zero(),
        .line_width = 1.0,
        .text_ptr = nullptr,
        .text_len = 0,
        .font_size = 16.0,
        .slice_left = 0,
        .slice_top = 0,
        .slice_right = 0,
        .slice_bottom = 0,
    };
}

DrawCommand DrawCommand::drawLine(Vec2 start, Vec2 end, double width, Color clr,
                                  std::int32_t order) noexcept {
    return DrawCommand{
        .primitive_type = DrawPrimitiveType::line,
        .draw_order = order,
        .blend_mode = BlendMode::alpha,
        .clip_rect = kNoClip,
        .position = start,
        .size = Vec2::zero(),
        .color = clr,
        .texture_id = 0,
        .uv_min = Vec2::zero(),
        .uv_max = Vec2::init(1, 1),
        .line_start = start,
        .line_end = end,
        .line_width = width,
        .text_ptr = nullptr,
        .text_len = 0,
        .font_size = 16.0,
        .slice_left = 0,
        .slice_top = 0,
        .slice_right = 0,
        .slice_bottom = 0,
    };
}

DrawQueue DrawQueue::init(std::pmr::memory_resource* allocator) noexcept {
    DrawQueue queue;
    queue.commands = GrowableArray<DrawCommand>(allocator);
    queue.allocator = allocator;
    return queue;
}

void DrawQueue::deinit() noexcept { commands.release(); }

std::expected<void, std::errc> DrawQueue::push(DrawCommand cmd) { return commands.append(cmd); }

void DrawQueue::sort() noexcept {
    CommandSort::sort(commands.data(), static_cast<std::size_t>(commands.size()));
}

double roundToPixel(double coord, double scale) noexcept {
    const double device = coord * scale;
    // std::round rounds halves away from zero and is exact for every double;
    // floor(x + 0.5) would turn the largest double below 0.5 into 1.
    return std::round(device) / scale;
}

}  // namespace zelvo::ui
