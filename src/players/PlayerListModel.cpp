/*
 * Keeps the player rows for the view, with a map from player to row that must match the row vector
 * after every insert, removal and sort. Adding a player or refreshing the sort column only marks
 * the list for re-sorting; the order changes when SortPlayers runs, directly or through a header
 * click. Rows hold plain pointers to the players, so a row has to go before its record is freed.
 */
#include "players/PlayerListModel.h"

#include "players/ServerPlayer.h"
#include "players/StatusNames.h"

#include <algorithm>
#include <numeric>

namespace {

// Indexed by column number, so the order must follow PlayerColumn; the image column has an empty
// caption.
const char* const kColumnCaptions[PlayerColumn::Count] = {"", "Nickname", "Account", "Level", "ID"};

} // namespace

PlayerListModel::PlayerListModel(QObject* parent)
    : QAbstractTableModel(parent), m_statusNames(ParseStatusNames(kDefaultStatusNames)) {}

int PlayerListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PlayerListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : PlayerColumn::Count;
}

QVariant PlayerListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PlayerRow& row = m_rows[static_cast<std::size_t>(index.row())];
    if (role == RowImageRole)
        return row.image;
    if (role == Qt::TextAlignmentRole && index.column() == PlayerColumn::Id)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role == Qt::DisplayRole && index.column() != PlayerColumn::Image)
        return QString::fromLatin1(RowText(row, index.column()));
    return {};
}

QVariant PlayerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= PlayerColumn::Count)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kColumnCaptions[section]);
    if (role == Qt::TextAlignmentRole && section == PlayerColumn::Id)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void PlayerListModel::sort(int column, Qt::SortOrder) {
    // Qt passes -1 for "no sort column", which leaves the present order alone.
    if (column < 0 || column >= PlayerColumn::Count)
        return;
    m_sortColumn = column;
    SortPlayers();
}

PlayerRow PlayerListModel::MakeRow(TServerPlayer& player) const {
    return {
        &player, {NicknameText(player, m_statusNames), player.account, LevelText(player), IdText(player)}, 0};
}

void PlayerListModel::AddPlayer(TServerPlayer& player) {
    // The session adds each record once; a second row would make the index ambiguous.
    if (m_rowOf.contains(&player))
        return;
    // The new row goes to the end, whatever the sort order, and the flag set below asks for the
    // sort. Views need the begin call before the vector grows and the end call once the map
    // agrees.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_rows.push_back(MakeRow(player));
    m_rowOf.emplace(&player, m_rows.size() - 1);
    endInsertRows();
    m_needsResort = true;
}

void PlayerListModel::RefreshPlayer(const TServerPlayer& player, int aspect) {
    const int row = RowOf(player);
    if (row < 0)
        return;
    if (aspect >= PlayerColumn::Nickname && aspect <= PlayerColumn::Level) {
        PlayerRow& target = m_rows[static_cast<std::size_t>(row)];
        // The texts leave out the image column, so column 1, the nickname, is texts[0] and column
        // 3, the level, is texts[2].
        std::string& text = target.texts[static_cast<std::size_t>(aspect - 1)];
        text = aspect == PlayerColumn::Nickname  ? NicknameText(player, m_statusNames)
               : aspect == PlayerColumn::Account ? player.account
                                                 : LevelText(player);
        emit dataChanged(index(row, aspect), index(row, aspect), {Qt::DisplayRole});
    }
    // This stands outside the text branch, so an aspect that renews no text still marks the list
    // when it equals the sort column.
    if (aspect == m_sortColumn)
        m_needsResort = true;
}

void PlayerListModel::RemovePlayer(const TServerPlayer& player) {
    const int row = RowOf(player);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    // ReindexFrom only writes entries for rows that remain, so the removed player's entry must be
    // erased here. Taking out row 1 of 4 then moves rows 2 and 3 to 1 and 2. The remaining rows
    // keep their relative order, so no re-sort is needed.
    m_rowOf.erase(&player);
    m_rows.erase(m_rows.begin() + row);
    ReindexFrom(static_cast<std::size_t>(row));
    endRemoveRows();
}

void PlayerListModel::Clear() {
    beginResetModel();
    m_rows.clear();
    m_rowOf.clear();
    endResetModel();
    m_needsResort = false;
}

// Sorts row numbers instead of rows: order[i] is the present row of the player that belongs at i.
// The stable sort leaves equal players in their present order, so repeated sorts don't shuffle
// them.
std::vector<std::size_t> PlayerListModel::SortedOrder() const {
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (m_sortColumn == PlayerColumn::Image) {
        // The activity keys are taken once per row up front, so the comparer doesn't derive them
        // again for each comparison.
        std::vector<ActivitySortKey> keys;
        keys.reserve(m_rows.size());
        for (const PlayerRow& row : m_rows)
            keys.push_back(ActivitySortKeyOf(row.player));
        std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
            return CompareActivity(keys[a], keys[b]) < 0;
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return ComparePlayerRows(m_rows[a], m_rows[b], m_sortColumn) < 0;
        });
    }
    return order;
}

void PlayerListModel::SortPlayers() {
    m_needsResort = false;
    const std::vector<std::size_t> order = SortedOrder();
    bool unchanged = true;
    // An order that is already right ends here without any layout signal, sparing the views the
    // work.
    for (std::size_t i = 0; i < order.size() && unchanged; ++i)
        unchanged = order[i] == i;
    if (unchanged)
        return;

    // Selection models may turn their ranges into persistent indexes in answer to this signal, so
    // it has to come before the rows move and before those indexes are listed.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<PlayerRow> sorted;
    sorted.reserve(m_rows.size());
    // The inverse of order, from old row to new: order {2, 0, 1} gives newRowOf {1, 2, 0}, so an
    // index on old row 2 goes to row 0.
    std::vector<int> newRowOf(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(m_rows[order[i]]));
        newRowOf[order[i]] = static_cast<int>(i);
    }
    m_rows = std::move(sorted);
    ReindexFrom(0);
    // The selection and the current row follow their players.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from)
        to.append(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void PlayerListModel::SetStatusNames(std::vector<std::string> names) {
    m_statusNames = std::move(names);
}

TServerPlayer* PlayerListModel::PlayerAt(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[static_cast<std::size_t>(row)].player : nullptr;
}

int PlayerListModel::RowOf(const TServerPlayer& player) const {
    const auto found = m_rowOf.find(&player);
    return found == m_rowOf.end() ? -1 : static_cast<int>(found->second);
}

void PlayerListModel::SetRowImage(int row, int image) {
    if (row < 0 || row >= rowCount() || m_rows[static_cast<std::size_t>(row)].image == image)
        return;
    m_rows[static_cast<std::size_t>(row)].image = image;
    emit dataChanged(index(row, PlayerColumn::Image), index(row, PlayerColumn::Image), {RowImageRole});
}

// Gives a row image 1 when it has pending messages and the blink is on, otherwise 0, so the off
// phase clears every image. Only the image role is announced.
void PlayerListModel::ShowBlink(bool blinkOn) {
    int first = -1;
    int last = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        PlayerRow& row = m_rows[i];
        if (!row.player)
            continue;
        const int image = !row.player->pendingMessages.empty() && blinkOn ? 1 : 0;
        if (row.image == image)
            continue;
        row.image = image;
        if (first < 0)
            first = static_cast<int>(i);
        last = static_cast<int>(i);
    }
    // One signal spans the first to the last changed row: changes in rows 2 and 7 announce 2 to 7,
    // including unchanged rows between them.
    if (first >= 0)
        emit dataChanged(index(first, PlayerColumn::Image), index(last, PlayerColumn::Image), {RowImageRole});
}

// Rewrites the map for the rows from first on; earlier rows must still be mapped correctly.
void PlayerListModel::ReindexFrom(std::size_t first) {
    for (std::size_t i = first; i < m_rows.size(); ++i)
        m_rowOf[m_rows[i].player] = i;
}
