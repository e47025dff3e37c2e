// A count of every global operator new call in the test program that links
// new_counter.cpp, which replaces all forms of the global operator new and
// delete (plain, array, nothrow, aligned) with counting ones over malloc.
#pragma once

#include <cstdint>

namespace zelvo::ui::test {

/// Global operator new calls (all forms) since the program started.
[[nodiscard]] std::uint64_t globalNewCount() noexcept;

}  // namespace zelvo::ui::test
