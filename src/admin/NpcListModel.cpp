/*
 * Keeps the NPC rows for Qt views in two containers: a hash map from record address to entry,
 * which owns the column texts, and a tree that ranks pointers to those entries by place number.
 * Work that starts from an NPC finds the entry in the map and asks the tree for its row; work that
 * starts from a row goes through EntryAt. Adding, updating and removing report single rows to the
 * views and at most flag the order as stale. SortNpcs does the actual ordering and hands out fresh
 * place numbers.
 */
#include "admin/NpcListModel.h"

#include "core/WireText.h"
#include "session/ServerSideNpc.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

const char* const kHeaders[NpcColumn::Count] = {"Name", "Type", "Level", "ID"};

} // namespace

NpcListModel::NpcListModel(QObject* parent) : QAbstractTableModel(parent) {}

NpcListModel::~NpcListModel() = default;

int NpcListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_places.size());
}

int NpcListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NpcColumn::Count;
}

QVariant NpcListModel::data(const QModelIndex& index, int role) const {
    const Entry* entry = index.isValid() ? EntryAt(index.row()) : nullptr;
    if (entry == nullptr || index.column() >= NpcColumn::Count)
        return {};
    if (role == Qt::DisplayRole)
        return TextFromWire(entry->row.texts[static_cast<std::size_t>(index.column())]);
    if (role == Qt::TextAlignmentRole && index.column() == NpcColumn::Id)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant NpcListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= NpcColumn::Count)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kHeaders[section]);
    if (role == Qt::TextAlignmentRole && section == NpcColumn::Id)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void NpcListModel::sort(int column, Qt::SortOrder) {
    if (column < 0 || column >= NpcColumn::Count)
        return;
    m_sortColumn = column;
    SortNpcs();
}

void NpcListModel::AddNpcRow(TServerSideNPC& npc) {
    // A second add of the same record stops here: no new row, no signal, and the texts already
    // stored stay as they were.
    const auto [found, isNew] = m_entries.try_emplace(&npc);
    if (!isNew)
        return;
    Entry& entry = found->second;
    entry.row.npc = &npc;
    for (int column = 0; column < NpcColumn::Count; ++column)
        entry.row.texts[static_cast<std::size_t>(column)] = NpcColumnText(npc, column);
    // Place numbers only grow between sorts, so the new entry ranks last. With places 0, 2 and 5
    // in the tree and 6 next, it takes 6 and becomes row 3, the row count before the insert.
    entry.place = m_nextPlace++;
    const int at = rowCount();
    beginInsertRows({}, at, at);
    m_places.insert({entry.place, &entry});
    endInsertRows();
    m_needsSort = true;
}

void NpcListModel::UpdateNpcRow(const TServerSideNPC& npc, int column) {
    const auto found = m_entries.find(&npc);
    if (found == m_entries.end() || column < 0 || column >= NpcColumn::Count)
        return;
    Entry& entry = found->second;
    entry.row.texts[static_cast<std::size_t>(column)] = NpcColumnText(npc, column);
    // The rank counts the smaller places: among 0, 2 and 5, the entry with place 5 is row 2.
    const QModelIndex changed = index(static_cast<int>(m_places.order_of_key(entry.place)), column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    if (column == m_sortColumn)
        m_needsSort = true;
}

void NpcListModel::RemoveNpcRow(const TServerSideNPC& npc) {
    const auto found = m_entries.find(&npc);
    if (found == m_entries.end())
        return;
    const int row = static_cast<int>(m_places.order_of_key(found->second.place));
    beginRemoveRows({}, row, row);
    // The tree entry goes first, because the place is read from the map node that the next line
    // destroys, and the tree points into that node.
    m_places.erase(found->second.place);
    m_entries.erase(found);
    endRemoveRows();
}

void NpcListModel::Clear() {
    beginResetModel();
    m_places.clear();
    m_entries.clear();
    endResetModel();
    m_needsSort = false;
}

void NpcListModel::SortNpcs() {
    m_needsSort = false;
    if (m_places.size() < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current row follow their NPCs.
    const QModelIndexList before = persistentIndexList();
    // Persistent indexes know only row numbers, so their entries are looked up while the old
    // places still stand in the tree.
    std::vector<const Entry*> held;
    held.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& old : before)
        held.push_back(EntryAt(old.row()));

    std::vector<Entry*> order;
    order.reserve(m_places.size());
    for (const auto& [place, entry] : m_places)
        order.push_back(entry);
    const int column = m_sortColumn;
    // Being stable, the sort leaves rows that compare equal in the order they had before.
    std::stable_sort(order.begin(), order.end(), [column](const Entry* a, const Entry* b) {
        return CompareNpcRows(a->row, b->row, column) < 0;
    });
    // Only the tree is rebuilt; the entries stay in the map, so the pointers in the order list
    // hold. If places 1, 4 and 7 sort as 7, 1, 4, they are renumbered 0, 1, 2.
    m_places.clear();
    m_nextPlace = 0;
    for (Entry* entry : order) {
        entry->place = m_nextPlace++;
        m_places.insert({entry->place, entry});
    }

    QModelIndexList after;
    after.reserve(before.size());
    // Both lists must match item by item, since Qt pairs them by position.
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(static_cast<int>(m_places.order_of_key(held[static_cast<std::size_t>(i)]->place)),
                           before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

NpcListModel::Entry* NpcListModel::EntryAt(int row) const {
    if (row < 0 || row >= rowCount())
        return nullptr;
    return m_places.find_by_order(static_cast<std::size_t>(row))->second;
}

TServerSideNPC* NpcListModel::NpcAt(int row) const {
    const Entry* entry = EntryAt(row);
    return entry == nullptr ? nullptr : entry->row.npc;
}

int NpcListModel::RowOf(const TServerSideNPC& npc) const {
    const auto found = m_entries.find(&npc);
    return found == m_entries.end() ? -1 : static_cast<int>(m_places.order_of_key(found->second.place));
}

const NpcRow& NpcListModel::RowAt(int row) const {
    const Entry* entry = EntryAt(row);
    if (entry == nullptr)
        throw std::out_of_range("no such row of the NPC list");
    return entry->row;
}
