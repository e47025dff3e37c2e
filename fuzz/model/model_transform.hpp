// Reference model: the geometry computations, one operation at a time in the
// grouping of their definitions.
#pragma once

#include <cmath>

#include "zelvo_ui_transform.hpp"

namespace zelvo::ui::model {

// With all anchors and offsets at zero, computeLocalRect gives an empty rect at the parent's
// top-left. Scale 1 and rotation 0 leave the corners in computeTransformedPoints unchanged.
inline UiTransform2d initDefaultTransform() {
    UiTransform2d transform;
    transform.anchors.left = 0;
    transform.anchors.top = 0;
    transform.anchors.right = 0;
    transform.anchors.bottom = 0;
    transform.offsets.left = 0;
    transform.offsets.top = 0;
    transform.offsets.right = 0;
    transform.offsets.bottom = 0;
    transform.pivot.x = 0;
    transform.pivot.y = 0;
    transform.rotation = 0;
    transform.scale.x = 1;
    transform.scale.y = 1;
    transform.scale_to_device = ScaleToDeviceMode::none;
    return transform;
}

// Anchors are fractions of the parent's extent, and offsets are added in absolute units. Example:
// for parent {0,0,800,600}, with anchors left 0.25 and right 0.75 and offsets -10 and +10, left =
// 0 + 200 - 10 = 190 and right = 0 + 600 + 10 = 610. The named temporaries fix the order of the
// floating-point steps.
inline Rect computeLocalRect(const UiTransform2d& transform, Rect parent) {
    // 1. Both extents first.
    const double pw = parent.right - parent.left;
    const double ph = parent.bottom - parent.top;
    // 2. to 5. Product, then the sum with the parent's left or top edge, then
    // the offset.
    double product = pw * transform.anchors.left;
    double sum = parent.left + product;
    const double left = sum + transform.offsets.left;

    product = ph * transform.anchors.top;
    sum = parent.top + product;
    const double top = sum + transform.offsets.top;

    product = pw * transform.anchors.right;
    sum = parent.left + product;
    const double right = sum + transform.offsets.right;

    product = ph * transform.anchors.bottom;
    sum = parent.top + product;
    const double bottom = sum + transform.offsets.bottom;

    Rect result;
    result.left = left;
    result.top = top;
    result.right = right;
    result.bottom = bottom;
    return result;
}

// Each corner is moved relative to the pivot, scaled, rotated by rotation in radians, and moved
// back. Example: with rect 0..100 square and pivot 0.5, the pivot point is (50,50). With scale.x =
// 2 and no rotation, corner x 0 gives dx = -100, which becomes x = -50.
inline RectPoints computeTransformedPoints(const UiTransform2d& transform, Rect parent) {
    const Rect rect = computeLocalRect(transform, parent);
    const double width = rect.right - rect.left;
    const double height = rect.bottom - rect.top;
    Vec2 pivot_pt;
    pivot_pt.x = rect.left + (transform.pivot.x * width);
    pivot_pt.y = rect.top + (transform.pivot.y * height);

    // The corner order is top-left, top-right, bottom-left, bottom-right, which is not a path
    // around the rect. The RectPoints fields are filled in that same order.
    Vec2 corners[4];
    corners[0].x = rect.left;
    corners[0].y = rect.top;
    corners[1].x = rect.right;
    corners[1].y = rect.top;
    corners[2].x = rect.left;
    corners[2].y = rect.bottom;
    corners[3].x = rect.right;
    corners[3].y = rect.bottom;

    const double cos_r = std::cos(transform.rotation);
    const double sin_r = std::sin(transform.rotation);

    for (Vec2& corner : corners) {
        double dx = corner.x - pivot_pt.x;
        double dy = corner.y - pivot_pt.y;
        dx = dx * transform.scale.x;
        dy = dy * transform.scale.y;
        const double rx = (cos_r * dx) - (sin_r * dy);
        const double ry = (sin_r * dx) + (cos_r * dy);
        corner.x = rx + pivot_pt.x;
        corner.y = ry + pivot_pt.y;
    }

    RectPoints points;
    points.top_left = corners[0];
    points.top_right = corners[1];
    points.bottom_left = corners[2];
    points.bottom_right = corners[3];
    return points;
}

// t is not clamped, so values outside 0..1 extrapolate.
inline Vec2 lerp(Vec2 a, Vec2 b, double t) {
    Vec2 result;
    result.x = a.x + (b.x - a.x) * t;
    result.y = a.y + (b.y - a.y) * t;
    return result;
}

inline Rect rectFromSize(double x, double y, double w, double h) {
    Rect result;
    result.left = x;
    result.top = y;
    result.right = x + w;
    result.bottom = y + h;
    return result;
}

// These offsets centre a w by h box on the anchor point. Example: w = 100 gives left -50 and right
// 50.
inline Offsets offsetsFromSize(double w, double h) {
    Offsets result;
    result.left = -w / 2;
    result.top = -h / 2;
    result.right = w / 2;
    result.bottom = h / 2;
    return result;
}

}  // namespace zelvo::ui::model
