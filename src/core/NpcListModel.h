#pragma once

// The rows of the NPC list as a table model: one row per NPC of the session, with
// its name, type, level and number. Rows are appended as NPCs arrive and put in
// order only when the list asks for it, so a row keeps its place until then.
//
// A server may announce or drop a hundred thousand NPCs at once, so no message walks
// the rows: each row holds a place, and a row's index is its rank among the places
// still held. A departure only leaves a hole; the places of the others stay as they are.

#include "core/NpcListRules.h"
#include "core/NpcRoster.h"
#include "core/RowRanks.h"

#include <QAbstractTableModel>
#include <unordered_map>
#include <vector>

class NpcListModel final : public QAbstractTableModel, public NpcRows {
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

    void AddNpcRow(ServerNpc& npc) override;
    void UpdateNpcRow(const ServerNpc& npc, int column) override;
    void RemoveNpcRow(const ServerNpc& npc) override;
    // The NPC session ended; its records are about to be freed.
    void Clear();
    // Sorts by the sort column and clears the needs-sort flag.
    void SortNpcs();

    int SortColumn() const { return m_sortColumn; }
    bool NeedsSort() const { return m_needsSort; }
    ServerNpc* NpcAt(int row) const;
    // -1 for an NPC without a row.
    int RowOf(const ServerNpc& npc) const;
    const NpcRow& RowAt(int row) const;

private:
    struct Entry {
        NpcRow row;
        std::size_t place = 0;
    };

    Entry* EntryAt(int row) const;
    int RowOfEntry(const Entry& entry) const;
    // Gives the entries the places 0 to n - 1 in this order.
    void PlaceInOrder(std::vector<Entry*> order);

    // Node-based, so the places' pointers stay valid while rows come and go.
    std::unordered_map<const ServerNpc*, Entry> m_entries;
    // The entry at each place; null where a row has left.
    std::vector<Entry*> m_byPlace;
    RowRanks m_ranks;
    int m_sortColumn = NpcColumn::Id;
    bool m_needsSort = false;
};
