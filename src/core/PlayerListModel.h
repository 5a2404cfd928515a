#pragma once

// The rows of the player list as a table model: one row per player, the image
// column and the four text columns, sorted by the list's own comparer.
//
// A busy server has thousands of players, and every message touches one of them,
// so nothing here walks all rows per message. The rows live in an order-statistics
// tree keyed by a snapshot of their sort key: a row keeps its place until it is
// sorted again, exactly as a list sorted now and then would, and a sort only
// re-keys the rows that were added or changed since the last one. Rows added since
// then stand at the end in arrival order, as appended rows do.

#include "core/PlayerListRules.h"

#include <QAbstractTableModel>
#include <cstddef>
#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Player;

class PlayerListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // 0 the plain row image, 1 the new-message image; the view draws them.
    static constexpr int RowImageRole = Qt::UserRole + 1;

    explicit PlayerListModel(QObject* parent = nullptr);
    ~PlayerListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A header click: there is no descending order, so the order asked for is ignored.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void AddPlayer(Player& player);
    // The player's records must only change with a refresh behind them: a sort
    // re-keys only the rows it was told about.
    void RefreshPlayer(const Player& player, int aspect);
    void RemovePlayer(const Player& player);
    // The session ended; its records are about to be freed.
    void Clear();
    void SortPlayers();
    int SortColumn() const { return m_sortColumn; }
    bool NeedsResort() const { return m_needsResort; }
    // New rows and refreshed nicknames show the new names; rows already made keep their text.
    void SetStatusNames(std::vector<std::string> names);
    const std::vector<std::string>& StatusNames() const { return m_statusNames; }

    Player* PlayerAt(int row) const;
    // -1 for a player without a row.
    int RowOf(const Player& player) const;
    void SetRowImage(int row, int image);
    // The timer tick: rows with unread messages blink, all others show the plain image.
    void ShowBlink(bool blinkOn);

private:
    struct Entry;
    // What the tree orders by, held in its own node: a comparison reads no row, and
    // follows the entry only for texts whose first eight lowered bytes are the same.
    struct Slot {
        // Rows added since the last sort stand behind the sorted ones.
        bool placed = false;
        int rank = 0;
        std::int64_t lastActivity = 0;
        std::uint64_t head = 0;
        // Arrival order; breaks ties, so equal rows keep a fixed order.
        std::uint64_t sequence = 0;
        const Entry* entry = nullptr;
    };
    struct Entry {
        PlayerRow row;
        PlayerSortKey key;
        // The slot the tree holds for this row.
        Slot slot;
        // Its place in m_stale, or kNotStale.
        std::size_t staleAt = kNotStale;
    };
    struct SlotOrder {
        bool operator()(const Slot& a, const Slot& b) const;
    };
    using OrderedRows = __gnu_pbds::tree<Slot, __gnu_pbds::null_type, SlotOrder, __gnu_pbds::rb_tree_tag,
                                         __gnu_pbds::tree_order_statistics_node_update>;
    static constexpr std::size_t kNotStale = static_cast<std::size_t>(-1);

    PlayerRow MakeRow(Player& player) const;
    const Entry* EntryAt(int row) const;
    // Whether a change of this aspect moves a row under the current sort column.
    bool KeyDependsOn(int aspect) const;
    // The tree holds its rows read-only; what is not part of the key is changed here.
    Entry& Writable(const Entry& entry) { return m_entries.at(entry.row.player); }
    void Rekey(Entry& entry);
    void MarkStale(Entry& entry);
    int RowOfEntry(const Entry& entry) const;

    // Node-based, so the tree's pointers stay valid while rows come and go.
    std::unordered_map<const Player*, Entry> m_entries;
    OrderedRows m_order;
    // Rows whose key may no longer match them; the next sort takes their keys anew.
    // A departing row leaves it, so it never outgrows the rows.
    std::vector<Entry*> m_stale;
    // Rows with messages waiting or with the new-message image shown: all the blink visits.
    std::unordered_set<const Entry*> m_blinking;
    std::uint64_t m_nextSequence = 0;
    std::vector<std::string> m_statusNames;
    int m_sortColumn = PlayerColumn::Image;
    bool m_needsResort = false;
};
