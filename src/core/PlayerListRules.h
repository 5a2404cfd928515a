#pragma once

// What the player list shows of a player and the order of its rows. Pure rules,
// called by the list model and tested without a window.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Player;

namespace PlayerColumn {
inline constexpr int Image = 0;
inline constexpr int Nickname = 1;
inline constexpr int Account = 2;
inline constexpr int Level = 3;
inline constexpr int Id = 4;
inline constexpr int Count = 5;
} // namespace PlayerColumn

// The nickname, and " (" + status name + ")" behind it for a status above 0 that has a name.
std::string NicknameText(const Player& player, const std::vector<std::string>& statusNames);
std::string LevelText(const Player& player);
// The status name the server gave the player's status, or its number where it named none.
std::string StatusText(const Player& player, const std::vector<std::string>& statusNames);
std::string IdText(const Player& player);

// A staff member's nickname carries one of the staff tags, compared with case.
bool IsStaffMember(std::string_view nickname);
// No player: 10; staff 2 with unread messages, else 3; anybody else 6 or 7.
int StaffRank(const Player* player);

// A row of the list: its player and the texts of the columns 1 to 4, as they were
// made when the row was added or last refreshed.
struct PlayerRow final {
    Player* player = nullptr;
    std::array<std::string, 4> texts;
    int image = 0;
};

const std::string& RowText(const PlayerRow& row, int column);

// What a row is sorted by, taken from the row once: column 0 orders by rank, then
// newest activity, then nickname; the text columns by their text, the id padded to
// five digits. Taking it once spares a search of the staff tags at every comparison,
// and lets a sorted list keep a row's place until the row is sorted again.
struct PlayerSortKey final {
    int rank = 0;
    std::int64_t lastActivity = 0;
    std::string text;
    std::size_t padding = 0;
};

PlayerSortKey SortKeyOf(const PlayerRow& row, int column);
int CompareSortKeys(const PlayerSortKey& a, const PlayerSortKey& b);
// The list's comparer: negative when a goes first.
int ComparePlayerRows(const PlayerRow& a, const PlayerRow& b, int column);
