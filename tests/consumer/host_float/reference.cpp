/*
 * Computes the library's formulas with each addition, subtraction and multiplication as a
 * separately rounded step in a fixed order, giving the bits the hosts compare against. Draw
 * supplies seeded inputs; localRect feeds both transformedPoints and layout.
 */
#include "reference.hpp"

#include <cmath>

namespace reference {

// Adds a fixed step to the state and mixes the result, so the same seed always yields the same
// sequence.
std::uint64_t Draw::bits() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The top 53 bits give unit in [0, 1 - 2^-53], so hi is never reached; with lo == hi, as the hosts
// call it, the result is exactly lo.
double Draw::number(double lo, double hi) {
    const double unit = static_cast<double>(bits() >> 11) * 0x1p-53;
    return lo + (hi - lo) * unit;
}

float Draw::number(float lo, float hi) {
    const float unit = static_cast<float>(bits() >> 40) * 0x1p-24F;
    return lo + (hi - lo) * unit;
}

double product(double u, double v) { return u * v; }
float product(float u, float v) { return u * v; }
double difference(double a, double b) { return a - b; }

// With a.x 3, b.x 0.1 and t 1, dx is the rounded 0.1 - 3, and 3 + dx gives 0.10000000000000009
// rather than 0.1.
Vec2 lerp(Vec2 a, Vec2 b, double t) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double px = dx * t;
    const double py = dy * t;
    return {a.x + px, a.y + py};
}

Color lerp(Color a, Color b, float t) {
    const float c[4][2] = {{a.r, b.r}, {a.g, b.g}, {a.b, b.b}, {a.a, b.a}};
    float out[4];
    for (int i = 0; i < 4; ++i) {
        const float d = c[i][1] - c[i][0];
        const float p = d * t;
        out[i] = c[i][0] + p;
    }
    return {out[0], out[1], out[2], out[3]};
}

Rect fromSize(double x, double y, double w, double h) { return {x, y, x + w, y + h}; }
double width(Rect r) { return r.right - r.left; }
double height(Rect r) { return r.bottom - r.top; }
Offsets offsetsFromSize(double w, double h) { return {-w / 2, -h / 2, w / 2, h / 2}; }

// With a parent 800 wide starting at 0, anchor 0.5 and offset -50, l is 400 and the left edge (0 +
// 400) + -50 is 350.
Rect localRect(Anchors anchors, Offsets offsets, Rect parent) {
    const double pw = parent.right - parent.left;
    const double ph = parent.bottom - parent.top;
    const double l = pw * anchors.left;
    const double t = ph * anchors.top;
    const double r = pw * anchors.right;
    const double b = ph * anchors.bottom;
    return {(parent.left + l) + offsets.left, (parent.top + t) + offsets.top,
            (parent.left + r) + offsets.right, (parent.top + b) + offsets.bottom};
}

// Each corner is scaled about the pivot and then rotated about it, with each product rounded on
// its own.
RectPoints transformedPoints(const UiTransform2d& t, Rect parent) {
    const Rect rect = localRect(t.anchors, t.offsets, parent);
    const double px = rect.left + t.pivot.x * (rect.right - rect.left);
    const double py = rect.top + t.pivot.y * (rect.bottom - rect.top);
    const double c = std::cos(t.rotation);
    const double s = std::sin(t.rotation);
    Vec2 corners[4] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}, {rect.right, rect.bottom}};
    for (Vec2& p : corners) {
        const double dx = (p.x - px) * t.scale.x;
        const double dy = (p.y - py) * t.scale.y;
        const double cx = c * dx;
        const double sy = s * dy;
        const double sx = s * dx;
        const double cy = c * dy;
        p = {(cx - sy) + px, (sx + cy) + py};
    }
    return {corners[0], corners[1], corners[2], corners[3]};
}

double roundToPixel(double coord, double scale) { return std::round(coord * scale) / scale; }

// A parent id of 0, or one that no element has, means the viewport, and the first match wins. A
// parent earlier in the span gives this pass's rect; a later one gives its stored computed_rect.
void layout(std::span<const UiElement> elements, Rect viewport, std::span<Rect> out) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Rect parent = viewport;
        if (elements[i].parent_id != 0) {
            for (std::size_t j = 0; j < elements.size(); ++j) {
                if (elements[j].id == elements[i].parent_id) {
                    parent = j < i ? out[j] : elements[j].computed_rect;
                    break;
                }
            }
        }
        out[i] = localRect(elements[i].transform.anchors, elements[i].transform.offsets, parent);
    }
}

}  // namespace reference
