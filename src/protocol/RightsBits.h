#pragma once

// The staff rights of an account: 20 bits, each with its check box in the rights
// editor and the lowest preset level that turns it on.

#include <array>
#include <cstdint>

inline constexpr int kRightBitCount = 20;
// The wire carries 32 bits; the ones above bit 19 mean nothing to the client.
inline constexpr std::uint32_t kKnownRightsMask = (1u << kRightBitCount) - 1;
// No preset ever turns the bit on.
inline constexpr int kNoPreset = 99;
inline constexpr int kPresetCount = 4;

struct RightBit final {
    const char* caption;
    int presetLevel;
};

// Index i is bit i, shown by CheckBox(i + 1).
extern const std::array<RightBit, kRightBitCount> kRightBits;

// Shown but not changeable by a click: the server sets it itself.
inline constexpr int kInvisibleBit = 13;

// The bits a preset of this level turns on; every other bit it turns off.
std::uint32_t PresetRights(int level);
