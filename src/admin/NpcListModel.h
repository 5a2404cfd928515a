#pragma once

// The rows of the NPC list as a table model: one row per NPC of the session, with
// its name, type, level and number. Rows are appended as NPCs arrive and put in
// order only when the list asks for it, so a row keeps its place until then.
//
// A server may announce or drop a hundred thousand NPCs at once, so no message walks
// the rows: each row holds a place number, the rows stand in an order-statistics tree
// by that number, and a row's index is its rank there. A departure only leaves the
// tree; the places of the others stay as they are.

#include "admin/NpcListRules.h"
#include "session/NpcRoster.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <functional>
#include <unordered_map>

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

    void AddNpcRow(TServerSideNPC& npc) override;
    void UpdateNpcRow(const TServerSideNPC& npc, int column) override;
    void RemoveNpcRow(const TServerSideNPC& npc) override;
    // The NPC session ended; its records are about to be freed.
    void Clear();
    // Sorts by the sort column and clears the needs-sort flag.
    void SortNpcs();

    int SortColumn() const { return m_sortColumn; }
    bool NeedsSort() const { return m_needsSort; }
    TServerSideNPC* NpcAt(int row) const;
    // -1 for an NPC without a row.
    int RowOf(const TServerSideNPC& npc) const;
    const NpcRow& RowAt(int row) const;

private:
    struct Entry {
        NpcRow row;
        std::uint64_t place = 0;
    };
    using Places = __gnu_pbds::tree<std::uint64_t, Entry*, std::less<std::uint64_t>, __gnu_pbds::rb_tree_tag,
                                    __gnu_pbds::tree_order_statistics_node_update>;

    Entry* EntryAt(int row) const;

    // Node-based, so the tree's pointers stay valid while rows come and go.
    std::unordered_map<const TServerSideNPC*, Entry> m_entries;
    Places m_places;
    std::uint64_t m_nextPlace = 0;
    int m_sortColumn = NpcColumn::Id;
    bool m_needsSort = false;
};
