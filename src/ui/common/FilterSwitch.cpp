/*
 * Switches a view between its source model and a filtering proxy while the user keeps selection,
 * current row and column widths. filterBy puts the proxy in for a text and takes it out for an
 * empty one. setFiltering saves the state as source indexes, swaps the model through showModel,
 * and maps the state back. One selection model lives through all swaps, so connections to it hold.
 */
#include "ui/common/FilterSwitch.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QString>
#include <QTreeView>
#include <vector>

FilterSwitch::FilterSwitch(QAbstractItemView& view, QAbstractItemModel& source, QAbstractProxyModel& filter)
    : m_view(view), m_source(source), m_filter(filter), m_selection(new QItemSelectionModel(&source, &view)) {
    showModel(source);
}

void FilterSwitch::filterBy(const QString& text, const std::function<void(const QString&)>& setText) {
    // The proxy filters once: it gets the text before its source, and loses the source
    // before the text.
    if (text.isEmpty()) {
        setFiltering(false);
        setText(text);
    } else {
        setText(text);
        setFiltering(true);
    }
}

void FilterSwitch::setFiltering(bool on) {
    // Going from "a" to "ab" ends here: the proxy is already in place and the new text alone
    // refilters.
    if (on == m_filtering)
        return;
    const QModelIndexList selected = m_selection->selectedIndexes();
    // Indexes of the proxy mean nothing after the swap, so the rows are held by their source
    // index: source row 5, shown as proxy row 1, is held as 5.
    std::vector<QPersistentModelIndex> held;
    held.reserve(static_cast<std::size_t>(selected.size()));
    for (const QModelIndex& index : selected)
        held.emplace_back(toSource(index));
    const QPersistentModelIndex current(toSource(m_selection->currentIndex()));
    auto* tree = qobject_cast<QTreeView*>(&m_view);
    std::vector<int> widths;
    if (tree != nullptr)
        for (int column = 0; column < tree->header()->count(); ++column)
            widths.push_back(tree->columnWidth(column));

    // The flag must change between the saving and the restoring, because toSource above reads the
    // old state and toShown below the new one.
    m_filtering = on;
    // The view leaves the proxy before the proxy lets go of its source.
    if (on) {
        m_filter.setSourceModel(&m_source);
        showModel(m_filter);
    } else {
        showModel(m_source);
        m_filter.setSourceModel(nullptr);
    }

    // A header set up for another model does not keep the widths the user chose, so they are put
    // back.
    for (std::size_t column = 0; column < widths.size(); ++column)
        tree->setColumnWidth(static_cast<int>(column), widths[column]);
    QItemSelection again;
    // A row that the filter hides maps to an invalid index and drops out of the selection; it does
    // not return when the filter ends.
    for (const QPersistentModelIndex& index : held)
        if (const QModelIndex shown = toShown(index); shown.isValid())
            again.select(shown, shown);
    m_selection->select(again, QItemSelectionModel::ClearAndSelect);
    if (const QModelIndex shown = toShown(current); shown.isValid()) {
        // NoUpdate moves only the current index and leaves the selection just restored as it is.
        m_selection->setCurrentIndex(shown, QItemSelectionModel::NoUpdate);
        m_view.scrollTo(shown);
    }
}

QModelIndex FilterSwitch::toSource(const QModelIndex& shown) const {
    return m_filtering ? m_filter.mapToSource(shown) : shown;
}

QModelIndex FilterSwitch::toShown(const QModelIndex& source) const {
    return m_filtering ? m_filter.mapFromSource(source) : source;
}

void FilterSwitch::showModel(QAbstractItemModel& model) {
    // This comes first because a view refuses a selection model that works on a different model
    // from its own.
    m_selection->setModel(&model);
    m_view.setModel(&model);
    // setModel made a selection model of its own; the one that the windows connect to stays.
    QItemSelectionModel* made = m_view.selectionModel();
    m_view.setSelectionModel(m_selection);
    // The view does not delete a selection model that is replaced, so without this each switch
    // would leave one behind.
    if (made != m_selection)
        delete made;
}
