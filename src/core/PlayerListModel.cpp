/*
 * Holds one entry per player in a hash map and, beside it, a tree of small slots whose order is
 * the row order, so a row number is counted from the tree and not stored. A new or changed entry
 * waits in m_stale while its key may be out of date; SortPlayers takes new keys for just those
 * entries and moves them. The tree, m_stale and m_blinking all point into the map, so an entry
 * must leave them before it is erased there.
 */
#include "core/PlayerListModel.h"

#include "core/Player.h"
#include "core/PlayerEvents.h"
#include "core/WireText.h"
#include "protocol/StatusNames.h"
#include "protocol/TextOrder.h"

#include <QCoreApplication>
#include <iterator>

namespace {

const char* const kColumnCaptions[PlayerColumn::Count] = {"", QT_TRANSLATE_NOOP("PlayerListModel", "Nickname"),
                                                          QT_TRANSLATE_NOOP("PlayerListModel", "Account"),
                                                          QT_TRANSLATE_NOOP("PlayerListModel", "Level"),
                                                          QT_TRANSLATE_NOOP("PlayerListModel", "ID")};

} // namespace

// Unplaced slots skip the key and fall through to the sequence. The sequence differs for each row,
// so no two slots compare as equal; the tree keeps only one of equal slots and would otherwise
// lose a row. Two sorted rows of rank 7 with activity 2000 and 1000 go in that order, whatever
// their names.
bool PlayerListModel::SlotOrder::operator()(const Slot& a, const Slot& b) const {
    if (a.placed != b.placed)
        return a.placed;
    if (a.placed) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.lastActivity != b.lastActivity)
            return a.lastActivity > b.lastActivity;
        if (a.head != b.head)
            return a.head < b.head;
        const PlayerSortKey& keyA = a.entry->key;
        const PlayerSortKey& keyB = b.entry->key;
        const int order = CompareLowered(keyA.text, keyB.text, keyA.padding, keyB.padding);
        if (order != 0)
            return order < 0;
    }
    return a.sequence < b.sequence;
}

PlayerListModel::PlayerListModel(QObject* parent)
    : QAbstractTableModel(parent), m_statusNames(ParseStatusNames(kDefaultStatusNames)) {}

PlayerListModel::~PlayerListModel() = default;

int PlayerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int PlayerListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : PlayerColumn::Count;
}

QVariant PlayerListModel::data(const QModelIndex& index, int role) const {
    // A painted cell asks for a dozen roles; only these three need the row, which is a
    // walk down the tree away.
    const bool image = role == RowImageRole;
    const bool alignment = role == Qt::TextAlignmentRole && index.column() == PlayerColumn::Id;
    const bool text = role == Qt::DisplayRole && index.column() != PlayerColumn::Image;
    if (!image && !alignment && !text)
        return {};
    const Entry* entry = index.isValid() ? EntryAt(index.row()) : nullptr;
    if (!entry)
        return {};
    if (image)
        return entry->row.image;
    if (alignment)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return TextFromWire(RowText(entry->row, index.column()));
}

QVariant PlayerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= PlayerColumn::Count)
        return {};
    if (role == Qt::DisplayRole)
        return QCoreApplication::translate("PlayerListModel", kColumnCaptions[section]);
    if (role == Qt::TextAlignmentRole && section == PlayerColumn::Id)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void PlayerListModel::sort(int column, Qt::SortOrder) {
    if (column < 0 || column >= PlayerColumn::Count)
        return;
    // Set before the sort, since Rekey reads it. Every entry is then marked because its key may
    // come from another column.
    m_sortColumn = column;
    // A click sorts every row afresh; it is rare enough to afford it.
    for (auto& [player, entry] : m_entries)
        MarkStale(entry);
    SortPlayers();
}

PlayerRow PlayerListModel::MakeRow(Player& player) const {
    return {
        &player, {NicknameText(player, m_statusNames), player.account, LevelText(player), IdText(player)}, 0};
}

const PlayerListModel::Entry* PlayerListModel::EntryAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_order.size())
        return nullptr;
    return m_order.find_by_order(static_cast<std::size_t>(row))->entry;
}

bool PlayerListModel::KeyDependsOn(int aspect) const {
    // Column 0 reads the rank (staff tags, unread messages), the activity and the nickname.
    if (m_sortColumn == PlayerColumn::Image)
        return aspect == PlayerAspect::None || aspect == PlayerAspect::Nickname;
    return aspect == m_sortColumn;
}

void PlayerListModel::Rekey(Entry& entry) {
    // The slot must leave the tree before anything in the entry changes: erase finds it by
    // comparing, and comparisons read both the slot and entry.key. A change in place would send
    // the search to the wrong spot.
    m_order.erase(entry.slot);
    entry.key = SortKeyOf(entry.row, m_sortColumn);
    entry.slot.placed = true;
    entry.slot.rank = entry.key.rank;
    entry.slot.lastActivity = entry.key.lastActivity;
    entry.slot.head = LoweredHead(entry.key.text, entry.key.padding);
    m_order.insert(entry.slot);
}

void PlayerListModel::MarkStale(Entry& entry) {
    if (entry.staleAt != kNotStale)
        return;
    entry.staleAt = m_stale.size();
    m_stale.push_back(&entry);
}

int PlayerListModel::RowOfEntry(const Entry& entry) const {
    // Counts the slots ordered before this one, which is the row number. This needs entry.slot to
    // equal the slot in the tree.
    return static_cast<int>(m_order.order_of_key(entry.slot));
}

void PlayerListModel::AddPlayer(Player& player) {
    // The session adds each record once; a second row would make the index ambiguous.
    const auto [found, isNew] = m_entries.try_emplace(&player);
    if (!isNew)
        return;
    // An unplaced slot with the highest sequence orders last, so the row announced here is where
    // the insert below puts it: with 3 rows, the new one is row 3.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    Entry& entry = found->second;
    entry.row = MakeRow(player);
    entry.slot.sequence = m_nextSequence++;
    entry.slot.entry = &entry;
    m_order.insert(entry.slot);
    MarkStale(entry);
    if (!player.pendingMessages.empty())
        m_blinking.insert(&entry);
    endInsertRows();
    m_needsResort = true;
}

void PlayerListModel::RefreshPlayer(const Player& player, int aspect) {
    const auto found = m_entries.find(&player);
    if (found == m_entries.end())
        return;
    Entry& entry = found->second;
    if (!player.pendingMessages.empty())
        m_blinking.insert(&entry);
    if (aspect >= PlayerColumn::Nickname && aspect <= PlayerColumn::Level) {
        // The texts start at column 1, so aspect 3, the level, goes to texts[2]. The row stays
        // where it is, because the tree compares the key and not this text.
        std::string& text = entry.row.texts[static_cast<std::size_t>(aspect - 1)];
        text = aspect == PlayerColumn::Nickname  ? NicknameText(player, m_statusNames)
               : aspect == PlayerColumn::Account ? player.account
                                                 : LevelText(player);
        const int row = RowOfEntry(entry);
        emit dataChanged(index(row, aspect), index(row, aspect), {Qt::DisplayRole});
    }
    // Under column 0 a new nickname makes the key stale without asking for a sort, so the row
    // moves only when the next sort comes. An aspect equal to the sort column does both.
    if (KeyDependsOn(aspect))
        MarkStale(entry);
    if (aspect == m_sortColumn)
        m_needsResort = true;
}

void PlayerListModel::RemovePlayer(const Player& player) {
    const auto found = m_entries.find(&player);
    if (found == m_entries.end())
        return;
    Entry& entry = found->second;
    // Counted while the slot is still in the tree; beginRemoveRows needs the number before the row
    // goes.
    const int row = RowOfEntry(entry);
    beginRemoveRows({}, row, row);
    m_order.erase(entry.slot);
    if (entry.staleAt != kNotStale) {
        // The last stale row takes its place, so leaving costs no walk.
        Entry* last = m_stale.back();
        // With A, B, C stale and A leaving, C moves to index 0 and the list becomes C, B. An entry
        // that is itself the last is written onto itself and popped.
        m_stale[entry.staleAt] = last;
        last->staleAt = entry.staleAt;
        m_stale.pop_back();
    }
    m_blinking.erase(&entry);
    m_entries.erase(found);
    endRemoveRows();
}

void PlayerListModel::Clear() {
    beginResetModel();
    m_order.clear();
    m_entries.clear();
    m_stale.clear();
    m_blinking.clear();
    endResetModel();
    m_needsResort = false;
}

void PlayerListModel::SortPlayers() {
    m_needsResort = false;
    if (m_stale.empty())
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current row follow their players.
    const QModelIndexList from = persistentIndexList();
    // Row numbers are about to change but entries stay put, so the entries carry each index across
    // the sort: one held at row 5 gets whatever row its entry has afterwards, in the same column.
    std::vector<const Entry*> held;
    held.reserve(static_cast<std::size_t>(from.size()));
    for (const QModelIndex& old : from)
        held.push_back(EntryAt(old.row()));

    for (Entry* entry : m_stale) {
        entry->staleAt = kNotStale;
        Rekey(*entry);
    }
    m_stale.clear();

    QModelIndexList to;
    to.reserve(from.size());
    for (qsizetype i = 0; i < from.size(); ++i) {
        const int row = RowOfEntry(*held[static_cast<std::size_t>(i)]);
        to.append(index(row, from[i].column()));
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void PlayerListModel::SetStatusNames(std::vector<std::string> names) {
    m_statusNames = std::move(names);
}

Player* PlayerListModel::PlayerAt(int row) const {
    const Entry* entry = EntryAt(row);
    return entry ? entry->row.player : nullptr;
}

int PlayerListModel::RowOf(const Player& player) const {
    const auto found = m_entries.find(&player);
    if (found == m_entries.end())
        return -1;
    return RowOfEntry(found->second);
}

void PlayerListModel::SetRowImage(int row, int image) {
    const Entry* entry = EntryAt(row);
    if (!entry || entry->row.image == image)
        return;
    Writable(*entry).row.image = image;
    // ShowBlink has to know of an image other than 0 to put the plain one back when no message
    // waits. Setting 0 leaves the row in the set for ShowBlink to drop.
    if (image != 0)
        m_blinking.insert(entry);
    emit dataChanged(index(row, PlayerColumn::Image), index(row, PlayerColumn::Image), {RowImageRole});
}

// A tick twice a second must not visit every row of a full server: only the rows that
// have messages waiting or still show the new-message image.
void PlayerListModel::ShowBlink(bool blinkOn) {
    for (auto marked = m_blinking.begin(); marked != m_blinking.end();) {
        const Entry* entry = *marked;
        // Asked of the live record, so messages read since the last tick are noticed here. The
        // record must therefore outlive its row.
        const bool waiting = !entry->row.player->pendingMessages.empty();
        const int image = waiting && blinkOn ? 1 : 0;
        if (entry->row.image != image) {
            Writable(*entry).row.image = image;
            const int row = RowOfEntry(*entry);
            emit dataChanged(index(row, PlayerColumn::Image), index(row, PlayerColumn::Image), {RowImageRole});
        }
        // A row with waiting messages stays through the off half of the blink, when its image is
        // 0. Once they are read, the next tick sets image 0 and drops it.
        marked = waiting || image != 0 ? std::next(marked) : m_blinking.erase(marked);
    }
}
