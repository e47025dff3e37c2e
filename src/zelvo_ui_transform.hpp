// Geometry of the UI plane: points, rectangles by their edges, anchors,
// offsets, pivots and the per-element layout description.
//
// The plane is shared by the viewport, element rectangles, pointer positions
// and draw commands: x grows to the right, y grows downward. Every formula is
// evaluated in the grouping written here, each operation rounded by itself:
// the library's own files are compiled with IEEE arithmetic whatever options
// reach them, and the inline code here fences its operands by itself, under
// the host's options.
#pragma once

#include <cstdint>

#include "zelvo_ui_platform.hpp"

namespace zelvo::ui {

/// A point or an extent.
struct Vec2 {
    double x = 0;
    double y = 0;

    [[nodiscard]] static constexpr Vec2 init(double x, double y) noexcept { return {x, y}; }
    [[nodiscard]] static constexpr Vec2 zero() noexcept { return {0, 0}; }
    /// a + (b - a) * t per component, each step rounded by itself; `t` is
    /// not clamped.
    [[nodiscard, gnu::always_inline]] static constexpr Vec2 lerp(Vec2 a, Vec2 b, double t) noexcept {
        using namespace detail;
        return {add(a.x, mul(sub(b.x, a.x), t)), add(a.y, mul(sub(b.y, a.y), t))};
    }
};

/// An axis-aligned rectangle stored by its edges. No invariant holds between
/// the edges: an inverted rectangle has a negative width or height.
struct Rect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    [[nodiscard]] static constexpr Rect init(double l, double t, double r, double b) noexcept {
        return {l, t, r, b};
    }
    /// The edges (x, y, x + w, y + h).
    [[nodiscard, gnu::always_inline]] static constexpr Rect fromSize(double x, double y, double w,
                                                                     double h) noexcept {
        return {x, y, detail::add(x, w), detail::add(y, h)};
    }
    /// right - left, signed.
    [[nodiscard, gnu::always_inline]] constexpr double width() const noexcept {
        return detail::sub(right, left);
    }
    /// bottom - top, signed.
    [[nodiscard, gnu::always_inline]] constexpr double height() const noexcept {
        return detail::sub(bottom, top);
    }
};

/// Where each edge is pinned inside the parent, as a fraction of the parent's
/// width (left, right) or height (top, bottom); values outside 0..1 extrapolate.
struct Anchors {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    /// A point anchor at the parent's top-left corner.
    [[nodiscard]] static constexpr Anchors default_() noexcept { return {0, 0, 0, 0}; }
    /// The edges follow the parent's edges.
    [[nodiscard]] static constexpr Anchors stretch() noexcept { return {0, 0, 1, 1}; }
    /// A point anchor at the parent's centre.
    [[nodiscard]] static constexpr Anchors center() noexcept { return {0.5, 0.5, 0.5, 0.5}; }
};

/// Distances added to the anchored edges; positive moves an edge right or down.
struct Offsets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    [[nodiscard]] static constexpr Offsets zero() noexcept { return {0, 0, 0, 0}; }
    /// A box `w` wide and `h` high centred on the anchor point.
    [[nodiscard, gnu::always_inline]] static constexpr Offsets fromSize(double w, double h) noexcept {
        using detail::div;
        return {div(-w, 2.0), div(-h, 2.0), div(w, 2.0), div(h, 2.0)};
    }
};

/// A point as fractions of the element's own rectangle: (0, 0) top-left.
struct Pivot {
    double x = 0;
    double y = 0;

    [[nodiscard]] static constexpr Pivot topLeft() noexcept { return {0, 0}; }
};

/// Stored for the host; no operation of the library reads it.
enum class ScaleToDeviceMode : std::uint8_t {
    none,
    uniform_scale_to_fit,
    uniform_scale_to_fill,
    uniform_scale_to_fit_width,
    uniform_scale_to_fit_height,
    stretch_to_fit,
    projective,
};

/// The four corners of an element's rectangle after its scale and rotation,
/// each named after the corner of the untransformed rectangle it comes from.
struct RectPoints {
    Vec2 top_left;
    Vec2 top_right;
    Vec2 bottom_left;
    Vec2 bottom_right;
};

/// An element's layout description. The default value equals `initDefault()`.
struct UiTransform2d {
    Anchors anchors;
    Offsets offsets;
    /// Centre of scaling and rotation; read only by `computeTransformedPoints`.
    Pivot pivot;
    /// Radians; read only by `computeTransformedPoints`.
    double rotation = 0;
    /// Per-axis factor; read only by `computeTransformedPoints`.
    Vec2 scale{1, 1};
    ScaleToDeviceMode scale_to_device = ScaleToDeviceMode::none;

    /// Default anchors and zero offsets: the zero-size rectangle at the
    /// parent's top-left corner.
    [[nodiscard]] static UiTransform2d initDefault() noexcept;
    /// The given anchors and offsets, everything else as `initDefault`.
    [[nodiscard]] static UiTransform2d init(Anchors anchors, Offsets offsets) noexcept;

    /// The element's rectangle inside `parent`, in `parent`'s coordinate
    /// space. Reads only `anchors` and `offsets`.
    [[nodiscard]] Rect computeLocalRect(Rect parent) const noexcept;

    /// The corners of `computeLocalRect(parent)` scaled and then turned by
    /// `rotation` about the pivot point (clockwise on screen for a positive
    /// angle). Cosine and sine are taken once per call.
    [[nodiscard]] RectPoints computeTransformedPoints(Rect parent) const noexcept;
};

}  // namespace zelvo::ui
