/*
 * Checks the geometry value types and UiTransform2d's two layout steps. computeLocalRect places
 * each edge at parent edge + parent size × anchor + offset; computeTransformedPoints takes that
 * rectangle, scales each corner about the pivot point and rotates it by rotation radians,
 * returning the four corners in RectPoints. Exact doubles are expected, so rounding order, NaN
 * propagation and unswapped inverted edges are part of the contract, and the last test rebuilds
 * every corner one rounded operation at a time and compares bits.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

#include "zelvo_ui_transform.hpp"

namespace zelvo::ui {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Exact comparison that also matches NaN with NaN.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Compares each edge with same(), so a NaN edge passes only where NaN is expected; the streamed
// text names the edge that differs.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_TRUE(same(got.left, want.left)) << "left " << got.left << " want " << want.left;
    EXPECT_TRUE(same(got.top, want.top)) << "top " << got.top << " want " << want.top;
    EXPECT_TRUE(same(got.right, want.right)) << "right " << got.right << " want " << want.right;
    EXPECT_TRUE(same(got.bottom, want.bottom)) << "bottom " << got.bottom << " want " << want.bottom;
}

TEST(Geometry, NamedConstructorsAreCompileTimeValues) {
    static_assert(Rect::fromSize(10, 20, 100, 200).right == 110);
    static_assert(Rect::fromSize(10, 20, 100, 200).height() == 200);
    static_assert(Offsets::fromSize(101, 51).left == -50.5);
    static_assert(Anchors::center().bottom == 0.5);
    static_assert(Vec2::lerp({0, 0}, {10, 20}, 0.5).y == 10);
}

TEST(Geometry, LerpExtrapolatesAndRoundsEachStep) {
    struct Case {
        Vec2 a, b;
        double t;
        Vec2 want;
    };
    // clang-format off
    const Case cases[] = {
        {{0, 0}, {10, 20}, 0.5, {5, 10}},
        {{0, 0}, {10, 20}, 2, {20, 40}},
        {{0, 0}, {10, 20}, -1, {-10, -20}},
        {{3, 0}, {0.1, 0}, 1, {0.10000000000000009, 0}},
        {{0.3, 7}, {1e300, -1e300}, 0, {0.3, 7}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The cases fit a + (b − a)·t with each step rounded: t = 2 and t = −1 extrapolate past
        // the ends, and 3 + (0.1 − 3)·1 gives 0.10000000000000009 rather than b itself.
        const Vec2 got = Vec2::lerp(c.a, c.b, c.t);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
    }
}

TEST(Geometry, RectKeepsEdgesNotSizes) {
    const Rect r = Rect::fromSize(10, 20, 100, 200);
    expectRect(r, {10, 20, 110, 220});
    EXPECT_EQ(r.width(), 100);
    // A negative width puts right left of left, and fromSize keeps it that way rather than
    // swapping edges.
    EXPECT_EQ(Rect::fromSize(0, 0, -10, 5).right, -10);
    EXPECT_EQ(Rect::fromSize(0, 0, -10, 5).width(), -10);
    // 1e16 + 1 rounds back to 1e16 because doubles near 1e16 are 2 apart, so right equals left and
    // the width reads 0.
    EXPECT_EQ(Rect::fromSize(1e16, 0, 1, 1).width(), 0);
}

TEST(Geometry, OffsetsFromSizeHalvesExactly) {
    const Offsets odd = Offsets::fromSize(101, 51);
    EXPECT_EQ(odd.left, -50.5);
    EXPECT_EQ(odd.top, -25.5);
    EXPECT_EQ(odd.right, 50.5);
    EXPECT_EQ(odd.bottom, 25.5);
    // A negative size halves with its sign, giving left 50 and right −50 rather than a normalised
    // box.
    const Offsets inverted = Offsets::fromSize(-100, 50);
    EXPECT_EQ(inverted.left, 50);
    EXPECT_EQ(inverted.right, -50);
}

TEST(UiTransform2d, InitDefaultAndInitAgree) {
    const UiTransform2d d = UiTransform2d::initDefault();
    const UiTransform2d i = UiTransform2d::init(Anchors::default_(), Offsets::zero());
    // The value-initialised UiTransform2d{} is held to the same defaults as the two named
    // constructors: zero anchors and offsets, top-left pivot, no rotation, unit scale and no
    // device scaling.
    for (const UiTransform2d& t : {d, i, UiTransform2d{}}) {
        EXPECT_EQ(t.anchors.left, 0);
        EXPECT_EQ(t.anchors.bottom, 0);
        EXPECT_EQ(t.offsets.right, 0);
        EXPECT_EQ(t.pivot.x, Pivot::topLeft().x);
        EXPECT_EQ(t.pivot.y, Pivot::topLeft().y);
        EXPECT_EQ(t.pivot.x, 0);
        EXPECT_EQ(t.pivot.y, 0);
        EXPECT_EQ(t.rotation, 0);
        EXPECT_EQ(t.scale.x, 1);
        EXPECT_EQ(t.scale.y, 1);
        EXPECT_EQ(t.scale_to_device, ScaleToDeviceMode::none);
    }
}

// Rows cover edge cases: anchors of 1 pin every edge to the parent's bottom-right (120, 90), so
// offsets −30 and −20 give 90 and 70; an inverted parent has width −100, so stretch yields right 0
// unswapped; a NaN parent left turns only the horizontal edges NaN.
TEST(UiTransform2d, ComputeLocalRectTable) {
    struct Case {
        const char* name;
        Anchors anchors;
        Offsets offsets;
        Rect parent;
        Rect want;
    };
    // For "centre box", 800 × 0.5 = 400 minus the offset 50 gives left 350, and 300 − 25 gives top
    // 275.
    const Rect screen{0, 0, 800, 600};
    // clang-format off
    const Case cases[] = {
        {"stretch", Anchors::stretch(), Offsets::zero(), screen, {0, 0, 800, 600}},
        {"centre box", Anchors::center(), Offsets::fromSize(100, 50), screen, {350, 275, 450, 325}},
        {"offsets as edges", Anchors::default_(), {10, 20, 110, 70}, screen, {10, 20, 110, 70}},
        {"parent off origin", Anchors::stretch(), {10, 10, -10, -10}, {100, 50, 300, 250}, {110, 60, 290, 240}},
        {"bottom-right point", {1, 1, 1, 1}, {-30, -20, 0, 0}, {20, 40, 120, 90}, {90, 70, 120, 90}},
        {"default transform", Anchors::default_(), Offsets::zero(), {20, 40, 120, 90}, {20, 40, 20, 40}},
        {"inverted parent", Anchors::stretch(), Offsets::zero(), {100, 0, 0, 100}, {100, 0, 0, 100}},
        // The grouping shows in the last bit.
        {"grouping a", {0.1, 0, 0, 0}, Offsets::zero(), {0.1, 0, 2, 1}, {0.29000000000000004, 0, 0.1, 0}},
        {"grouping b", {0.3, 0, 0, 0}, {0.3, 0, 0, 0}, {0.1, 0, 1, 1}, {0.6699999999999999, 0, 0.1, 0}},
        {"NaN parent left", Anchors::center(), Offsets::fromSize(100, 50), {nan, 0, 800, 600}, {nan, 275, nan, 325}},
        {"infinite parent, centre", Anchors::center(), Offsets::zero(), {-inf, -inf, inf, inf}, {nan, nan, nan, nan}},
        {"infinite parent, stretch", Anchors::stretch(), Offsets::zero(), {-inf, -inf, inf, inf}, {nan, nan, nan, nan}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the grouping rows the parent left is added to width × anchor before the offset: 0.1 +
        // 1.9 × 0.1 gives 0.29000000000000004, and 0.1 + 0.9 × 0.3, then + 0.3, gives
        // 0.6699999999999999. An infinite parent has width inf, and inf × 0.5 added to −inf, or
        // inf × 0 for stretch, is NaN on every edge.
        expectRect(UiTransform2d::init(c.anchors, c.offsets).computeLocalRect(c.parent), c.want);
    }
}

TEST(UiTransform2d, PivotRotationScaleAndModeDoNotMoveTheLocalRect) {
    UiTransform2d t = UiTransform2d::init(Anchors::center(), Offsets::fromSize(100, 50));
    t.rotation = 0.7853981633974483;
    t.scale = {2, 3};
    t.pivot = {0.5, 0.5};
    t.scale_to_device = ScaleToDeviceMode::projective;
    // The local rectangle depends only on anchors, offsets and parent, so the 100 × 50 centre box
    // stays where it was.
    expectRect(t.computeLocalRect({0, 0, 800, 600}), {350, 275, 450, 325});
}

// Transformed corners: a 100 x 50 box centred in an 800 x 600 parent, so the
// local rectangle is (350, 275, 450, 325).
class TransformedPoints : public ::testing::Test {
protected:
    UiTransform2d box = UiTransform2d::init(Anchors::center(), Offsets::fromSize(100, 50));
    Rect parent = Rect::fromSize(0, 0, 800, 600);

    // A tolerance of 0 asks for exact equality; any other value compares within that distance, for
    // angles where sine and cosine cannot give exact results.
    static void expectPoints(const RectPoints& got, const RectPoints& want, double tolerance = 0) {
        const Vec2 g[] = {got.top_left, got.top_right, got.bottom_left, got.bottom_right};
        const Vec2 w[] = {want.top_left, want.top_right, want.bottom_left, want.bottom_right};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            if (tolerance == 0) {
                EXPECT_EQ(g[i].x, w[i].x);
                EXPECT_EQ(g[i].y, w[i].y);
            } else {
                EXPECT_NEAR(g[i].x, w[i].x, tolerance);
                EXPECT_NEAR(g[i].y, w[i].y, tolerance);
            }
        }
    }
};

TEST_F(TransformedPoints, ExactCasesInFieldOrder) {
    struct Case {
        const char* name;
        Pivot pivot;
        Vec2 scale;
        RectPoints want;
    };
    // clang-format off
    const Case cases[] = {
        {"unchanged", {0, 0}, {1, 1}, {{350, 275}, {450, 275}, {350, 325}, {450, 325}}},
        {"scale away from top-left", {0, 0}, {2, 3}, {{350, 275}, {550, 275}, {350, 425}, {550, 425}}},
        {"grow about centre", {0.5, 0.5}, {2, 2}, {{300, 250}, {500, 250}, {300, 350}, {500, 350}}},
        {"collapse to pivot", {0, 0}, {0, 0}, {{350, 275}, {350, 275}, {350, 275}, {350, 275}}},
        {"mirror x", {0, 0}, {-1, 1}, {{350, 275}, {250, 275}, {350, 325}, {250, 325}}},
        {"pivot outside", {2, 0}, {2, 1}, {{150, 275}, {350, 275}, {150, 325}, {350, 325}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // In "pivot outside" the pivot x of 2 sits at 350 + 2 × 100 = 550, so left becomes (350 −
        // 550) × 2 + 550 = 150 and right (450 − 550) × 2 + 550 = 350; a negative scale mirrors
        // corners through the pivot.
        SCOPED_TRACE(c.name);
        box.pivot = c.pivot;
        box.scale = c.scale;
        expectPoints(box.computeTransformedPoints(parent), c.want);
    }
}

TEST_F(TransformedPoints, QuarterTurnIsClockwiseOnScreen) {
    // With the default top-left pivot the top-left corner stays at (350, 275); top_right's offset
    // (100, 0) turns to (100 cos, 100 sin) ≈ (70.71, 70.71), and since y grows downward a positive
    // angle turns clockwise on screen.
    box.rotation = 0.7853981633974483;
    const RectPoints p = box.computeTransformedPoints(parent);
    EXPECT_EQ(p.top_left.x, 350);
    EXPECT_EQ(p.top_left.y, 275);
    EXPECT_GT(p.top_right.y, p.top_left.y);
    EXPECT_NEAR(std::hypot(p.top_right.x - 350, p.top_right.y - 275), 100, 1e-6);
    expectPoints(p, {{350, 275}, {420.7107, 345.7107}, {314.6447, 310.3553}, {385.3553, 381.0660}}, 1e-4);

    // At π/2 the bottom-left offset (0, 50) turns to (−50, 0), landing at (300, 275); the
    // tolerance absorbs cos(π/2) not being exactly 0.
    box.rotation = std::numbers::pi / 2;
    expectPoints(box.computeTransformedPoints(parent), {{350, 275}, {350, 375}, {300, 275}, {300, 375}},
                 1e-9);
    box.rotation = -std::numbers::pi / 2;
    EXPECT_NEAR(box.computeTransformedPoints(parent).top_right.y, 175, 1e-9);

    box.rotation = std::numbers::pi;
    // With the pivot at the centre (400, 300), a half turn sends the top-left offset (−50, −25) to
    // (50, 25), so opposite corners swap to (450, 325) and (350, 275).
    box.pivot = {0.5, 0.5};
    const RectPoints half = box.computeTransformedPoints(parent);
    EXPECT_NEAR(half.top_left.x, 450, 1e-9);
    EXPECT_NEAR(half.top_left.y, 325, 1e-9);
    EXPECT_NEAR(half.bottom_right.x, 350, 1e-9);
    EXPECT_NEAR(half.bottom_right.y, 275, 1e-9);
}

TEST_F(TransformedPoints, InvertedLocalRectIsUsedAsItIs) {
    // Offsets (100, 50, 0, 0) on zero anchors give right and bottom before left and top; the pivot
    // at 0.5 is (50, 25), and scale 2 sends left 100 to 150 and right 0 to −50 with no reordering.
    UiTransform2d t = UiTransform2d::init(Anchors::default_(), {100, 50, 0, 0});
    t.pivot = {0.5, 0.5};
    t.scale = {2, 2};
    expectPoints(t.computeTransformedPoints(parent), {{150, 75}, {-50, 75}, {150, -25}, {-50, -25}});
}

TEST_F(TransformedPoints, NoShortcutAtRotationZero) {
    UiTransform2d t = UiTransform2d::init(Anchors::default_(), {0.1, 0.2, 0.7, 0.9});
    t.pivot = {0.5, 0.5};
    // The corner is taken relative to the pivot (about 0.4) and added back, which rounds 0.1 to
    // 0.09999999999999998, so returning the local corners untouched at rotation 0 would fail here.
    const RectPoints p = t.computeTransformedPoints(parent);
    EXPECT_EQ(p.top_left.x, 0.09999999999999998);
    EXPECT_EQ(p.top_left.y, 0.2);
}

TEST_F(TransformedPoints, NaNReachesEveryCoordinate) {
    const auto allNaN = [](const RectPoints& p) {
        for (const Vec2& v : {p.top_left, p.top_right, p.bottom_left, p.bottom_right}) {
            if (!std::isnan(v.x) || !std::isnan(v.y)) {
                return false;
            }
        }
        return true;
    };
    UiTransform2d t = box;
    // cos and sin of NaN or infinity are NaN, so every corner turns NaN, even the top-left whose
    // offset from the pivot is zero.
    t.rotation = nan;
    EXPECT_TRUE(allNaN(t.computeTransformedPoints(parent)));
    t.rotation = inf;
    EXPECT_TRUE(allNaN(t.computeTransformedPoints(parent)));
    t = box;
    // A NaN x scale makes every dx NaN, and s × dx with s = 0 is still NaN, so the y coordinates
    // turn NaN too.
    t.scale = {nan, 1};
    EXPECT_TRUE(allNaN(t.computeTransformedPoints(parent)));
}

TEST_F(TransformedPoints, RepeatableAndPure) {
    box.rotation = 1.234;
    box.pivot = {0.3, 0.7};
    box.scale = {1.5, -0.25};
    const UiTransform2d before = box;
    const RectPoints a = box.computeTransformedPoints(parent);
    const RectPoints b = box.computeTransformedPoints(parent);
    // memcmp compares raw bytes, so two calls must agree bit for bit, zero signs included; the
    // field checks after it show the call leaves the transform unchanged.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(before.rotation, box.rotation);
    EXPECT_EQ(before.pivot.x, box.pivot.x);
    EXPECT_EQ(before.scale.y, box.scale.y);
}

// The corner formula one rounded operation at a time: every intermediate goes
// through a volatile, so no build (x86-64-v3 included) can fuse or regroup it.
double mul(double a, double b) {
    volatile double r = a * b;
    return r;
}
double add(double a, double b) {
    volatile double r = a + b;
    return r;
}
double sub(double a, double b) {
    volatile double r = a - b;
    return r;
}

// Mirrors the formula step by step: local edges from parent edge + size × anchor + offset, the
// pivot from left + pivot × width, then each corner's pivot-relative offset scaled, rotated by
// (c·dx − s·dy, s·dx + c·dy) and shifted back by the pivot.
RectPoints cornersByHand(const UiTransform2d& t, Rect parent) {
    const double pw = sub(parent.right, parent.left);
    const double ph = sub(parent.bottom, parent.top);
    const Rect r{add(add(parent.left, mul(pw, t.anchors.left)), t.offsets.left),
                 add(add(parent.top, mul(ph, t.anchors.top)), t.offsets.top),
                 add(add(parent.left, mul(pw, t.anchors.right)), t.offsets.right),
                 add(add(parent.top, mul(ph, t.anchors.bottom)), t.offsets.bottom)};
    const double px = add(r.left, mul(t.pivot.x, sub(r.right, r.left)));
    const double py = add(r.top, mul(t.pivot.y, sub(r.bottom, r.top)));
    // The same cosine and sine the library calls, at run time: a value folded
    // by the compiler could differ from the C library's in the last bit.
    volatile double angle = t.rotation;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const auto turn = [&](double x, double y) {
        const double dx = mul(sub(x, px), t.scale.x);
        const double dy = mul(sub(y, py), t.scale.y);
        const double rx = sub(mul(c, dx), mul(s, dy));
        const double ry = add(mul(s, dx), mul(c, dy));
        return Vec2{add(rx, px), add(ry, py)};
    };
    return {turn(r.left, r.top), turn(r.right, r.top), turn(r.left, r.bottom), turn(r.right, r.bottom)};
}

TEST(TransformedPointsBits, EveryCornerMatchesTheStepByStepFormula) {
    struct Layout {
        const char* name;
        Anchors anchors;
        Offsets offsets;
        Rect parent;
    };
    // clang-format off
    const Layout layouts[] = {
        {"centre box", Anchors::center(), Offsets::fromSize(100, 50), Rect::fromSize(0, 0, 800, 600)},
        {"fractional edges", {0.1, 0.3, 0.7, 0.9}, {0.3, -0.7, 1.1, 2.9}, {0.1, 0.2, 3.3, 7.7}},
        {"inverted", Anchors::default_(), {100.25, 50.5, -0.1, 0.3}, {-12.5, 3.75, 640, 480}},
    };
    // Layouts, rotations, scales and pivots give 3 × 8 × 5 × 4 = 480 combinations, including a
    // zero scale, a negative scale, a pivot outside the box and an angle of 1000 radians.
    const double rotations[] = {0, 0.3, 0.7853981633974483, std::numbers::pi / 2, 1.234, std::numbers::pi,
                                -2.5, 1e3};
    const Vec2 scales[] = {{1, 1}, {2, 3}, {1.5, -0.25}, {0.1, 7.3}, {0, 0}};
    const Pivot pivots[] = {{0, 0}, {0.5, 0.5}, {0.3, 0.7}, {2, -1}};
    // clang-format on
    for (const Layout& layout : layouts) {
        for (const double rotation : rotations) {
            for (const Vec2 scale : scales) {
                for (const Pivot pivot : pivots) {
                    UiTransform2d t = UiTransform2d::init(layout.anchors, layout.offsets);
                    t.rotation = rotation;
                    t.scale = scale;
                    t.pivot = pivot;
                    SCOPED_TRACE(::testing::Message()
                                 << layout.name << ", rotation " << rotation << ", scale (" << scale.x << ", "
                                 << scale.y << "), pivot (" << pivot.x << ", " << pivot.y << ")");
                    const RectPoints got = t.computeTransformedPoints(layout.parent);
                    const RectPoints want = cornersByHand(t, layout.parent);
                    const Vec2 g[] = {got.top_left, got.top_right, got.bottom_left, got.bottom_right};
                    const Vec2 w[] = {want.top_left, want.top_right, want.bottom_left, want.bottom_right};
                    for (int i = 0; i < 4; ++i) {
                        // bit_cast compares raw bits, so −0 against +0 or any last-bit rounding
                        // difference fails, where EXPECT_EQ on the doubles would accept the two
                        // zeros as equal.
                        EXPECT_EQ(std::bit_cast<std::uint64_t>(g[i].x), std::bit_cast<std::uint64_t>(w[i].x))
                            << "corner " << i << " x " << g[i].x << " want " << w[i].x;
                        EXPECT_EQ(std::bit_cast<std::uint64_t>(g[i].y), std::bit_cast<std::uint64_t>(w[i].y))
                            << "corner " << i << " y " << g[i].y << " want " << w[i].y;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace zelvo::ui
