#pragma once

// Qt's keyboard conventions where its widgets leave them out, for every window at once:
// Ctrl+Tab and Ctrl+Shift+Tab leave a multi-line text that keeps Tab for itself, and the
// first Tab into a list selects its current row (the first row when none is current), so
// what the keyboard shows as chosen is what the list's actions act on.

class QApplication;

void InstallKeyboardConventions(QApplication& application);
