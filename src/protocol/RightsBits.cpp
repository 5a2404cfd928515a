/*
 * Holds the table of staff rights and derives the bit mask of a preset from it. PresetRights
 * compares each row's level with the requested one and uses the row's index as the bit number, so
 * table and masks cannot drift apart.
 */
#include "protocol/RightsBits.h"

// The captions are the English sources of their translations, which the rights editor
// looks up; the marker is for Qt's lupdate, which reads this file, and leaves each text as it is.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

// Row order fixes the bit numbers: moving a row changes which right a bit stands for. A missing
// row would leave a null caption with level 0, which every preset from 0 up turns on.
const std::array<RightBit, kRightBitCount> kRightBits = {{
    {QT_TRANSLATE_NOOP("RightBits", "Warpto x y"), 1},
    {QT_TRANSLATE_NOOP("RightBits", "Warpto player"), 1},
    {QT_TRANSLATE_NOOP("RightBits", "Warp players"), 2},
    {QT_TRANSLATE_NOOP("RightBits", "Update level"), 1},
    {QT_TRANSLATE_NOOP("RightBits", "Disconnect players"), 3},
    {QT_TRANSLATE_NOOP("RightBits", "View player attributes"), 3},
    {QT_TRANSLATE_NOOP("RightBits", "Set player attributes"), 3},
    {QT_TRANSLATE_NOOP("RightBits", "Set the own attributes"), 1},
    {QT_TRANSLATE_NOOP("RightBits", "Reset attributes"), 3},
    {QT_TRANSLATE_NOOP("RightBits", "Admin message"), 3},
    {QT_TRANSLATE_NOOP("RightBits", "Change rights"), 4},
    {QT_TRANSLATE_NOOP("RightBits", "Ban players"), 3},
    {QT_TRANSLATE_NOOP("RightBits", "Change comments"), 2},
    {QT_TRANSLATE_NOOP("RightBits", "Invisble on playerlist"), kNoPreset},
    {QT_TRANSLATE_NOOP("RightBits", "Change staff accounts"), 4},
    {QT_TRANSLATE_NOOP("RightBits", "Set server flags"), 3},
    {QT_TRANSLATE_NOOP("RightBits", "Change server options"), 4},
    {QT_TRANSLATE_NOOP("RightBits", "Edit folder configuration"), 4},
    {QT_TRANSLATE_NOOP("RightBits", "Edit Folder Rights"), 4},
    {QT_TRANSLATE_NOOP("RightBits", "NPC-Control"), 4},
}};

// Levels are cumulative. Level 1 sets bits 0, 1, 3 and 7, which is 139; level 2 adds bits 2 and
// 12, giving 4239. Level 0 gives 0.
std::uint32_t PresetRights(int level) {
    std::uint32_t bits = 0;
    for (int bit = 0; bit < kRightBitCount; ++bit)
        if (kRightBits[static_cast<std::size_t>(bit)].presetLevel <= level)
            bits |= 1u << bit;
    return bits;
}
