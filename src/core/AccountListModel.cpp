#include "core/AccountListModel.h"

#include "core/WireText.h"
#include "protocol/WireCodec.h"

int FindAccountRow(const std::vector<std::string>& names, std::string_view typed, int start) {
    const int count = static_cast<int>(names.size());
    if (count == 0)
        return -1;
    const std::string lowered = LowerAscii(typed);
    const int first = start >= 0 && start < count ? start : 0;
    for (int step = 0; step < count; ++step) {
        const int row = (first + step) % count;
        if (HasPrefix(lowered, LowerAscii(names[static_cast<std::size_t>(row)])))
            return row;
    }
    return -1;
}

AccountListModel::AccountListModel(QObject* parent) : QAbstractListModel(parent) {}

int AccountListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_accountNames.size());
}

QVariant AccountListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return TextFromWire(m_accountNames[static_cast<std::size_t>(index.row())]);
}

QModelIndexList AccountListModel::match(const QModelIndex& start, int, const QVariant& value, int,
                                        Qt::MatchFlags) const {
    // A typed character no name can hold matches none.
    const WireTextResult typed = TextToWire(value.toString());
    const int row = typed.ok() ? FindAccountRow(m_accountNames, typed.bytes, start.row()) : -1;
    if (row < 0)
        return {};
    return {index(row)};
}

void AccountListModel::SetAccountNames(std::vector<std::string> names) {
    beginResetModel();
    m_accountNames = std::move(names);
    endResetModel();
}
