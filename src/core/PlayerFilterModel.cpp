#include "core/PlayerFilterModel.h"

#include <QCoreApplication>

#include "core/ListCountText.h"
#include "core/PlayerListModel.h"
#include "core/PlayerListRules.h"

PlayerFilterModel::PlayerFilterModel(const PlayerListModel& players, QObject* parent)
    : QSortFilterProxyModel(parent), m_players(players) {
    // The source sorts itself by its own rules; the proxy only hides rows, and looks
    // again at a row whose texts changed, so a renamed player comes or goes at once.
    setDynamicSortFilter(true);
}

void PlayerFilterModel::setFilterText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    invalidateRowsFilter();
}

QString PlayerFilterModel::CountText() const {
    const int all = m_players.rowCount();
    return ListCountText(sourceModel() != nullptr ? rowCount() : all, all, !m_text.isEmpty(),
                         QCoreApplication::translate("ListCountText", "player"), QCoreApplication::translate("ListCountText", "players"));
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
