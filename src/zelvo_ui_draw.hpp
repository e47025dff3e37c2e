// Colours, draw commands, the draw queue and pixel snapping.
#pragma once

#include <cstdint>

#include "zelvo_ui_transform.hpp"

namespace zelvo::ui {

/// Four 32-bit channels, never clamped and never premultiplied.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    [[nodiscard]] static constexpr Color white() noexcept { return {1, 1, 1, 1}; }
    [[nodiscard]] static constexpr Color black() noexcept { return {0, 0, 0, 1}; }
    [[nodiscard]] static constexpr Color transparent() noexcept { return {0, 0, 0, 0}; }
    /// a + (b - a) * t per channel in 32-bit arithmetic; `t` is not clamped.
    [[nodiscard]] static constexpr Color lerp(Color a, Color b, float t) noexcept {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

}  // namespace zelvo::ui
