// Inline arithmetic with constant arguments, compiled under the host's
// options: each function must be expanded in place and folded to its
// constant result, so that its body holds no arithmetic and no call
// (check_folds.cmake reads the disassembly).
#include "zelvo_ui_draw.hpp"

using namespace zelvo::ui;

extern "C" {

Vec2 zelvo_fold_vec2_lerp() { return Vec2::lerp({3, 0}, {0.1, 0.7}, 1.5); }
Color zelvo_fold_color_lerp() { return Color::lerp(Color::black(), {0.1F, 0.2F, 0.3F, 0.4F}, 0.3F); }
Rect zelvo_fold_rect_from_size() { return Rect::fromSize(0.1, 0.2, 0.3, 0.4); }
double zelvo_fold_rect_size() { return Rect{0.1, 0.2, 0.7, 0.9}.width() + Rect{0.1, 0.2, 0.7, 0.9}.height(); }
Offsets zelvo_fold_offsets_from_size() { return Offsets::fromSize(101, 51.5); }
}
