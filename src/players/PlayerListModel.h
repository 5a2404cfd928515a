#pragma once

// The rows of the player list as a table model: one row per player, the image
// column and the four text columns, sorted by the list's own comparer. The rows
// keep their texts as they were made at AddPlayer and RefreshPlayer, and a
// player-to-row index, so that one message costs the same with ten players or
// with a hundred thousand.

#include "players/PlayerListRules.h"

#include <QAbstractTableModel>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class TServerPlayer;

class PlayerListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // 0 the plain row image, 1 the new-message image; the view draws them.
    static constexpr int RowImageRole = Qt::UserRole + 1;

    explicit PlayerListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A header click: there is no descending order, so the order asked for is ignored.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void AddPlayer(TServerPlayer& player);
    void RefreshPlayer(const TServerPlayer& player, int aspect);
    void RemovePlayer(const TServerPlayer& player);
    // The session ended; its records are about to be freed.
    void Clear();
    void SortPlayers();
    int SortColumn() const { return m_sortColumn; }
    bool NeedsResort() const { return m_needsResort; }
    // New rows and refreshed nicknames show the new names; rows already made keep their text.
    void SetStatusNames(std::vector<std::string> names);
    const std::vector<std::string>& StatusNames() const { return m_statusNames; }

    TServerPlayer* PlayerAt(int row) const;
    // -1 for a player without a row.
    int RowOf(const TServerPlayer& player) const;
    void SetRowImage(int row, int image);
    // The timer tick: rows with unread messages blink, all others show the plain image.
    void ShowBlink(bool blinkOn);

private:
    PlayerRow MakeRow(TServerPlayer& player) const;
    std::vector<std::size_t> SortedOrder() const;
    void ReindexFrom(std::size_t first);

    std::vector<PlayerRow> m_rows;
    std::unordered_map<const TServerPlayer*, std::size_t> m_rowOf;
    std::vector<std::string> m_statusNames;
    int m_sortColumn = PlayerColumn::Image;
    bool m_needsResort = false;
};
