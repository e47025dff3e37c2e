// Comparison of the library against the reference model, and the report of
// a disagreement.
//
// A disagreement prints what differs (both values, doubles and floats also
// as their bits) with the target, the input and the call in which it showed,
// and then aborts: libFuzzer saves the input as a crash file, and the replay
// runner saves it beside the test (see replay_main.cpp).
#pragma once

#include <bit>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <type_traits>

namespace zelvo::ui::fuzz {

/// Where the target stands, for the report.
struct FailureContext {
    const char* target = "";
    const char* input_label = "";  // set by the replay runner
    std::size_t op_index = 0;      // counted from 0 within one input
    const char* op_name = "";
    bool trace = false;  // print every call as it starts
};

inline FailureContext& context() noexcept {
    static FailureContext current;
    return current;
}

/// Marks the start of the next call of an input's sequence.
inline void beginOp(std::size_t index, const char* name) noexcept {
    context().op_index = index;
    context().op_name = name;
    if (context().trace) {
        std::fprintf(stderr, "  #%zu %s\n", index, name);
    }
}

/// Names the value being compared: `scope[index].field`, or `scope.field`
/// when there is no index. Only formatted when a comparison fails.
struct Field {
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    const char* scope;
    std::size_t index;
    const char* field;
    const char* part = nullptr;  // e.g. the edge of a rectangle field

    Field(const char* scope_name, std::size_t at, const char* field_name,
          const char* part_name = nullptr) noexcept
        : scope(scope_name), index(at), field(field_name), part(part_name) {}
    Field(const char* scope_name, const char* field_name) noexcept
        : scope(scope_name), index(kNoIndex), field(field_name) {}
};

[[noreturn]] inline void disagree(const Field& where, const char* library, const char* model) noexcept {
    const FailureContext& ctx = context();
    std::fprintf(stderr, "\n*** %s: library and model disagree\n", ctx.target);
    std::fprintf(stderr, "    input: %s\n", ctx.input_label);
    std::fprintf(stderr, "    call #%zu: %s\n", ctx.op_index, ctx.op_name);
    const char* dot = where.part != nullptr ? "." : "";
    const char* part = where.part != nullptr ? where.part : "";
    if (where.index == Field::kNoIndex) {
        std::fprintf(stderr, "    %s.%s%s%s\n", where.scope, where.field, dot, part);
    } else {
        std::fprintf(stderr, "    %s[%zu].%s%s%s\n", where.scope, where.index, where.field, dot, part);
    }
    std::fprintf(stderr, "    library: %s\n    model:   %s\n", library, model);
    std::fflush(stderr);
    std::abort();
}

template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
inline void expectEq(const Field& where, T library, T model) noexcept {
    if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        expectEq(where, static_cast<U>(library), static_cast<U>(model));
    } else {
        if (library == model) {
            return;
        }
        char lib_text[64];
        char model_text[64];
        if constexpr (std::is_signed_v<T>) {
            std::snprintf(lib_text, sizeof lib_text, "%" PRId64, static_cast<std::int64_t>(library));
            std::snprintf(model_text, sizeof model_text, "%" PRId64, static_cast<std::int64_t>(model));
        } else {
            std::snprintf(lib_text, sizeof lib_text, "%" PRIu64, static_cast<std::uint64_t>(library));
            std::snprintf(model_text, sizeof model_text, "%" PRIu64, static_cast<std::uint64_t>(model));
        }
        disagree(where, lib_text, model_text);
    }
}

/// Bit for bit: NaN payloads and the sign of zero count.
inline void expectBits(const Field& where, double library, double model) noexcept {
    const auto lib_bits = std::bit_cast<std::uint64_t>(library);
    const auto model_bits = std::bit_cast<std::uint64_t>(model);
    if (lib_bits == model_bits) {
        return;
    }
    char lib_text[64];
    char model_text[64];
    std::snprintf(lib_text, sizeof lib_text, "%.17g (0x%016" PRIx64 ")", library, lib_bits);
    std::snprintf(model_text, sizeof model_text, "%.17g (0x%016" PRIx64 ")", model, model_bits);
    disagree(where, lib_text, model_text);
}

inline void expectBits(const Field& where, float library, float model) noexcept {
    const auto lib_bits = std::bit_cast<std::uint32_t>(library);
    const auto model_bits = std::bit_cast<std::uint32_t>(model);
    if (lib_bits == model_bits) {
        return;
    }
    char lib_text[64];
    char model_text[64];
    std::snprintf(lib_text, sizeof lib_text, "%.9g (0x%08" PRIx32 ")", static_cast<double>(library),
                  lib_bits);
    std::snprintf(model_text, sizeof model_text, "%.9g (0x%08" PRIx32 ")", static_cast<double>(model),
                  model_bits);
    disagree(where, lib_text, model_text);
}

/// For computed values: the same bits, or NaN on both sides. Which NaN an
/// operation on two NaNs gives is left open by IEEE 754, and the compiler
/// may swap the operands of a sum or product, so only NaN-ness is a property
/// of the code; every other value, -0 included, must match bit for bit.
inline void expectNumber(const Field& where, double library, double model) noexcept {
    if (library != library && model != model) {
        return;
    }
    expectBits(where, library, model);
}

inline void expectNumber(const Field& where, float library, float model) noexcept {
    if (library != library && model != model) {
        return;
    }
    expectBits(where, library, model);
}

inline void expectSamePointer(const Field& where, const void* library, const void* model) noexcept {
    if (library == model) {
        return;
    }
    char lib_text[64];
    char model_text[64];
    std::snprintf(lib_text, sizeof lib_text, "%p", library);
    std::snprintf(model_text, sizeof model_text, "%p", model);
    disagree(where, lib_text, model_text);
}

/// A borrowed string: the same pointer and the same length, never the text.
inline void expectSameView(const Field& where, std::string_view library, std::string_view model) noexcept {
    expectSamePointer(where, library.data(), model.data());
    expectEq(where, library.size(), model.size());
}

/// A condition the harness itself expects (not a library/model comparison).
inline void expectTrue(const Field& where, bool condition, const char* what) noexcept {
    if (!condition) {
        disagree(where, what, "(expected to hold)");
    }
}

}  // namespace zelvo::ui::fuzz
