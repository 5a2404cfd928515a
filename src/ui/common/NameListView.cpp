#include "ui/common/NameListView.h"

#include "core/NameListModel.h"
#include "ui/common/SelectionColours.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <algorithm>

QListView* MakeNameListView(QWidget* parent, NameListModel& model) {
    auto* view = new QListView(parent);
    view->setModel(&model);
    view->setViewMode(QListView::ListMode);
    view->setFlow(QListView::TopToBottom);
    view->setWrapping(true);
    view->setResizeMode(QListView::Adjust);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeepSelectionVisible(*view);
    return view;
}

std::optional<std::string> FirstSelectedName(const QListView& view, const NameListModel& model) {
    const QModelIndexList rows = view.selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return std::nullopt;
    const int first =
        std::min_element(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
            return a.row() < b.row();
        })->row();
    if (first < 0 || first >= model.rowCount())
        return std::nullopt;
    return model.NameAt(first);
}

bool IsDoubleClickOn(const QListView& view, const QObject* watched, const QEvent* event) {
    return watched == view.viewport() && event->type() == QEvent::MouseButtonDblClick;
}
