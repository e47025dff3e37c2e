#include "zelvo_ui_transform.hpp"

#include <cmath>

namespace zelvo::ui {

UiTransform2d UiTransform2d::initDefault() noexcept {
    return UiTransform2d{
        .anchors = Anchors::default_(),
        .offsets = Offsets::zero(),
        .pivot = Pivot::topLeft(),
        .rotation = 0,
        .scale = Vec2::init(1, 1),
        .scale_to_device = ScaleToDeviceMode::none,
    };
}

UiTransform2d UiTransform2d::init(Anchors anchors, Offsets offsets) noexcept {
    UiTransform2d transform = initDefault();
    transform.anchors = anchors;
    transform.offsets = offsets;
    return transform;
}

Rect UiTransform2d::computeLocalRect(Rect parent) const noexcept {
    // Right and bottom start from the parent's left and top edges, and the
    // product is formed even for anchors of 0 and 1: that is what fixes the
    // last bit of every edge.
    const double pw = parent.right - parent.left;
    const double ph = parent.bottom - parent.top;
    return Rect{
        (parent.left + pw * anchors.left) + offsets.left,
        (parent.top + ph * anchors.top) + offsets.top,
        (parent.left + pw * anchors.right) + offsets.right,
        (parent.top + ph * anchors.bottom) + offsets.bottom,
    };
}

namespace {

Vec2 turnAboutPivot(Vec2 corner, Vec2 pivot, Vec2 scale, double cos_r, double sin_r) noexcept {
    const double dx = (corner.x - pivot.x) * scale.x;
    const double dy = (corner.y - pivot.y) * scale.y;
    const double rx = (cos_r * dx) - (sin_r * dy);
    const double ry = (sin_r * dx) + (cos_r * dy);
    return {rx + pivot.x, ry + pivot.y};
}

}  // namespace

RectPoints UiTransform2d::computeTransformedPoints(Rect parent) const noexcept {
    const Rect rect = computeLocalRect(parent);
    const Vec2 pivot_pt{rect.left + (pivot.x * rect.width()), rect.top + (pivot.y * rect.height())};
    const double cos_r = std::cos(rotation);
    const double sin_r = std::sin(rotation);
    return RectPoints{
        turnAboutPivot({rect.left, rect.top}, pivot_pt, scale, cos_r, sin_r),
        turnAboutPivot({rect.right, rect.top}, pivot_pt, scale, cos_r, sin_r),
        turnAboutPivot({rect.left, rect.bottom}, pivot_pt, scale, cos_r, sin_r),
        turnAboutPivot({rect.right, rect.bottom}, pivot_pt, scale, cos_r, sin_r),
    };
}

}  // namespace zelvo::ui
