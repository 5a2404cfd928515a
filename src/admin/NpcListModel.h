#pragma once

// The rows of the NPC list as a table model: one row per NPC of the session, with
// its name, type, level and number. Rows are appended as NPCs arrive and put in
// order only when the list asks for it, so a row keeps its place until then.

#include "admin/NpcListRules.h"

#include <QAbstractTableModel>
#include <unordered_map>
#include <vector>

class NpcListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit NpcListModel(QObject* parent = nullptr);
    ~NpcListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A header click: there is no descending order, so the order asked for is ignored.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void AddNpcRow(TServerSideNPC& npc);
    void UpdateNpcRow(const TServerSideNPC& npc, int column);
    void RemoveNpcRow(const TServerSideNPC& npc);
    // The NPC session ended; its records are about to be freed.
    void Clear();
    // Sorts by the sort column and clears the needs-sort flag.
    void SortNpcs();

    int SortColumn() const { return m_sortColumn; }
    bool NeedsSort() const { return m_needsSort; }
    TServerSideNPC* NpcAt(int row) const;
    // -1 for an NPC without a row.
    int RowOf(const TServerSideNPC& npc) const;
    const NpcRow& RowAt(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }

private:
    void IndexRowsFrom(std::size_t first);

    std::vector<NpcRow> m_rows;
    std::unordered_map<const TServerSideNPC*, std::size_t> m_rowOf;
    int m_sortColumn = NpcColumn::Id;
    bool m_needsSort = false;
};
