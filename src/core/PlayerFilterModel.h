#pragma once

// The player list as the filter box shows it: only the rows whose nickname, account or
// id holds the typed text, without regard to case. The order stays the source's. It
// is the players' proxy only while it has the list as its source.

#include <QSortFilterProxyModel>

class PlayerListModel;

class PlayerFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit PlayerFilterModel(const PlayerListModel& players, QObject* parent = nullptr);

    void setFilterText(const QString& text);
    const QString& filterText() const { return m_text; }
    // "12 of 840 players", or "840 players" without a filter; all of them while it has no source.
    QString CountText() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const PlayerListModel& m_players;
    QString m_text;
};
