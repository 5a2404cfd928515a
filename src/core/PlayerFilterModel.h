#pragma once

// The player list as the filter box shows it: only the rows whose nickname, account or
// id holds the typed text, without regard to case. The order stays the source's.

#include <QSortFilterProxyModel>

class PlayerFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit PlayerFilterModel(QObject* parent = nullptr);

    void setFilterText(const QString& text);
    const QString& filterText() const { return m_text; }
    // "12 of 840 players", or "840 players" without a filter.
    QString CountText() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_text;
};
