#include "zelvo_ui_transform.hpp"

#include <cmath>

#include "detail/zelvo_ui_layout.hpp"

namespace zelvo::ui {

// The member initialisers are the one place the defaults are written.
UiTransform2d UiTransform2d::initDefault() noexcept { return UiTransform2d{}; }

UiTransform2d UiTransform2d::init(Anchors anchors, Offsets offsets) noexcept {
    UiTransform2d transform;
    transform.anchors = anchors;
    transform.offsets = offsets;
    return transform;
}

Rect UiTransform2d::computeLocalRect(Rect parent) const noexcept {
    return layout_detail::localRect(anchors, offsets, parent);
}

// Every operation goes through the fences: GCC 12's vectoriser forms fused
// multiply-adds (vfmaddsub) from (c * dx) - (s * dy), (s * dx) + (c * dy)
// even under -ffp-contract=off once the corners are visited in a loop, so the
// rounding of each product must not depend on how the code is shaped.
RectPoints UiTransform2d::computeTransformedPoints(Rect parent) const noexcept {
    using namespace detail;
    const Rect rect = computeLocalRect(parent);
    const Vec2 pivot_pt{add(rect.left, mul(pivot.x, rect.width())),
                        add(rect.top, mul(pivot.y, rect.height()))};
    const double cos_r = std::cos(rotation);
    const double sin_r = std::sin(rotation);
    Vec2 corners[4] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}, {rect.right, rect.bottom}};
    for (Vec2& corner : corners) {
        const double dx = mul(sub(corner.x, pivot_pt.x), scale.x);
        const double dy = mul(sub(corner.y, pivot_pt.y), scale.y);
        const double rx = sub(mul(cos_r, dx), mul(sin_r, dy));
        const double ry = add(mul(sin_r, dx), mul(cos_r, dy));
        corner = {add(rx, pivot_pt.x), add(ry, pivot_pt.y)};
    }
    return RectPoints{corners[0], corners[1], corners[2], corners[3]};
}

}  // namespace zelvo::ui
