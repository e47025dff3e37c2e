// Compiled alone: the transform header and nothing else of the library.
#include "header_checks.hpp"
#include "zelvo_ui_transform.hpp"

namespace zelvo::ui::header_check {

static_assert(Rect::fromSize(10, 20, 100, 200).width() == 100);
static_assert(Vec2::lerp(Vec2::zero(), {10, 20}, 0.5).y == 10);
// 101 / 2 is exact in double, so the left edge is -50.5.
static_assert(Offsets::fromSize(101, 51).left == -50.5);

// Centre anchors on an 800 by 600 parent with a 100 by 50 size must give left 350, height 50 and
// bottom-right x 450, the rect centred at 400.
bool transform() {
    const UiTransform2d t = UiTransform2d::init(Anchors::center(), Offsets::fromSize(100, 50));
    const Rect r = t.computeLocalRect(Rect::fromSize(0, 0, 800, 600));
    const RectPoints p = t.computeTransformedPoints(Rect::fromSize(0, 0, 800, 600));
    return r.left == 350 && r.height() == 50 && p.bottom_right.x == 450 &&
           UiTransform2d::initDefault().scale_to_device == ScaleToDeviceMode::none;
}

}  // namespace zelvo::ui::header_check
