#pragma once

// The accounts list's rows: one name per row, as the last FROM_GAME_ACCOUNT_LIST
// gave them (its decoder has sorted them already). The view asks this model for
// the row that matches what the user types.

#include <QAbstractListModel>
#include <string>
#include <string_view>
#include <vector>

// The first row from start on, wrapping past the last, whose name begins with typed,
// both lowered ("A".."Z" only); -1 when there is none.
int FindAccountRow(const std::vector<std::string>& names, std::string_view typed, int start);

class AccountListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit AccountListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The view's keyboard search: the kind of match, the count and the wrap it asks
    // for are not ours to change.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    void SetAccountNames(std::vector<std::string> names);
    const std::vector<std::string>& accountNames() const { return m_accountNames; }

private:
    std::vector<std::string> m_accountNames;
};
