// The library's formulas written out one rounded operation at a time, and the
// inputs of the floating-point consumer tests. reference.cpp is compiled at
// -O0 with IEEE arithmetic whatever the host project's options, so these are
// the bits the library must give; the hosts that call them are compiled with
// the options under test.
#pragma once

#include <cstdint>
#include <span>

#include "zelvo_ui_canvas.hpp"
#include "zelvo_ui_draw.hpp"

namespace reference {

using namespace zelvo::ui;

/// Pseudo-random inputs from a fixed seed, drawn in the IEEE file.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    std::uint64_t bits();
    /// Uniform in [lo, hi).
    double number(double lo, double hi);
    float number(float lo, float hi);

private:
    std::uint64_t state_;
};

double product(double u, double v);
float product(float u, float v);
double difference(double a, double b);

Vec2 lerp(Vec2 a, Vec2 b, double t);
Color lerp(Color a, Color b, float t);
Rect fromSize(double x, double y, double w, double h);
double width(Rect r);
double height(Rect r);
Offsets offsetsFromSize(double w, double h);
Rect localRect(Anchors anchors, Offsets offsets, Rect parent);
RectPoints transformedPoints(const UiTransform2d& t, Rect parent);
double roundToPixel(double coord, double scale);
/// The layout pass: every parent found by a scan from the first element.
void layout(std::span<const UiElement> elements, Rect viewport, std::span<Rect> out);

}  // namespace reference
