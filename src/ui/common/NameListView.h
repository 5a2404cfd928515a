#pragma once

// The list of the classes and weapons windows: names only, in columns, read-only,
// one row selectable, the selection visible while a button has the focus.

#include <optional>
#include <string>

class NameListModel;
class QEvent;
class QListView;
class QObject;
class QWidget;

QListView* MakeNameListView(QWidget* parent, NameListModel& model);
// The caption of the first selected row, or none.
std::optional<std::string> FirstSelectedName(const QListView& view, const NameListModel& model);
// A double-click on the list's area, rows or empty space alike.
bool IsDoubleClickOn(const QListView& view, const QObject* watched, const QEvent* event);
