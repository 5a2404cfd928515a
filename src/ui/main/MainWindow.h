#pragma once

// The main window of one game session: the header with the server's name, the player
// count and the tool buttons, the log, the command line, the reconnect bar and the
// tray icon. It owns nothing of the session: it shows what the session's signals
// tell and sends through it. The windows it opens are asked for by signals: it
// knows none of them.

#include "core/CommandLineHistory.h"
#include "session/GameSession.h"

#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

struct ClientSettings;
class PaintedToolButton;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTextEdit;
class ToolsMenu;
class UiServices;

// The windows the main window's buttons open by themselves; the other buttons send
// a request, and the reply opens its window.
enum class ToolWindow { PlayerList, AccountsList, Toall, Options, NpcList, Classes, LocalNpcs };

class MainWindow final : public QWidget {
    Q_OBJECT

public:
    MainWindow(GameSession& session, ClientSettings& settings, UiServices& services,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    GameSession& session() const { return m_session; }

    // 0: the application's icon, 1: the blink picture of waiting private messages.
    void showTrayImage(int index);
    // Through the tray icon, which reaches the desktop's notification service.
    void showNotification(const QString& title, const QString& text);
    // The visible log as a UTF-8 text file; false after an error box.
    bool saveLog(const QString& path);
    // Shown, raised and given the focus.
    void bringToFront();
    // Escape and the title bar: to the tray, or, with no tray to come back from, the question.
    void hideOrAskToLogOut();

    // Several sessions, one tray: this window's tray stays hidden and its notifications
    // go through host's, which the program's tray rule fills in for all of them.
    void useTrayOf(MainWindow& host);
    void showTrayState(const QString& toolTip, int image, bool visible);
    // Whether another session stays open when this one ends: then its end shows its box
    // and asks only for its own window to go (endedAlone), not for the login dialog.
    void setOtherSessionsOpen(std::function<bool()> otherSessionsOpen);

signals:
    void loginDialogRequested();
    // The game session is open: the login dialog goes.
    void loginDialogDismissed();
    void serverListRequested();
    void toolWindowRequested(ToolWindow window);
    // Ctrl+J or the tray menu's "Journal".
    void journalRequested();
    void notificationClicked();
    // bringToFront: the window that holds this one shows it.
    void frontRequested();
    // The session ended while others stay open.
    void endedAlone();
    // The tray icon's double click: the first waiting private messages, if any.
    void pendingMessagesRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createHeader();
    void createReconnectBar();
    void createButtons();
    void createToolShortcuts();
    void placeRightHandButtons();
    void onCommandLineKey(QKeyEvent* event);
    // Escape and F8, wherever the focus is; the key is accepted when it was one of them.
    void handleWindowKey(QKeyEvent* event);
    void onLogOutTriggered();
    void addLogLines(const QStringList& lines);
    void onSaveLogTriggered();
    void showLogMenu(const QPoint& position);
    void sendCommandLine();
    void showNpcButtons(bool visible);
    void showServerLabel();
    void onLoginStarted();
    void onSessionEnded(SessionEnd how);
    void showDisconnection();
    void onReconnectCountdown(std::int64_t millisecondsLeft, int attempt);
    void onPlayerCountChanged(int count);

    GameSession& m_session;
    ClientSettings& m_settings;
    UiServices& m_services;
    CommandLineHistory m_history;
    std::array<QIcon, 2> m_trayIcons;

    QLabel* m_headerPicture = nullptr;
    QLabel* m_serverLabel = nullptr;
    QLabel* m_playerCountLabel = nullptr;
    QLabel* m_npcServerLabel = nullptr;
    PaintedToolButton* m_playerListButton = nullptr;
    PaintedToolButton* m_accountsListButton = nullptr;
    PaintedToolButton* m_toallButton = nullptr;
    PaintedToolButton* m_fileManagerButton = nullptr;
    PaintedToolButton* m_optionsButton = nullptr;
    PaintedToolButton* m_serverFlagsButton = nullptr;
    PaintedToolButton* m_serverOptionsButton = nullptr;
    PaintedToolButton* m_folderConfigButton = nullptr;
    PaintedToolButton* m_npcListButton = nullptr;
    PaintedToolButton* m_weaponsButton = nullptr;
    PaintedToolButton* m_classesButton = nullptr;
    PaintedToolButton* m_localNpcsButton = nullptr;
    PaintedToolButton* m_npcLevelListButton = nullptr;
    QWidget* m_reconnectBar = nullptr;
    QLabel* m_reconnectLabel = nullptr;
    QPushButton* m_reconnectNowButton = nullptr;
    QPushButton* m_cancelReconnectButton = nullptr;
    QTextEdit* m_logView = nullptr;
    QLineEdit* m_commandLine = nullptr;
    QMenu* m_trayMenu = nullptr;
    ToolsMenu* m_toolsMenu = nullptr;
    QSystemTrayIcon* m_trayIcon = nullptr;
    MainWindow* m_trayHost = this;
    // The window whose notification the host's tray showed last.
    MainWindow* m_lastNotifying = this;
    std::function<bool()> m_otherSessionsOpen;
};
