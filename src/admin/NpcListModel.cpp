#include "admin/NpcListModel.h"

#include "session/ServerSideNpc.h"

#include <algorithm>
#include <numeric>

namespace {

const char* const kHeaders[NpcColumn::Count] = {"Name", "Type", "Level", "ID"};

} // namespace

NpcListModel::NpcListModel(QObject* parent) : QAbstractTableModel(parent) {}

NpcListModel::~NpcListModel() = default;

int NpcListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int NpcListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NpcColumn::Count;
}

QVariant NpcListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= NpcColumn::Count)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(RowAt(index.row()).texts[static_cast<std::size_t>(index.column())]);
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
    if (m_rowOf.contains(&npc))
        return;
    NpcRow row{&npc, {}};
    for (int column = 0; column < NpcColumn::Count; ++column)
        row.texts[static_cast<std::size_t>(column)] = NpcColumnText(npc, column);
    const int at = rowCount();
    beginInsertRows({}, at, at);
    m_rowOf.emplace(&npc, m_rows.size());
    m_rows.push_back(std::move(row));
    endInsertRows();
    m_needsSort = true;
}

void NpcListModel::UpdateNpcRow(const TServerSideNPC& npc, int column) {
    const int row = RowOf(npc);
    if (row < 0 || column < 0 || column >= NpcColumn::Count)
        return;
    m_rows[static_cast<std::size_t>(row)].texts[static_cast<std::size_t>(column)] =
        NpcColumnText(npc, column);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    if (column == m_sortColumn)
        m_needsSort = true;
}

void NpcListModel::RemoveNpcRow(const TServerSideNPC& npc) {
    const int row = RowOf(npc);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_rowOf.erase(&npc);
    m_rows.erase(m_rows.begin() + row);
    IndexRowsFrom(static_cast<std::size_t>(row));
    endRemoveRows();
}

void NpcListModel::Clear() {
    beginResetModel();
    m_rows.clear();
    m_rowOf.clear();
    endResetModel();
    m_needsSort = false;
}

void NpcListModel::SortNpcs() {
    m_needsSort = false;
    if (m_rows.size() < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const int column = m_sortColumn;
    std::stable_sort(order.begin(), order.end(), [this, column](std::size_t a, std::size_t b) {
        return CompareNpcRows(m_rows[a], m_rows[b], column) < 0;
    });
    std::vector<NpcRow> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (std::size_t place = 0; place < order.size(); ++place) {
        newRowOf[order[place]] = static_cast<int>(place);
        sorted.push_back(std::move(m_rows[order[place]]));
    }
    m_rows = std::move(sorted);
    IndexRowsFrom(0);
    // The selection and the current row follow their NPCs.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.append(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

TServerSideNPC* NpcListModel::NpcAt(int row) const {
    if (row < 0 || row >= rowCount())
        return nullptr;
    return m_rows[static_cast<std::size_t>(row)].npc;
}

int NpcListModel::RowOf(const TServerSideNPC& npc) const {
    const auto found = m_rowOf.find(&npc);
    return found == m_rowOf.end() ? -1 : static_cast<int>(found->second);
}

void NpcListModel::IndexRowsFrom(std::size_t first) {
    for (std::size_t row = first; row < m_rows.size(); ++row)
        m_rowOf[m_rows[row].npc] = row;
}
