/*
 * Presents NPCs as table rows whose texts are copied from the NPC and refreshed one column at a
 * time. An entry is found by its NPC's address and has a place in m_byPlace. Removing it leaves a
 * null hole there, and m_ranks converts between places and visible rows by passing over the holes.
 * New rows go to the end and edited rows stay put, with m_needsSort noting that the order may be
 * stale until SortNpcs runs. The entries, places and ranks must change together, or rows would
 * show the wrong NPC.
 */
#include "core/NpcListModel.h"

#include "core/ServerNpc.h"
#include "core/WireText.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

const char* const kHeaders[NpcColumn::Count] = {QT_TRANSLATE_NOOP("NpcListModel", "Name"), QT_TRANSLATE_NOOP("NpcListModel", "Type"),
                                                   QT_TRANSLATE_NOOP("NpcListModel", "Level"), QT_TRANSLATE_NOOP("NpcListModel", "ID")};
// Holes are closed up once they outnumber the rows, so churn without a sort stays bounded.
constexpr std::size_t kHolesBeforeCompacting = 1024;

} // namespace

NpcListModel::NpcListModel(QObject* parent) : QAbstractTableModel(parent) {}

NpcListModel::~NpcListModel() = default;

int NpcListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_ranks.rows());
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
        return QCoreApplication::translate("NpcListModel", kHeaders[section]);
    if (role == Qt::TextAlignmentRole && section == NpcColumn::Id)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

// The requested direction is not used: rows are in ascending order whichever one is asked for.
void NpcListModel::sort(int column, Qt::SortOrder) {
    if (column < 0 || column >= NpcColumn::Count)
        return;
    m_sortColumn = column;
    SortNpcs();
}

void NpcListModel::AddNpcRow(ServerNpc& npc) {
    const auto [found, isNew] = m_entries.try_emplace(&npc);
    if (!isNew)
        return;
    Entry& entry = found->second;
    entry.row.npc = &npc;
    for (int column = 0; column < NpcColumn::Count; ++column)
        entry.row.texts[static_cast<std::size_t>(column)] = NpcColumnText(npc, column);
    // Read before Append, which raises the row count: with 5 rows, the new one is row 5.
    const int at = rowCount();
    beginInsertRows({}, at, at);
    entry.place = m_ranks.Append();
    // The address is kept here, so m_entries must not move an entry as it grows.
    m_byPlace.push_back(&entry);
    endInsertRows();
    m_needsSort = true;
}

void NpcListModel::UpdateNpcRow(const ServerNpc& npc, int column) {
    const auto found = m_entries.find(&npc);
    if (found == m_entries.end() || column < 0 || column >= NpcColumn::Count)
        return;
    Entry& entry = found->second;
    entry.row.texts[static_cast<std::size_t>(column)] = NpcColumnText(npc, column);
    // The row is worked out from the entry's place, as removals and sorts may have moved it since
    // it was added.
    const QModelIndex changed = index(RowOfEntry(entry), column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    if (column == m_sortColumn)
        m_needsSort = true;
}

void NpcListModel::RemoveNpcRow(const ServerNpc& npc) {
    const auto found = m_entries.find(&npc);
    if (found == m_entries.end())
        return;
    // Place and row are both taken first: the rank is lost with Remove, and the entry itself with
    // erase.
    const std::size_t place = found->second.place;
    const int row = RowOfEntry(found->second);
    beginRemoveRows({}, row, row);
    m_ranks.Remove(place);
    // The hole has to be set before the entry goes, or m_byPlace would point at a destroyed one.
    m_byPlace[place] = nullptr;
    m_entries.erase(found);
    endRemoveRows();
    // Closing up keeps every row's index, so the views need not hear of it.
    if (m_byPlace.size() - m_ranks.rows() > std::max(m_ranks.rows(), kHolesBeforeCompacting)) {
        // With 100 rows left this happens at 1025 holes, with 5000 rows at 5001. The live entries
        // are gathered in place order, which is their row order.
        std::vector<Entry*> order;
        order.reserve(m_ranks.rows());
        std::copy_if(m_byPlace.begin(), m_byPlace.end(), std::back_inserter(order),
                     [](const Entry* held) { return held != nullptr; });
        PlaceInOrder(std::move(order));
    }
}

void NpcListModel::Clear() {
    beginResetModel();
    m_byPlace.clear();
    m_ranks.Reset(0);
    m_entries.clear();
    endResetModel();
    m_needsSort = false;
}

void NpcListModel::SortNpcs() {
    m_needsSort = false;
    // One row or none is already in order, so the views are not told of a change.
    if (m_ranks.rows() < 2)
        return;
    // Sent before the persistent indexes are read, because a view may create more of them in
    // answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current row follow their NPCs.
    const QModelIndexList before = persistentIndexList();
    // Entries are remembered instead of row numbers, which mean something else once PlaceInOrder
    // has run.
    std::vector<const Entry*> held;
    held.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& old : before)
        held.push_back(EntryAt(old.row()));

    // Each row's head travels with it, so most comparisons read no row.
    struct Keyed {
        std::uint64_t head;
        Entry* entry;
    };
    const int column = m_sortColumn;
    std::vector<Keyed> keyed;
    keyed.reserve(m_ranks.rows());
    // Walking the places in order hands the rows to the stable sort as they stand, so rows that
    // compare equal keep their present order.
    for (Entry* entry : m_byPlace)
        if (entry != nullptr)
            keyed.push_back({NpcRowHead(entry->row, column), entry});
    // Equal heads decide nothing and go on to the full comparison. NpcRowHead must therefore never
    // put two rows in another order than CompareNpcRows does.
    std::stable_sort(keyed.begin(), keyed.end(), [column](const Keyed& a, const Keyed& b) {
        if (a.head != b.head)
            return a.head < b.head;
        return CompareNpcRows(a.entry->row, b.entry->row, column) < 0;
    });
    std::vector<Entry*> order;
    order.reserve(keyed.size());
    for (const Keyed& each : keyed)
        order.push_back(each.entry);
    PlaceInOrder(std::move(order));

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(RowOfEntry(*held[static_cast<std::size_t>(i)]), before[i].column()));
    // The two lists match position by position, so each old index moves to its entry's new row and
    // keeps its column.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The list must hold each remaining entry once and no null. Afterwards there are no holes, and
// place and row are the same number until the next removal.
void NpcListModel::PlaceInOrder(std::vector<Entry*> order) {
    for (std::size_t place = 0; place < order.size(); ++place)
        order[place]->place = place;
    m_ranks.Reset(order.size());
    m_byPlace = std::move(order);
}

NpcListModel::Entry* NpcListModel::EntryAt(int row) const {
    if (row < 0 || row >= rowCount())
        return nullptr;
    // With entries at places 0 and 2 and a hole at 1, row 1 leads to place 2.
    return m_byPlace[m_ranks.PlaceAt(static_cast<std::size_t>(row))];
}

int NpcListModel::RowOfEntry(const Entry& entry) const {
    return static_cast<int>(m_ranks.RankOf(entry.place));
}

ServerNpc* NpcListModel::NpcAt(int row) const {
    const Entry* entry = EntryAt(row);
    return entry == nullptr ? nullptr : entry->row.npc;
}

int NpcListModel::RowOf(const ServerNpc& npc) const {
    const auto found = m_entries.find(&npc);
    return found == m_entries.end() ? -1 : RowOfEntry(found->second);
}

// A reference cannot stand for a missing row, so this throws where NpcAt returns null.
const NpcRow& NpcListModel::RowAt(int row) const {
    const Entry* entry = EntryAt(row);
    if (entry == nullptr)
        throw std::out_of_range("no such row of the NPC list");
    return entry->row;
}
