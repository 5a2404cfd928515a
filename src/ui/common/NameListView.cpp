/*
 * A list view set up to show names in columns, which keeps a typed reference to its model so that
 * a row can be turned back into a name. The model must outlive the view.
 */
#include "ui/common/NameListView.h"

#include "core/NameListModel.h"
#include "ui/common/SelectionColours.h"

#include <QItemSelectionModel>
#include <algorithm>

NameListView::NameListView(NameListModel& model, QWidget* parent) : QListView(parent), m_model(model) {
    setModel(&model);
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    // With top-to-bottom flow, names fill one column and go on in the next; Adjust lays them out
    // again when the view is resized.
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeepSelectionVisible(*this);
}

std::optional<std::string> NameListView::firstSelectedName() const {
    QModelIndexList rows = selectionModel()->selectedIndexes();
    // What the keyboard shows as chosen: the current row, when nothing is selected.
    if (rows.isEmpty() && currentIndex().isValid())
        rows.append(currentIndex());
    if (rows.isEmpty())
        return std::nullopt;
    // Qt returns selected indexes in no promised order, so the lowest row is searched for.
    const int first =
        std::min_element(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
            return a.row() < b.row();
        })->row();
    if (first < 0 || first >= m_model.rowCount())
        return std::nullopt;
    return m_model.NameAt(first);
}

void NameListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class goes first, so its own handling and signals are done before receivers of this
    // one act.
    QListView::mouseDoubleClickEvent(event);
    emit doubleClickedAnywhere();
}
