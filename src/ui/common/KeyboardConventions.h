#pragma once

// Qt's keyboard conventions where its widgets leave them out, for every window at once:
// Ctrl+Tab and Ctrl+Shift+Tab leave a multi-line text that keeps Tab for itself, and the
// first Tab into a list selects its current row (the first row when none is current), so
// what the keyboard shows as chosen is what the list's actions act on.

class QAbstractItemView;
class QApplication;
class QKeyEvent;

void InstallKeyboardConventions(QApplication& application);

// With nothing selected: the current row becomes the selection, or the first row when
// none is current.
void SelectCurrentRowIfNone(QAbstractItemView& view);
// With nothing selected: the first row, after a filter changed what the list shows.
void SelectFirstRowIfNone(QAbstractItemView& view);
// Down (or Page Down) in a list's filter box moves into the list; true when it did.
bool MoveFromFilterIntoList(const QKeyEvent& key, QAbstractItemView& view);
