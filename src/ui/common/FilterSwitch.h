#pragma once

// A list view with a filter box: the view shows the filter proxy only while a filter
// text is set, and the source model itself otherwise. A proxy maps every row again on
// each reset, sort and arrival, a cost that buys nothing while it hides none (it made a
// list of a million names paint ten times slower). Across a switch the selection, the
// current row and the column widths stay.

#include <QModelIndex>
#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QAbstractProxyModel;
class QItemSelectionModel;
class QString;

class FilterSwitch final {
public:
    // The view is put on the source here; its selection model stays the same across switches.
    FilterSwitch(QAbstractItemView& view, QAbstractItemModel& source, QAbstractProxyModel& filter);
    FilterSwitch(const FilterSwitch&) = delete;
    FilterSwitch& operator=(const FilterSwitch&) = delete;

    // A new filter text, which setText hands to the proxy; an empty one shows the source.
    void filterBy(const QString& text, const std::function<void(const QString&)>& setText);
    QModelIndex toSource(const QModelIndex& shown) const;
    // Invalid while the filter hides the row.
    QModelIndex toShown(const QModelIndex& source) const;

private:
    // The filter's source is set only while it filters.
    void setFiltering(bool on);
    void showModel(QAbstractItemModel& model);

    QAbstractItemView& m_view;
    QAbstractItemModel& m_source;
    QAbstractProxyModel& m_filter;
    // The view's child, as the selection model it makes itself would be.
    QItemSelectionModel* m_selection;
    bool m_filtering = false;
};
