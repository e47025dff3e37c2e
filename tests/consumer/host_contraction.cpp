// A host that compiles with -march=x86-64-v3 -ffp-contract=fast: its own
// a * x + y becomes a fused multiply-add, while the library's inline lerps,
// compiled in this same file, still round their product before the sum.
// Exits 0 when both hold; on a CPU without FMA it says it skipped.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "zelvo_ui_draw.hpp"

using zelvo::ui::Color;
using zelvo::ui::Vec2;

namespace {

int failures = 0;

template <class F>
void expectBits(const char* what, F got, F want) {
    if (std::memcmp(&got, &want, sizeof got) != 0) {
        std::printf("FAIL %s: got %.17g, want %.17g\n", what, static_cast<double>(got),
                    static_cast<double>(want));
        ++failures;
    }
}

// Runtime values the compiler cannot see through.
template <class F>
F opaque(F value) {
    volatile F stored = value;
    return stored;
}

// The host's own arithmetic, left to the host's contraction.
[[gnu::noinline]] double hostMultiplyAdd(double a, double x, double y) { return a * x + y; }

}  // namespace

// Constant arguments still give constants.
static_assert(Vec2::lerp({3, 0}, {0.1, 0}, 1).x == 0.10000000000000009);
static_assert(Color::lerp(Color::black(), Color::white(), 2).r == 2);

int main() {
    if (!__builtin_cpu_supports("fma")) {
        std::puts("skipped: the CPU has no FMA");
        return 0;
    }

    // (1 + 2^-30)(1 - 2^-30) - 1 is -2^-60 fused and 0 when the product is rounded first.
    const double a = opaque(1 + 0x1p-30);
    const double x = opaque(1 - 0x1p-30);
    const double y = opaque(-1.0);
    expectBits("host a * x + y is fused", hostMultiplyAdd(a, x, y), std::fma(a, x, y));
    expectBits("fused and unfused differ here", std::fma(a, x, y), -0x1p-60);

    expectBits("Vec2::lerp 3 -> 0.1 at 1", Vec2::lerp({opaque(3.0), 0}, {opaque(0.1), 0}, opaque(1.0)).x,
               0.10000000000000009);
    // b - a = 1 + 2^-30 and t = 1 - 2^-30: the rounded product is 1, so the
    // sum with -1 is 0; fused it would be -2^-60.
    const Vec2 v = Vec2::lerp({opaque(-1.0), opaque(-1.0)}, {opaque(0x1p-30), opaque(0x1p-30)}, x);
    expectBits("Vec2::lerp x, product rounded", v.x, 0.0);
    expectBits("Vec2::lerp y, product rounded", v.y, 0.0);

    const Color black = Color::black();
    const Color white = Color::white();
    const Color half = Color::lerp(black, white, opaque(0.5F));
    expectBits("Color black -> white at 0.5, r", half.r, 0.5F);
    expectBits("Color black -> white at 0.5, a", half.a, 1.0F);
    const Color twice = Color::lerp(black, white, opaque(2.0F));
    expectBits("Color black -> white at 2, g", twice.g, 2.0F);
    expectBits("Color black -> white at 2, a", twice.a, 1.0F);
    const Color start = Color::lerp(Color{0.1F, -3, 7, 0.25F}, white, opaque(0.0F));
    expectBits("Color at 0 keeps a, r", start.r, 0.1F);
    expectBits("Color at 0 keeps a, g", start.g, -3.0F);
    const Color clear = Color::lerp(Color::transparent(), white, opaque(0.5F));
    expectBits("Color transparent -> white at 0.5, a", clear.a, 0.5F);
    // b - a = 1 + 2^-13 and t = 1 - 2^-13: 0 rounded, -2^-26 fused.
    const float ft = opaque(1 - 0x1p-13F);
    const Color edge = Color::lerp(Color{-1, -1, -1, -1}, Color{0x1p-13F, 0x1p-13F, 0x1p-13F, 0x1p-13F}, ft);
    expectBits("Color r, product rounded", edge.r, 0.0F);
    expectBits("Color a, product rounded", edge.a, 0.0F);

    // Out of line, from the library: the parent's width times the anchor is
    // rounded before the sum (0.29 would be the fused result).
    const zelvo::ui::Rect rect = zelvo::ui::UiTransform2d::init({opaque(0.1), 0, 0, 0},
                                                                zelvo::ui::Offsets::zero())
                                     .computeLocalRect({opaque(0.1), 0, 2, 1});
    expectBits("computeLocalRect left", rect.left, 0.29000000000000004);

    // The same lerps in a loop the host's compiler vectorises.
    double from[16];
    double to[16];
    double out[16];
    for (int i = 0; i < 16; ++i) {
        from[i] = opaque(-1.0);
        to[i] = opaque(0x1p-30);
    }
    for (int i = 0; i < 16; ++i) {
        out[i] = Vec2::lerp({from[i], 0}, {to[i], 0}, x).x;
    }
    for (const double value : out) {
        expectBits("Vec2::lerp in a vectorised loop", value, 0.0);
    }

    if (failures == 0) {
        std::puts("host contraction kept; the library's lerps rounded step by step");
    }
    return failures == 0 ? 0 : 1;
}
