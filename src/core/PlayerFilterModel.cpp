#include "core/PlayerFilterModel.h"

#include "core/PlayerListRules.h"

#include <QLocale>

PlayerFilterModel::PlayerFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // The source sorts itself by its own rules; the proxy only hides rows.
    setDynamicSortFilter(false);
}

void PlayerFilterModel::setFilterText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    invalidateRowsFilter();
}

QString PlayerFilterModel::CountText() const {
    // The texts are English, and so are their numbers: "2,314".
    const QLocale locale(QLocale::English);
    const int all = sourceModel() == nullptr ? 0 : sourceModel()->rowCount();
    const QString players = all == 1 ? QStringLiteral("player") : QStringLiteral("players");
    if (m_text.isEmpty())
        return QStringLiteral("%1 %2").arg(locale.toString(all), players);
    return QStringLiteral("%1 of %2 %3").arg(locale.toString(rowCount()), locale.toString(all), players);
}

bool PlayerFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_text.isEmpty())
        return true;
    for (const int column : {PlayerColumn::Nickname, PlayerColumn::Account, PlayerColumn::Id}) {
        const QModelIndex cell = sourceModel()->index(sourceRow, column, sourceParent);
        if (cell.data(Qt::DisplayRole).toString().contains(m_text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
