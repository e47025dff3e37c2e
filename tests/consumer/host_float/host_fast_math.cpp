// A host that builds everything, the library included, with -ffast-math (the
// project's CMAKE_CXX_FLAGS): its own arithmetic is regrouped, while the
// library's files keep IEEE arithmetic, and the library's inline arithmetic
// compiled here gives its formulas' bits on finite values. Exits 0 when all
// of it holds; on a CPU without FMA it says it skipped.
#include <cstdio>

#include "cases.hpp"

namespace {

// The host's own arithmetic, left to -ffast-math: (a + b) - a becomes b.
[[gnu::noinline]] double hostRegroups(double a, double b) { return (a + b) - a; }

}  // namespace

int main() {
#if !defined(__FAST_MATH__)
    std::puts("FAIL this host is not compiled with -ffast-math");
    return 1;
#endif
    // Built for x86-64-v3, like the contracting hosts.
    if (!__builtin_cpu_supports("fma")) {
        std::puts("skipped: the CPU has no FMA");
        return 0;
    }
    reference::Draw d(1);
    const double one = d.number(1.0, 1.0);
    check::same("the host's own (a + b) - a is regrouped", hostRegroups(one, 0x1p-60), 0x1p-60);

    cases::inlineArithmetic();
    cases::libraryFunctions();
    return check::finish("the host's -ffast-math kept; the library's arithmetic rounded step by step");
}
