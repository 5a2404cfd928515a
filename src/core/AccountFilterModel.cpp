/*
 * Narrows the accounts list to the names that hold the filter text and answers questions about the
 * rows still shown. A new text makes the proxy ask filterAcceptsRow() again for the source rows;
 * accountAt() leads a shown row back to its name, and match() searches through it.
 */
#include "core/AccountFilterModel.h"

#include <QCoreApplication>

#include "core/AccountListModel.h"
#include "core/ListCountText.h"
#include "core/WireText.h"

AccountFilterModel::AccountFilterModel(AccountListModel& accounts, QObject* parent)
    : QSortFilterProxyModel(parent), m_accounts(accounts) {
    // The names come sorted; the proxy only hides rows.
    setDynamicSortFilter(false);
}

void AccountFilterModel::setFilterText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    invalidateRowsFilter();
}

QString AccountFilterModel::CountText() const {
    const int all = m_accounts.rowCount();
    // Without a source the proxy has no rows of its own, so the full count stands in for the shown
    // one.
    return ListCountText(sourceModel() != nullptr ? rowCount() : all, all, !m_text.isEmpty(),
                         QCoreApplication::translate("ListCountText", "account"), QCoreApplication::translate("ListCountText", "accounts"));
}

const std::string& AccountFilterModel::accountAt(int row) const {
    return m_accounts.accountNames().at(static_cast<std::size_t>(mapToSource(index(row, 0)).row()));
}

// The role, the hit limit and the flags are ignored; the search follows MatchTypedAccount()'s
// rules alone.
QModelIndexList AccountFilterModel::match(const QModelIndex& start, int, const QVariant& value, int,
                                          Qt::MatchFlags) const {
    return MatchTypedAccount(*this, start, value, [this](int shown) -> std::string_view { return accountAt(shown); });
}

// Compares decoded text rather than wire bytes: the filter "MIN" accepts "admin". An empty filter
// accepts a row without decoding its name.
bool AccountFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return m_text.isEmpty() ||
           TextFromWire(m_accounts.accountNames()[static_cast<std::size_t>(sourceRow)]).contains(m_text, Qt::CaseInsensitive);
}
