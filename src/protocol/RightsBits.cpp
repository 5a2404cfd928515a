/*
 * Holds the table of staff rights and derives a preset's bit mask from it by comparing levels.
 */
#include "protocol/RightsBits.h"

// A row's position is its bit number, so inserting or moving a row changes the meaning of stored
// masks.
const std::array<RightBit, kRightBitCount> kRightBits = {{
    {"Warpto x y", 1},
    {"Warpto player", 1},
    {"Warp players", 2},
    {"Update level", 1},
    {"Disconnect players", 3},
    {"View player attributes", 3},
    {"Set player attributes", 3},
    {"Set the own attributes", 1},
    {"Reset attributes", 3},
    {"Admin message", 3},
    {"Change rights", 4},
    {"Ban players", 3},
    {"Change comments", 2},
    {"Invisble on playerlist", kNoPreset},
    {"Change staff accounts", 4},
    {"Set server flags", 3},
    {"Change server options", 4},
    {"Edit folder configuration", 4},
    {"Edit Folder Rights", 4},
    {"NPC-Control", 4},
}};

// Presets are cumulative: level 1 sets bits 0, 1, 3 and 7, which is 139, and higher levels keep
// those.
std::uint32_t PresetRights(int level) {
    std::uint32_t bits = 0;
    for (int bit = 0; bit < kRightBitCount; ++bit)
        if (kRightBits[static_cast<std::size_t>(bit)].presetLevel <= level)
            bits |= 1u << bit;
    return bits;
}
