#pragma once

// The player list's column widths and sort column, kept between runs in the group
// [PlayerList] of the program folder's settings file.

#include <QString>
#include <array>
#include <optional>

struct PlayerListLayout {
    // The widths of the image, nickname, account and level columns; the id column stretches.
    std::array<int, 4> columnWidths{};
    int sortColumn = 0;
};

// Nothing when no layout was stored or the stored one is not whole; an unusable
// width or column is never taken.
std::optional<PlayerListLayout> LoadPlayerListLayout(const QString& programFolder);
// False when the file cannot be made owner-only or written.
bool SavePlayerListLayout(const QString& programFolder, const PlayerListLayout& layout);
