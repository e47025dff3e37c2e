#include "zelvo_ui_draw.hpp"

#include <cmath>
#include <cstddef>

#include "detail/zelvo_ui_sort.hpp"

namespace zelvo::ui {

namespace {

// 64 KiB on the stack: a chunk of 7,936 commands is sorted in one go, four
// runs of up to 116,416 commands in all merge in one pass, and a two-way
// merge of up to 209,664 needs no split.
using CommandSort = sort_detail::StableKeySort<DrawCommand, &DrawCommand::draw_order, std::size_t{64} * 1024>;
static_assert(CommandSort::kChunk == 7936 && CommandSort::kMergeSpan == 209664 &&
              CommandSort::kFourWaySpan == 116416);

}  // namespace

// The fields the arguments do not give keep their member defaults, which
// are the constants both constructors store.
DrawCommand DrawCommand::drawQuad(Vec2 pos, Vec2 sz, Color clr, std::uint32_t tex_id, Vec2 uv_min_val,
                                  Vec2 uv_max_val, std::int32_t order, BlendMode blend) noexcept {
    DrawCommand cmd;
    cmd.primitive_type = DrawPrimitiveType::quad;
    cmd.draw_order = order;
    cmd.blend_mode = blend;
    cmd.position = pos;
    cmd.size = sz;
    cmd.color = clr;
    cmd.texture_id = tex_id;
    cmd.uv_min = uv_min_val;
    cmd.uv_max = uv_max_val;
    return cmd;
}

DrawCommand DrawCommand::drawLine(Vec2 start, Vec2 end, double width, Color clr,
                                  std::int32_t order) noexcept {
    DrawCommand cmd;
    cmd.primitive_type = DrawPrimitiveType::line;
    cmd.draw_order = order;
    cmd.position = start;
    cmd.color = clr;
    cmd.line_start = start;
    cmd.line_end = end;
    cmd.line_width = width;
    return cmd;
}

DrawQueue DrawQueue::init(std::pmr::memory_resource* allocator) noexcept {
    return DrawQueue{.commands = GrowableArray<DrawCommand>(allocator), .allocator = allocator};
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
