#include "zelvo_ui_platform.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace zelvo::ui {

namespace {

void writeAll(std::string_view text) noexcept {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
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
    char text[96] = "index out of bounds: index ";
    char* out = text + std::strlen(text);
    char* const last = text + sizeof(text);
    out = std::to_chars(out, last, index).ptr;
    constexpr std::string_view middle = ", len ";
    std::memcpy(out, middle.data(), middle.size());
    out += middle.size();
    out = std::to_chars(out, last, len).ptr;
    contractStop(std::string_view(text, static_cast<std::size_t>(out - text)));
}

}  // namespace zelvo::ui
