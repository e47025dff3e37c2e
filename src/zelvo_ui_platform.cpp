/*
 * Writes a contract failure's message and a stack trace straight to stderr with write(2), then
 * aborts. indexOutOfBounds formats its two numbers in a stack buffer and hands the text to
 * contractStop.
 */
#include "zelvo_ui_platform.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace zelvo::ui {

namespace {

void writeAll(std::string_view text) noexcept {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        // A failed or zero-byte write ends the loop instead of retrying, so a closed stderr cannot
        // hang the stop.
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void contractStop(std::string_view message) noexcept {
    // Plain write(2): the stop must work whatever state the stdio buffers are in.
    writeAll("zelvo_ui: ");
    writeAll(message);
    writeAll("\nstack trace:\n");
    void* frames[64];
    const int depth = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    std::abort();
}

void indexOutOfBounds(std::uint64_t index, std::uint64_t len) noexcept {
    char text[80];
    // 80 bytes always hold the text: 27 + 20 digits + 6 + 20 digits is 73 characters, so it is
    // never truncated.
    const int length = std::snprintf(text, sizeof(text), "index out of bounds: index %llu, len %llu",
                                     static_cast<unsigned long long>(index),
                                     static_cast<unsigned long long>(len));
    contractStop(std::string_view(text, static_cast<std::size_t>(length)));
}

}  // namespace zelvo::ui
