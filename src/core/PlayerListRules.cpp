/*
 * Makes the texts a row shows and the key it is sorted by. CompareSortKeys orders two keys without
 * looking at the players again. The key of column 0 reads the player's record as it is now; those
 * of the other columns read the texts kept in the row.
 */
#include "core/PlayerListRules.h"

#include "core/Player.h"
#include "protocol/TextOrder.h"
#include "protocol/WireCodec.h"

#include <algorithm>

namespace {

// The last three are open: "(Tull3)" and "(Prime Tull)" are staff tags too.
constexpr std::array<std::string_view, 7> kStaffTags = {"(Brask)", "(ZC)",        "(Mirel)", "(Dovan)",
                                                        "(Tull",   "(Prime Tull", "(Wisp"};
constexpr std::size_t kIdDigits = 5;

// "42" gets 3; five digits or more get 0, so the subtraction cannot wrap.
std::size_t IdPadding(std::string_view id) {
    return id.size() < kIdDigits ? kIdDigits - id.size() : 0;
}

} // namespace

std::string NicknameText(const Player& player, const std::vector<std::string>& statusNames) {
    std::string text = player.nickname;
    if (player.status > 0 && static_cast<std::size_t>(player.status) < statusNames.size())
        text += " (" + statusNames[static_cast<std::size_t>(player.status)] + ")";
    return text;
}

std::string LevelText(const Player& player) {
    return LowerFileNameOfPath(player.level);
}

std::string StatusText(const Player& player, const std::vector<std::string>& statusNames) {
    const bool named = player.status >= 0 && static_cast<std::size_t>(player.status) < statusNames.size();
    return named ? statusNames[static_cast<std::size_t>(player.status)] : std::to_string(player.status);
}

std::string IdText(const Player& player) {
    return std::to_string(player.id);
}

bool IsStaffMember(std::string_view nickname) {
    return std::any_of(kStaffTags.begin(), kStaffTags.end(), [nickname](std::string_view tag) {
        return nickname.find(tag) != std::string_view::npos;
    });
}

int StaffRank(const Player* player) {
    // Lower ranks go first, so a row without a player comes after all others in column 0.
    if (!player)
        return 10;
    const bool waiting = !player->pendingMessages.empty();
    if (IsStaffMember(player->nickname))
        return waiting ? 2 : 3;
    return waiting ? 6 : 7;
}

const std::string& RowText(const PlayerRow& row, int column) {
    // The column must be 1 to 4: the image column has no text, and 0 would index far outside the
    // array.
    return row.texts[static_cast<std::size_t>(column - 1)];
}

PlayerSortKey SortKeyOf(const PlayerRow& row, int column) {
    if (column == PlayerColumn::Image) {
        if (!row.player)
            return {StaffRank(nullptr), 0, {}, 0};
        return {StaffRank(row.player), row.player->lastActivity, row.player->nickname, 0};
    }
    const std::string& text = RowText(row, column);
    // Rank and activity stay 0 here, so the comparison falls through to the text.
    return {0, 0, text, column == PlayerColumn::Id ? IdPadding(text) : 0};
}

// PlayerListModel::SlotOrder repeats these steps on its slots, so a change of order here must be
// made there too.
int CompareSortKeys(const PlayerSortKey& a, const PlayerSortKey& b) {
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.lastActivity != b.lastActivity)
        return a.lastActivity > b.lastActivity ? -1 : 1;
    return CompareLowered(a.text, b.text, a.padding, b.padding);
}

int ComparePlayerRows(const PlayerRow& a, const PlayerRow& b, int column) {
    return CompareSortKeys(SortKeyOf(a, column), SortKeyOf(b, column));
}
