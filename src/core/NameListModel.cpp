/*
 * Keeps the names as raw bytes and decodes them with TextFromWire only for display and for
 * ordering, while duplicates are judged on the bytes. Changes to the list are wrapped in the
 * model's begin and end calls, so attached views stay in step.
 */
#include "core/NameListModel.h"

#include "core/WireText.h"

#include <QString>
#include <algorithm>

NameListModel::NameListModel(QObject* parent) : QAbstractListModel(parent) {}

NameListModel::~NameListModel() = default;

int NameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    return TextFromWire(NameAt(index.row()));
}

bool NameListModel::AddSortedName(std::string_view name) {
    if (std::find(m_names.begin(), m_names.end(), name) != m_names.end())
        return false;
    const QString shown = TextFromWire(name);
    // The search needs the list to be in this order already, so names that ReplaceNames put in
    // another order must not be added to. A name that compares equal to listed ones goes after
    // them.
    const auto place = std::upper_bound(m_names.begin(), m_names.end(), shown,
                                        [](const QString& text, const std::string& listed) {
                                            return QString::localeAwareCompare(text, TextFromWire(listed)) < 0;
                                        });
    const int row = static_cast<int>(place - m_names.begin());
    beginInsertRows({}, row, row);
    m_names.insert(place, std::string(name));
    endInsertRows();
    return true;
}

void NameListModel::ReplaceNames(std::vector<std::string> names) {
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

void NameListModel::Clear() {
    ReplaceNames({});
}
