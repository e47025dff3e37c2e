// Drives one harness over one fuzz input, naming each operation for the
// failure report.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz_check.hpp"
#include "fuzz_input.hpp"

namespace zelvo::ui::fuzz {

template <class Harness>
int runInput(const char* target, const std::uint8_t* data, std::size_t size) {
    context().target = target;
    FuzzInput input(data, size);
    Harness harness(input);
    for (std::size_t op = 0; !input.done() && !harness.exhausted(); ++op) {
        beginOp(op, size > input.position() ? Harness::opName(data[input.position()]) : "");
        harness.step();
    }
    beginOp(0, "end of input");
    return 0;
}

}  // namespace zelvo::ui::fuzz
