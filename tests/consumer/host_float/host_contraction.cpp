// A host for a CPU with FMA whose compiler contracts a * x + y into one fused
// multiply-add in its own code (GCC's GNU dialect by default, -ffp-contract=fast
// with either compiler): the host keeps its contraction, while the library's
// inline arithmetic compiled here still rounds every step, and the library's
// own functions give their bits. Exits 0 when all of it holds; on a CPU
// without FMA it says it skipped.
#include <cmath>
#include <cstdio>

#include "cases.hpp"

using zelvo::ui::Color;
using zelvo::ui::Vec2;

namespace {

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
    // (1 + 2^-30)(1 - 2^-30) - 1 is -2^-60 fused and 0 when the product is
    // rounded first.
    reference::Draw d(1);
    const double a = d.number(1.0, 1.0) + 0x1p-30;
    const double x = d.number(1.0, 1.0) - 0x1p-30;
    const double y = d.number(-1.0, -1.0);
    check::same("the host's own a * x + y is fused", hostMultiplyAdd(a, x, y), std::fma(a, x, y));
    check::same("fused and unfused differ here", std::fma(a, x, y), -0x1p-60);

    cases::inlineArithmetic();
    cases::libraryFunctions();
    return check::finish("the host's contraction kept; the library's arithmetic rounded step by step");
}
