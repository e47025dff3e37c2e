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
