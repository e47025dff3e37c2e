// The checks both hosts run, compiled here under the host's options.
//
// Inline arithmetic: every inline formula of the headers with a product the
// host computes (u * v) as each of its operands in turn, straight and in a
// loop the host's compiler may vectorise, and followed by the host's own
// difference; each must give the bits of the formula on the rounded product.
// Out-of-line functions: the layout pass, computeLocalRect, the rotated
// corners and roundToPixel on random inputs.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "check.hpp"
#include "reference.hpp"

namespace cases {

using namespace zelvo::ui;

template <class F>
using Out = std::array<F, 4>;

// One formula over `Slots` operands, as the host computes it (through the
// library's inline code) and as the reference does.
template <class F, int Slots, class Host, class Want>
struct Formula {
    const char* name;
    Host host;
    Want want;
};

template <class F, int Slots, class Host, class Want>
constexpr Formula<F, Slots, Host, Want> formula(const char* name, Host host, Want want) {
    return {name, host, want};
}

inline constexpr int kRounds = 2000;
inline constexpr int kLoop = 64;

template <class F>
F draw(reference::Draw& d) {
    return d.number(F(-4), F(4));
}

// Operand K is the host's product; `K` is a constant, so the compiler sees
// the product flow into the inline formula and may fuse or regroup it there.
template <int K, class F, int Slots, class Host, class Want>
void productAt(const Formula<F, Slots, Host, Want>& f, reference::Draw& d) {
    for (int round = 0; round < kRounds; ++round) {
        std::array<F, Slots> in{};
        for (F& x : in) {
            x = draw<F>(d);
        }
        const F u = draw<F>(d);
        const F v = draw<F>(d);
        std::array<F, Slots> host_in = in;
        host_in[K] = u * v;
        std::array<F, Slots> want_in = in;
        want_in[K] = reference::product(u, v);
        const Out<F> got = f.host(host_in);
        const Out<F> want = f.want(want_in);
        for (int lane = 0; lane < 4; ++lane) {
            check::same(f.name, got[lane], want[lane]);
        }
    }
}

// The same in a loop over arrays.
template <int K, class F, int Slots, class Host, class Want>
void productInLoop(const Formula<F, Slots, Host, Want>& f, reference::Draw& d) {
    std::array<std::array<F, Slots>, kLoop> in{};
    std::array<F, kLoop> u{};
    std::array<F, kLoop> v{};
    for (int i = 0; i < kLoop; ++i) {
        for (F& x : in[i]) {
            x = draw<F>(d);
        }
        u[i] = draw<F>(d);
        v[i] = draw<F>(d);
    }
    std::array<Out<F>, kLoop> got{};
    for (int i = 0; i < kLoop; ++i) {
        std::array<F, Slots> host_in = in[i];
        host_in[K] = u[i] * v[i];
        got[i] = f.host(host_in);
    }
    for (int i = 0; i < kLoop; ++i) {
        std::array<F, Slots> want_in = in[i];
        want_in[K] = reference::product(u[i], v[i]);
        const Out<F> want = f.want(want_in);
        for (int lane = 0; lane < 4; ++lane) {
            check::same(f.name, got[i][lane], want[lane]);
        }
    }
}

template <class F, int Slots, class Host, class Want>
void everyOperand(const Formula<F, Slots, Host, Want>& f, reference::Draw& d) {
    [&]<int... K>(std::integer_sequence<int, K...>) {
        (productAt<K>(f, d), ...);
        (productInLoop<K>(f, d), ...);
    }(std::make_integer_sequence<int, Slots>{});
}

inline void inlineArithmetic() {
    reference::Draw d(0x5eed2024);
    using A4 = std::array<double, 4>;
    using A5 = std::array<double, 5>;
    using A2 = std::array<double, 2>;
    using C9 = std::array<float, 9>;
    namespace ref = reference;

    everyOperand(formula<double, 5>(
                     "Vec2::lerp",
                     [](const A5& o) {
                         const Vec2 r = Vec2::lerp({o[0], o[1]}, {o[2], o[3]}, o[4]);
                         return Out<double>{r.x, r.y};
                     },
                     [](const A5& o) {
                         const Vec2 r = ref::lerp({o[0], o[1]}, {o[2], o[3]}, o[4]);
                         return Out<double>{r.x, r.y};
                     }),
                 d);
    everyOperand(
        formula<float, 9>(
            "Color::lerp",
            [](const C9& o) {
                const Color r = Color::lerp({o[0], o[1], o[2], o[3]}, {o[4], o[5], o[6], o[7]}, o[8]);
                return Out<float>{r.r, r.g, r.b, r.a};
            },
            [](const C9& o) {
                const Color r = ref::lerp(Color{o[0], o[1], o[2], o[3]}, Color{o[4], o[5], o[6], o[7]}, o[8]);
                return Out<float>{r.r, r.g, r.b, r.a};
            }),
        d);
    everyOperand(formula<double, 4>(
                     "Rect::fromSize",
                     [](const A4& o) {
                         const Rect r = Rect::fromSize(o[0], o[1], o[2], o[3]);
                         return Out<double>{r.left, r.top, r.right, r.bottom};
                     },
                     [](const A4& o) {
                         const Rect r = ref::fromSize(o[0], o[1], o[2], o[3]);
                         return Out<double>{r.left, r.top, r.right, r.bottom};
                     }),
                 d);
    everyOperand(formula<double, 4>(
                     "Rect::width and height",
                     [](const A4& o) {
                         const Rect r{o[0], o[1], o[2], o[3]};
                         return Out<double>{r.width(), r.height()};
                     },
                     [](const A4& o) {
                         const Rect r{o[0], o[1], o[2], o[3]};
                         return Out<double>{ref::width(r), ref::height(r)};
                     }),
                 d);
    everyOperand(formula<double, 2>(
                     "Offsets::fromSize",
                     [](const A2& o) {
                         const Offsets r = Offsets::fromSize(o[0], o[1]);
                         return Out<double>{r.left, r.top, r.right, r.bottom};
                     },
                     [](const A2& o) {
                         const Offsets r = ref::offsetsFromSize(o[0], o[1]);
                         return Out<double>{r.left, r.top, r.right, r.bottom};
                     }),
                 d);
    // The results are values of their own: the host's next operation on
    // them cannot reach back into the formula (under -ffast-math,
    // (x + w) - x would otherwise become w).
    everyOperand(formula<double, 4>(
                     "the host's difference after Rect::fromSize and Vec2::lerp",
                     [](const A4& o) {
                         const Rect r = Rect::fromSize(o[0], o[1], o[2], o[3]);
                         const Vec2 l = Vec2::lerp({o[0], o[1]}, {o[2], o[3]}, 1.0);
                         return Out<double>{r.right - o[0], r.bottom - o[1], l.x - o[0], l.y - o[1]};
                     },
                     [](const A4& o) {
                         const Rect r = ref::fromSize(o[0], o[1], o[2], o[3]);
                         const Vec2 l = ref::lerp({o[0], o[1]}, {o[2], o[3]}, 1.0);
                         return Out<double>{ref::difference(r.right, o[0]), ref::difference(r.bottom, o[1]),
                                            ref::difference(l.x, o[0]), ref::difference(l.y, o[1])};
                     }),
                 d);

    // Where a fused lerp is known to differ: (1 + 2^-30)(1 - 2^-30) rounds
    // to 1, so the sum is 2^-21; fused into it, the exact product would give
    // 2^-21 - 2^-60.
    const double u = d.number(1.0, 1.0) + 0x1p-30;
    const double v = d.number(1.0, 1.0) - 0x1p-30;
    const double bx = d.number(-1.0, -1.0) + 0x1p-20;
    const double t = d.number(0.5, 0.5);
    check::same("Vec2::lerp({u * v, 0}, {bx, 0}, 0.5)", Vec2::lerp({u * v, 0}, {bx, 0}, t).x, 0x1p-21);
}

inline void libraryFunctions() {
    reference::Draw d(0x1a7e0ff5);
    const auto anchors = [&d] {
        return Anchors{d.number(-0.5, 1.5), d.number(-0.5, 1.5), d.number(-0.5, 1.5), d.number(-0.5, 1.5)};
    };
    const auto offsets = [&d] {
        return Offsets{d.number(-50.0, 50.0), d.number(-50.0, 50.0), d.number(-50.0, 50.0),
                       d.number(-50.0, 50.0)};
    };
    const auto rect = [&d] {
        return Rect{d.number(-100.0, 100.0), d.number(-100.0, 100.0), d.number(0.0, 900.0),
                    d.number(0.0, 700.0)};
    };
    const auto sameRect = [](const char* what, Rect got, Rect want) {
        check::same(what, got.left, want.left);
        check::same(what, got.top, want.top);
        check::same(what, got.right, want.right);
        check::same(what, got.bottom, want.bottom);
    };

    for (int round = 0; round < kRounds; ++round) {
        UiTransform2d t = UiTransform2d::init(anchors(), offsets());
        t.pivot = {d.number(-0.5, 1.5), d.number(-0.5, 1.5)};
        t.rotation = d.number(-7.0, 7.0);
        t.scale = {d.number(-3.0, 3.0), d.number(-3.0, 3.0)};
        const Rect parent = rect();
        sameRect("computeLocalRect", t.computeLocalRect(parent),
                 reference::localRect(t.anchors, t.offsets, parent));
        const RectPoints got = t.computeTransformedPoints(parent);
        const RectPoints want = reference::transformedPoints(t, parent);
        const Vec2 g[] = {got.top_left, got.top_right, got.bottom_left, got.bottom_right};
        const Vec2 w[] = {want.top_left, want.top_right, want.bottom_left, want.bottom_right};
        for (int i = 0; i < 4; ++i) {
            check::same("computeTransformedPoints x", g[i].x, w[i].x);
            check::same("computeTransformedPoints y", g[i].y, w[i].y);
        }
        const double coord = d.number(-1000.0, 1000.0);
        const double scale = d.number(0.25, 4.0);
        check::same("roundToPixel", roundToPixel(coord, scale), reference::roundToPixel(coord, scale));
        // Halves, where the rounding direction shows.
        const double half = static_cast<double>(static_cast<std::int64_t>(d.bits() % 2001) - 1000) + 0.5;
        check::same("roundToPixel of a half", roundToPixel(half, 1.0), reference::roundToPixel(half, 1.0));
    }

    // A layout pass over a random tree, every parent created before its
    // children.
    UiCanvas canvas = UiCanvas::init(std::pmr::new_delete_resource(), rect());
    for (std::uint64_t i = 0; i < 500; ++i) {
        const std::uint64_t parent = i == 0 ? 0 : d.bits() % (i + 1);
        if (!canvas.createChild(parent, "element")) {
            check::fail("createChild ran out of memory");
            return;
        }
        canvas.elements[i].transform = UiTransform2d::init(anchors(), offsets());
    }
    canvas.updateLayout();
    std::vector<UiElement> before(canvas.elements.begin(), canvas.elements.end());
    std::vector<Rect> want(before.size());
    for (UiElement& e : before) {
        e.computed_rect = {};
    }
    reference::layout(before, canvas.viewport, want);
    for (std::size_t i = 0; i < want.size(); ++i) {
        sameRect("updateLayout", canvas.elements[i].computed_rect, want[i]);
    }
    canvas.deinit();
}

}  // namespace cases
