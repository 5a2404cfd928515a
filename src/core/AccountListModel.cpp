/*
 * Holds the account names as wire bytes, converts them to text only for display, and finds a row
 * by its typed beginning. The search is shared: MatchTypedAccount turns the typed text into bytes
 * and lets FindAccountRow walk whatever rows the caller's nameAt names.
 */
#include "core/AccountListModel.h"

#include "core/WireText.h"
#include "protocol/WireCodec.h"

int FindAccountRow(int count, std::string_view typed, int start, const std::function<std::string_view(int)>& nameAt) {
    if (count <= 0)
        return -1;
    const std::string lowered = LowerAscii(typed);
    // A start outside the rows, such as the -1 of an invalid index, begins at row 0.
    const int first = start >= 0 && start < count ? start : 0;
    for (int step = 0; step < count; ++step) {
        // With 5 rows and start 3 the order is 3, 4, 0, 1, 2, so each row is tried once.
        const int row = (first + step) % count;
        if (HasPrefix(lowered, LowerAscii(nameAt(row))))
            return row;
    }
    return -1;
}

AccountListModel::AccountListModel(QObject* parent) : QAbstractListModel(parent) {}

int AccountListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: no row has children.
    return parent.isValid() ? 0 : static_cast<int>(m_accountNames.size());
}

QVariant AccountListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return TextFromWire(m_accountNames[static_cast<std::size_t>(index.row())]);
}

QModelIndexList MatchTypedAccount(const QAbstractItemModel& model, const QModelIndex& start,
                                  const QVariant& typed, const std::function<std::string_view(int)>& nameAt) {
    const WireTextResult bytes = TextToWire(typed.toString());
    if (!bytes.ok())
        return {};
    const int row = FindAccountRow(model.rowCount(), bytes.bytes, start.row(), nameAt);
    if (row < 0)
        return {};
    return {model.index(row, 0)};
}

QModelIndexList AccountListModel::match(const QModelIndex& start, int, const QVariant& value, int,
                                        Qt::MatchFlags) const {
    return MatchTypedAccount(*this, start, value, [this](int row) -> std::string_view {
        return m_accountNames[static_cast<std::size_t>(row)];
    });
}

void AccountListModel::SetAccountNames(std::vector<std::string> names) {
    // The names change between the two reset calls, so that views and proxies drop their old rows
    // and indexes.
    beginResetModel();
    m_accountNames = std::move(names);
    endResetModel();
}
