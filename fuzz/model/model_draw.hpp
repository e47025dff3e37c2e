// Reference model: colours, draw commands, the draw queue (a std::vector,
// sorted by order and then by position) and pixel snapping, as they are
// defined.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model_array.hpp"
#include "zelvo_ui_draw.hpp"

namespace zelvo::ui::model {

inline Color makeColor(float r, float g, float b, float a) {
    Color color;
    color.r = r;
    color.g = g;
    color.b = b;
    color.a = a;
    return color;
}

inline Color white() { return makeColor(1, 1, 1, 1); }
inline Color black() { return makeColor(0, 0, 0, 1); }
inline Color transparent() { return makeColor(0, 0, 0, 0); }

inline float lerpChannel(float a, float b, float t) {
    const float difference = b - a;
    const float product = difference * t;
    return a + product;
}

inline Color lerp(Color a, Color b, float t) {
    return makeColor(lerpChannel(a.r, b.r, t), lerpChannel(a.g, b.g, t), lerpChannel(a.b, b.b, t),
                     lerpChannel(a.a, b.a, t));
}

inline Vec2 makeVec2(double x, double y) {
    Vec2 v;
    v.x = x;
    v.y = y;
    return v;
}

inline void setNoClip(DrawCommand& cmd) {
    cmd.clip_rect.left = -1e10;
    cmd.clip_rect.top = -1e10;
    cmd.clip_rect.right = 1e10;
    cmd.clip_rect.bottom = 1e10;
}

inline DrawCommand drawQuad(Vec2 pos, Vec2 sz, Color clr, std::uint32_t tex_id, Vec2 uv_min_val,
                            Vec2 uv_max_val, std::int32_t order, BlendMode blend) {
    DrawCommand cmd;
    cmd.primitive_type = DrawPrimitiveType::quad;
    cmd.draw_order = order;
    cmd.blend_mode = blend;
    setNoClip(cmd);
    cmd.position = pos;
    cmd.size = sz;
    cmd.color = clr;
    cmd.texture_id = tex_id;
    cmd.uv_min = uv_min_val;
    cmd.uv_max = uv_max_val;
    cmd.line_start = makeVec2(0, 0);
    cmd.line_end = makeVec2(0, 0);
    cmd.line_width = 1.0;
    cmd.text_ptr = nullptr;
    cmd.text_len = 0;
    cmd.font_size = 16.0;
    cmd.slice_left = 0;
    cmd.slice_top = 0;
    cmd.slice_right = 0;
    cmd.slice_bottom = 0;
    return cmd;
}

inline DrawCommand drawLine(Vec2 start, Vec2 end, double width, Color clr, std::int32_t order) {
    DrawCommand cmd;
    cmd.primitive_type = DrawPrimitiveType::line;
    cmd.draw_order = order;
    cmd.blend_mode = BlendMode::alpha;
    setNoClip(cmd);
    cmd.position = start;
    cmd.size = makeVec2(0, 0);
    cmd.color = clr;
    cmd.texture_id = 0;
    cmd.uv_min = makeVec2(0, 0);
    cmd.uv_max = makeVec2(1, 1);
    cmd.line_start = start;
    cmd.line_end = end;
    cmd.line_width = width;
    cmd.text_ptr = nullptr;
    cmd.text_len = 0;
    cmd.font_size = 16.0;
    cmd.slice_left = 0;
    cmd.slice_top = 0;
    cmd.slice_right = 0;
    cmd.slice_bottom = 0;
    return cmd;
}

struct Queue {
    Array<DrawCommand> commands;
    // Working storage of sort(), kept between sorts (and between inputs by a
    // harness that reuses its model) so that the model allocates only while
    // it grows past its largest queue so far.
    std::vector<std::pair<std::int32_t, std::size_t>> sort_keys;
    std::vector<DrawCommand> sort_scratch;
};

inline bool push(Queue& queue, const DrawCommand& cmd, bool allocation_fails) {
    return append(queue.commands, cmd, allocation_fails);
}

inline std::uint64_t len(const Queue& queue) { return queue.commands.items.size(); }

inline void clear(Queue& queue) { clear(queue.commands); }

inline void deinitQueue(Queue& queue) { release(queue.commands); }

/// A stable sort by draw order: ordering each command by its order and then
/// by its position before the sort gives every command a distinct key, so any
/// sort of those keys is the stable order.
inline void sort(Queue& queue) {
    std::vector<DrawCommand>& items = queue.commands.items;
    queue.sort_keys.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        queue.sort_keys.emplace_back(items[i].draw_order, i);
    }
    std::sort(queue.sort_keys.begin(), queue.sort_keys.end());
    queue.sort_scratch.clear();
    for (const auto& [order, position] : queue.sort_keys) {
        queue.sort_scratch.push_back(items[position]);
    }
    std::copy(queue.sort_scratch.begin(), queue.sort_scratch.end(), items.begin());
}

inline double roundToPixel(double coord, double scale) {
    const double p = coord * scale;
    const double n = std::round(p);  // halves away from zero
    return n / scale;
}

}  // namespace zelvo::ui::model
