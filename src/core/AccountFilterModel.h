#pragma once

// The accounts list as its filter box shows it: only the names that hold the typed
// text, without regard to case, in the list's order. The view's type-ahead searches
// the shown names only. It is the names' proxy only while it has them as its source.

#include <QSortFilterProxyModel>

class AccountListModel;

class AccountFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit AccountFilterModel(AccountListModel& accounts, QObject* parent = nullptr);

    void setFilterText(const QString& text);
    const QString& filterText() const { return m_text; }
    // "2,314 accounts", or "12 of 2,314 accounts" while the filter hides some; all of them
    // while it has no source.
    QString CountText() const;
    // The shown row's name as the server sent it.
    const std::string& accountAt(int row) const;

    // The view's keyboard search, as AccountListModel's rows answer it, over the shown rows.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    AccountListModel& m_accounts;
    QString m_text;
};
