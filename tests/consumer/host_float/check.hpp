// Bit-for-bit comparison for the floating-point consumer hosts: integer code
// only, so that the host's floating-point options cannot change it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace check {

inline int failures = 0;

// Mismatches per check, for the summary.
struct Tally {
    const char* what;
    int count;
};
inline Tally tallies[64] = {};

inline void count(const char* what) {
    ++failures;
    for (Tally& t : tallies) {
        if (t.what == nullptr || t.what == what) {
            t.what = what;
            ++t.count;
            return;
        }
    }
}

template <class F>
std::uint64_t bits(F value) {
    std::uint64_t out = 0;
    std::memcpy(&out, &value, sizeof value);
    return out;
}

/// Counts a failure when `got` and `want` differ in any bit; prints the
/// first few.
template <class F>
bool same(const char* what, F got, F want) {
    if (bits(got) == bits(want)) {
        return true;
    }
    count(what);
    if (failures <= 10) {
        std::printf("FAIL %s: got %a, want %a\n", what, static_cast<double>(got), static_cast<double>(want));
    }
    return false;
}

inline void fail(const char* what) {
    count(what);
    std::printf("FAIL %s\n", what);
}

inline int finish(const char* passed) {
    if (failures == 0) {
        std::puts(passed);
        return 0;
    }
    for (const Tally& t : tallies) {
        if (t.what != nullptr) {
            std::printf("%d mismatches in %s\n", t.count, t.what);
        }
    }
    return 1;
}

}  // namespace check
