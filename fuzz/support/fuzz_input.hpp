// Decodes a fuzzer's byte string into the values of a call sequence.
//
// Every read is total: past the end of the input each read yields zeros, so
// any byte string, also an empty one, decodes to some sequence and the
// targets never reject an input. Value readers lean towards the values that
// matter to the library (small grid coordinates that make rectangles
// overlap and points hit, the IEEE specials, extremes) and fall back to raw
// bits, so that a mutator can still reach any value.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace zelvo::ui::fuzz {

/// SplitMix64: tiny, and the same sequence on every platform, so that a few
/// input bytes can seed thousands of values and a replay repeats them.
constexpr std::uint64_t nextRandom(std::uint64_t& state) noexcept {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) noexcept : data_(data), size_(size) {}

    [[nodiscard]] bool done() const noexcept { return pos_ >= size_; }
    [[nodiscard]] std::size_t position() const noexcept { return pos_; }

    std::uint8_t byte() noexcept { return pos_ < size_ ? data_[pos_++] : std::uint8_t{0}; }

    bool flag() noexcept { return (byte() & 1U) != 0; }

    std::uint16_t bits16() noexcept {
        const auto lo = static_cast<std::uint16_t>(byte());
        const auto hi = static_cast<std::uint16_t>(byte());
        return static_cast<std::uint16_t>(lo | (hi << 8));
    }

    std::uint32_t bits32() noexcept {
        std::uint32_t value = 0;
        for (unsigned i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(byte()) << (8 * i);
        }
        return value;
    }

    std::uint64_t bits64() noexcept {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < 8; ++i) {
            value |= static_cast<std::uint64_t>(byte()) << (8 * i);
        }
        return value;
    }

    /// A value in [0, n) for n > 0; one byte when n fits one, else two.
    std::uint64_t below(std::uint64_t n) noexcept {
        if (n <= 256) {
            return byte() % n;
        }
        return bits16() % n;
    }

    /// Any 64-bit float, leaning towards a coordinate grid and the specials.
    double anyDouble() noexcept {
        const std::uint8_t mode = byte();
        if (mode < 48) {
            return kSpecialDoubles[mode % kSpecialDoubles.size()];
        }
        if (mode < 160) {
            // Multiples of 5 in [-640, 635]: rectangles overlap and points land
            // on edges often.
            return static_cast<double>(static_cast<std::int8_t>(byte())) * 5.0;
        }
        if (mode < 200) {
            // Quarters in [-32, 31.75], and anchor-like fractions.
            return static_cast<double>(static_cast<std::int8_t>(byte())) * 0.25;
        }
        return std::bit_cast<double>(bits64());
    }

    /// Any 32-bit float, leaning towards small values and the specials.
    float anyFloat() noexcept {
        const std::uint8_t mode = byte();
        if (mode < 48) {
            return kSpecialFloats[mode % kSpecialFloats.size()];
        }
        if (mode < 200) {
            return static_cast<float>(static_cast<std::int8_t>(byte())) * 0.125f;
        }
        return std::bit_cast<float>(bits32());
    }

    /// Any signed 32-bit draw order, leaning towards a few small values.
    std::int32_t anyOrder() noexcept {
        const std::uint8_t mode = byte();
        if (mode < 128) {
            return static_cast<std::int32_t>(mode % 4);
        }
        if (mode < 192) {
            return static_cast<std::int32_t>(static_cast<std::int8_t>(byte()));
        }
        if (mode < 208) {
            constexpr std::array<std::int32_t, 4> extremes{
                std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min() + 1,
                std::numeric_limits<std::int32_t>::max() - 1, std::numeric_limits<std::int32_t>::max()};
            return extremes[byte() % extremes.size()];
        }
        return static_cast<std::int32_t>(bits32());
    }

    /// Any 64-bit id, leaning towards small ids and the extremes.
    std::uint64_t anyId() noexcept {
        const std::uint8_t mode = byte();
        if (mode < 160) {
            return mode % 16;
        }
        if (mode < 192) {
            return std::numeric_limits<std::uint64_t>::max() - (byte() % 4);
        }
        return bits64();
    }

private:
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    static constexpr std::array<double, 24> kSpecialDoubles{
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.5,
        2.0,
        0.1,
        0.3,
        100.0,
        800.0,
        600.0,
        1e10,
        -1e10,
        1e16,
        4503599627370496.0,  // 2^52
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        kInf,
        -kInf,
        kNaN,
        -kNaN,
        0.49999999999999994,  // the largest double below 0.5
    };
    static constexpr float kInfF = std::numeric_limits<float>::infinity();
    static constexpr std::array<float, 12> kSpecialFloats{
        0.0f,
        -0.0f,
        1.0f,
        -1.0f,
        0.5f,
        2.0f,
        0.3f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        kInfF,
        -kInfF,
        std::numeric_limits<float>::quiet_NaN(),
    };

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace zelvo::ui::fuzz
