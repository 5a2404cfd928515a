#pragma once

// The accounts list's rows: one name per row, as the last FROM_GAME_ACCOUNT_LIST
// gave them (its decoder has sorted them already). While the user filters, the view
// reaches them through AccountFilterModel.

#include <QAbstractListModel>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The first of count rows from start on, wrapping past the last, whose name begins with
// typed, both lowered ("A".."Z" only); -1 when there is none.
int FindAccountRow(int count, std::string_view typed, int start, const std::function<std::string_view(int)>& nameAt);
// A view's keyboard search over the rows of model, as FindAccountRow answers it; a typed
// character no name can hold matches none.
QModelIndexList MatchTypedAccount(const QAbstractItemModel& model, const QModelIndex& start, const QVariant& typed,
                                  const std::function<std::string_view(int)>& nameAt);

class AccountListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit AccountListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The view's keyboard search: a walk over the names as the server sent them, never
    // over converted texts.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    void SetAccountNames(std::vector<std::string> names);
    const std::vector<std::string>& accountNames() const { return m_accountNames; }

private:
    std::vector<std::string> m_accountNames;
};
