/*
 * Finds the main window's controls for tests, with one template doing the search and small
 * functions that pair a name with its type. The names have to match the object names set in the
 * window. A wrong name or type still compiles and shows up as a null pointer when the test runs.
 */
#pragma once

// The main window's controls as tests reach them: by their object names.

#include "ui/main/MainWindow.h"
#include "ui/main/PaintedToolButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTextEdit>

template <typename Part> Part* MainWindowPart(const MainWindow& window, const char* name) {
    // findChild searches the whole tree below the window, not just its direct children, and gives
    // null unless one object has both this name and the type Part. The caller does not own the
    // result.
    return window.findChild<Part*>(QLatin1String(name));
}

inline QTextEdit* LogViewOf(const MainWindow& window) { return MainWindowPart<QTextEdit>(window, "logView"); }
inline QLineEdit* CommandLineOf(const MainWindow& window) { return MainWindowPart<QLineEdit>(window, "commandLine"); }
inline QLabel* ServerLabelOf(const MainWindow& window) { return MainWindowPart<QLabel>(window, "serverLabel"); }
inline QLabel* PlayerCountLabelOf(const MainWindow& window) {
    return MainWindowPart<QLabel>(window, "playerCountLabel");
}
inline QLabel* NpcServerLabelOf(const MainWindow& window) { return MainWindowPart<QLabel>(window, "npcServerLabel"); }
inline QLabel* HeaderPictureOf(const MainWindow& window) { return MainWindowPart<QLabel>(window, "headerPicture"); }
// name: "playerListButton", "npcListButton", ...
inline PaintedToolButton* ToolButtonOf(const MainWindow& window, const char* name) {
    return MainWindowPart<PaintedToolButton>(window, name);
}
// The tray icon is no widget, but it is a QObject, so the same search finds it as long as its
// parent is in the window's tree.
inline QSystemTrayIcon* TrayIconOf(const MainWindow& window) {
    return MainWindowPart<QSystemTrayIcon>(window, "trayIcon");
}
inline QMenu* TrayMenuOf(const MainWindow& window) { return MainWindowPart<QMenu>(window, "trayMenu"); }
inline QWidget* ReconnectBarOf(const MainWindow& window) { return MainWindowPart<QWidget>(window, "reconnectBar"); }
inline QLabel* ReconnectLabelOf(const MainWindow& window) { return MainWindowPart<QLabel>(window, "reconnectLabel"); }
// name: "reconnectNowButton" or "cancelReconnectButton".
inline QPushButton* ReconnectButtonOf(const MainWindow& window, const char* name) {
    return MainWindowPart<QPushButton>(window, name);
}
