#pragma once

// The main window and the owner of the session: both server connections, the
// players and NPCs of the session, the log, the command line and the tray icon. A
// session lost without the server's word is logged in again on a back-off schedule.
// Every other window talks to the servers through SendToGame and SendToNpc; what
// the servers send reaches the other windows through this window's signals, and
// the windows it opens are asked for by signals too: it knows none of them.

#include "core/CommandLineHistory.h"
#include "core/NpcRoster.h"
#include "core/PlayerEvents.h"
#include "core/PlayerRoster.h"
#include "core/ReconnectSchedule.h"
#include "protocol/AccountAttributes.h"
#include "protocol/AccountRecord.h"
#include "protocol/ConnectionReceiver.h"
#include "protocol/EditorMode.h"
#include "protocol/GameMessages.h"

#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ClientSettings;
class GameLink;
class FramedConnection;
class GatedConnection;
class PaintedToolButton;
class PlayerListLink;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTextEdit;
class QTimer;
class UiServices;

// The windows the main window's buttons open by themselves; the other buttons send
// a request, and the reply opens its window.
enum class ToolWindow { PlayerList, AccountsList, Toall, Options, NpcList, Classes, LocalNpcs };

class MainWindow final : public QWidget, public ConnectionReceiver, public PlayerEvents, public NpcSender {
    Q_OBJECT

public:
    // programFolder: where the user's files live, ending in "/".
    MainWindow(ClientSettings& settings, UiServices& services, const QString& programFolder,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The player list and the NPC list come after this window; until they are given,
    // their rows are not shown anywhere.
    void setPlayerList(PlayerListLink* playerList);
    void setNpcRows(NpcRows* npcRows);

    const QString& programFolder() const { return m_programFolder; }

    void connectGameServer(const std::string& host, const std::string& port);
    void connectNpcServer(const std::string& host, const std::string& port);
    bool hasGameConnection() const;
    // A lost session waits for its next login, or is making it: the window stays.
    bool reconnecting() const { return m_reconnect != Reconnect::None; }
    bool hasNpcConnection() const;

    // Queue only; the result says whether the message will go out.
    SendResult SendToGame(int id, std::string_view payload) override;
    SendResult SendToNpc(int id, std::string_view payload) override;

    void HandleGameMessage(int id, std::string_view payload) override;
    void HandleNpcMessage(int id, std::string_view payload) override;
    void HandleRawData(std::string_view rawMessage) override;
    void BlockHandled() override;
    void DecompressionError() override;

    // Inside a poll the lines wait for its end and go into the log in one update.
    void addLogLine(std::string_view text);
    // A line of the client's own, not the server's bytes.
    void addLogText(const QString& text);

    Player* FindPlayerById(int id) const;
    // Exact, case-sensitive.
    Player* FindPlayerByAccount(std::string_view account);
    ServerNpc* FindNpcById(int id) const;
    int FindFreeNpcId() const;

    void UpdatePlayerCount() override;
    void AddPlayer(Player& player) override;
    void RefreshPlayer(Player& player, int aspect) override;
    void RemovePlayer(Player& player) override;
    void RequestServerPlayerLocations();

    // 0: the application's icon, 1: the blink picture of waiting private messages.
    void showTrayImage(int index);
    // Through the tray icon, which reaches the desktop's notification service.
    void showNotification(const QString& title, const QString& text);
    // The visible log as a UTF-8 text file; false after an error box.
    bool saveLog(const QString& path);

    void closeNpcSession();
    // Also ends a lost session's waiting to reconnect.
    void closeSession();

    const NpcRoster& npcs() const { return m_npcs; }
    const PlayerRoster& players() const { return m_players; }
    PlayerRoster& players() { return m_players; }

signals:
    void loginDialogRequested();
    // The game session is open: the login dialog goes.
    void loginDialogDismissed();
    void serverListRequested();
    void toolWindowRequested(ToolWindow window);
    // Ctrl+J or the tray menu's "Journal".
    void journalRequested();
    // Every window of the session hides; the file browser forgets its transfers.
    void sessionClosed();
    // Before the NPC records go: the rows that point at them go first.
    void npcSessionClosed();

    // The edited-file watch and the upload step of each poll, on the game connection.
    void fileTransferTurn(GameLink& link);
    void rawDataReceived(std::string_view rawMessage);

    void accountAttributesReceived(const AccountAttributes& record);
    void accountReceived(const AccountRecord& record);
    void rightsReceived(const FromGame::Rights& message);
    void commentsReceived(const FromGame::Comments& message);
    void banReceived(const FromGame::Ban& message);
    void accountListReceived(const std::vector<std::string>& names);
    void statusNamesReceived(const std::string& text);
    // A private message, kept with the player's waiting messages.
    void privateMessageReceived(const Player& player, const std::string& text);
    void notificationClicked();
    // A toall line of a player, for a chat window that is open.
    void toallReceived(const std::string& sender, const std::string& text);
    // An admin message, for the chat window whether it is open or not.
    void chatLineReceived(const std::string& sender, const std::string& text);
    // npc: the NPC the text belongs to, or null.
    void textReceived(EditorMode mode, const std::vector<std::string>& lines, const ServerNpc* npc,
                      const std::string& weaponImage, const std::string& subjectName);
    void folderRightsReceived(const std::vector<std::string>& entries);
    void fileListReceived(const FromGame::FileList& message);
    void fileBrowserMessageReceived(const std::string& text);
    void downloadFailed(const std::string& fileName);
    void largeFileStarted(const std::string& fileName);
    void largeFileEnded(const std::string& fileName);
    void classNameReceived(const std::string& name);
    void weaponListReceived(const std::vector<std::string>& names);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class GameDispatch;
    enum class Reconnect { None, Waiting, Attempting };

    void createHeader();
    void createReconnectBar();
    void createButtons();
    void placeRightHandButtons();
    void onPollTimeout();
    void onCommandLineKey(QKeyEvent* event);
    // Escape and F8, wherever the focus is; the key is accepted when it was one of them.
    void handleWindowKey(QKeyEvent* event);
    void onTrayDoubleClicked();
    void onShowAdmoraTriggered();
    void onLogOutTriggered();
    void pollConnections();
    void flushLogLines();
    // A lookup that failed or took too long says so; a refused connect has its own box.
    void logConnectFailure(const FramedConnection& connection);
    void onSaveLogTriggered();
    void showLogMenu(const QPoint& position);
    void sendCommandLine();
    // Escape and the title bar: to the tray, or, with no tray to come back from, the question.
    void hideOrAskToLogOut();
    void showNpcSession();
    void showNpcButtons(bool visible);
    void showGameConnecting(bool connecting);
    // Connects to m_gameHost and m_gamePort and queues the login; false when the host
    // cannot even be tried.
    bool startGameSession();
    void gameConnectionEnded();
    // The session's records and windows go; the tray icon and a reconnect stay.
    void endSession();
    void showDisconnection();
    void sendOwnAttributes();
    void sessionLoggedIn();
    void waitToReconnect(std::int64_t attemptAt);
    void onReconnectTick();
    void reconnectNow();
    void onCancelReconnectClicked();
    void stopReconnecting();
    void retireConnection(std::unique_ptr<GatedConnection> connection);
    void destroyRetiredConnections();

    ClientSettings& m_settings;
    UiServices& m_services;
    const QString m_programFolder;
    PlayerListLink* m_playerList = nullptr;
    NpcRows* m_npcRows = nullptr;
    PlayerRoster m_players;
    NpcRoster m_npcs;
    std::unique_ptr<GatedConnection> m_gameConnection;
    std::unique_ptr<GatedConnection> m_npcConnection;
    // Closed while one of their handlers still runs; freed once it has returned.
    std::vector<std::unique_ptr<GatedConnection>> m_retiredConnections;
    CommandLineHistory m_history;
    std::vector<QString> m_pendingLogLines;
    // Inside a poll the log lines and the player list's sort wait for its end.
    bool m_inPoll = false;
    std::array<QIcon, 2> m_trayIcons;
    // The server of the session, for its reconnects.
    std::string m_gameHost;
    std::string m_gamePort;
    // Something other than a farewell came from the game server since the login went out.
    bool m_loggedIn = false;
    // The server sent its disconnect text: the end is its decision, never retried.
    bool m_serverSaidWhy = false;
    Reconnect m_reconnect = Reconnect::None;
    ReconnectSchedule m_reconnectSchedule;
    // The clock's time of the next attempt, while waiting.
    std::int64_t m_reconnectAt = 0;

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
    QTimer* m_reconnectTimer = nullptr;
    QTextEdit* m_logView = nullptr;
    QLineEdit* m_commandLine = nullptr;
    QMenu* m_trayMenu = nullptr;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QTimer* m_pollTimer = nullptr;
};
