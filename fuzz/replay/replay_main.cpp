// Deterministic runner for a fuzz target, built with the ordinary compilers
// and run by CTest: feeds the target every file of a seed corpus and then a
// fixed number of pseudo-random inputs from a fixed seed.
//
//   fuzz_<target>_replay <corpus dir> <generated inputs> <seed> <max length>
//   fuzz_<target>_replay [--trace] <file>...   (replays the given inputs only;
//                                                --trace lists every call)
//
// If an input makes the target abort (a disagreement with the model, or a
// sanitizer report), the runner names the input and saves its bytes as
// `<program>-failure.bin` in the working directory, for replaying it alone.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.hpp"
#include "fuzz_input.hpp"

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define ZELVO_UI_HAVE_SANITIZER_INTERFACE 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ZELVO_UI_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELVO_UI_SANITIZED 1
#endif
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// What the failure handler saves; written only between inputs.
std::vector<std::uint8_t> g_input;
std::string g_label;
std::string g_dump_path;

void writeText(const char* text) noexcept {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Runs on abort, a crash or a sanitizer's death: only async-signal-safe calls.
void saveFailingInput() noexcept {
    static volatile std::sig_atomic_t saved = 0;
    if (saved != 0) {
        return;
    }
    saved = 1;
    writeText("\nfailing input: ");
    writeText(g_label.c_str());
    writeText("\nsaved as: ");
    writeText(g_dump_path.c_str());
    writeText("\n");
    const int fd = ::open(g_dump_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        std::size_t done = 0;
        while (done < g_input.size()) {
            const ssize_t written = ::write(fd, g_input.data() + done, g_input.size() - done);
            if (written <= 0) {
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        ::close(fd);
    }
}

// Installed with SA_RESETHAND: the raise below takes the default action.
extern "C" void onFatalSignal(int signal_number) {
    saveFailingInput();
    std::raise(signal_number);
}

extern "C" void onSanitizerDeath() { saveFailingInput(); }

void installFailureHandlers() {
    struct sigaction action{};
    action.sa_handler = onFatalSignal;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (const int signal_number : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        sigaction(signal_number, &action, nullptr);
    }
#if defined(ZELVO_UI_HAVE_SANITIZER_INTERFACE) && defined(ZELVO_UI_SANITIZED)
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
}

void runOne(std::vector<std::uint8_t> bytes, std::string label) {
    g_input = std::move(bytes);
    g_label = std::move(label);
    zelvo::ui::fuzz::context().input_label = g_label.c_str();
    LLVMFuzzerTestOneInput(g_input.data(), g_input.size());
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

using zelvo::ui::fuzz::nextRandom;

// Lengths up to `max_length`, and one input in 16 up to eight times longer.
std::vector<std::uint8_t> generateInput(std::uint64_t seed, std::uint64_t index, std::size_t max_length) {
    std::uint64_t state = seed ^ (index * 0xD1B54A32D192ED03ULL);
    const std::uint64_t kind = nextRandom(state) % 16;
    const std::size_t length = 1 + nextRandom(state) % (kind == 0 ? 8 * max_length : max_length);
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; i += 8) {
        const std::uint64_t word = nextRandom(state);
        for (std::size_t k = 0; k < 8 && i + k < length; ++k) {
            bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus dir> <generated inputs> <seed> <max length> | %s <file>...\n",
                     argv[0], argv[0]);
        return 2;
    }
    g_dump_path = std::filesystem::path(argv[0]).filename().string() + "-failure.bin";
    installFailureHandlers();

    if (!std::filesystem::is_directory(argv[1])) {
        int first = 1;
        if (std::string_view(argv[1]) == "--trace") {
            zelvo::ui::fuzz::context().trace = true;
            first = 2;
        }
        for (int i = first; i < argc; ++i) {
            std::fprintf(stderr, "%s\n", argv[i]);
            runOne(readFile(argv[i]), argv[i]);
        }
        std::printf("%d input(s) replayed, library and model agree\n", argc - first);
        return 0;
    }
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <corpus dir> <generated inputs> <seed> <max length>\n", argv[0]);
        return 2;
    }

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no seed inputs in %s\n", argv[1]);
        return 1;
    }
    for (const auto& file : files) {
        runOne(readFile(file), file.string());
    }

    const std::uint64_t generated = std::strtoull(argv[2], nullptr, 10);
    const std::uint64_t seed = std::strtoull(argv[3], nullptr, 0);
    const std::size_t max_length = std::max<std::size_t>(1, std::strtoull(argv[4], nullptr, 10));
    for (std::uint64_t i = 0; i < generated; ++i) {
        runOne(generateInput(seed, i, max_length),
               "generated input #" + std::to_string(i) + " of seed " + argv[3]);
    }
    std::printf("%zu seed inputs and %llu generated inputs replayed, library and model agree\n", files.size(),
                static_cast<unsigned long long>(generated));
    return 0;
}
