#pragma once

// The main window and the owner of the session: both server connections, the
// players and NPCs of the session, the log, the command line and the tray icon.
// Every other window talks to the servers through SendToGame and SendToNpc.

#include "core/CommandLineHistory.h"
#include "core/NpcRoster.h"
#include "core/PlayerEvents.h"
#include "core/PlayerRoster.h"
#include "protocol/ConnectionReceiver.h"

#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct AppContext;
class GatedConnection;
class PaintedToolButton;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QResizeEvent;
class QSystemTrayIcon;
class QTextEdit;
class QTimer;

class MainWindow final : public QWidget, public ConnectionReceiver, public PlayerEvents, public NpcSender {
    Q_OBJECT

public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Ends in "/".
    QString ProgramFolder() const;

    void connectGameServer(const std::string& host, const std::string& port);
    void connectNpcServer(const std::string& host, const std::string& port);
    bool hasGameConnection() const;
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

    void closeNpcSession();
    void closeSession();

    void Timer1Timer();
    void Edit1KeyDown(QKeyEvent* event);
    void FormKeyDown(QKeyEvent* event);
    void TrayIconDoubleClick();
    void ShowAdmoraClick();
    void LogOutClick();

    const NpcRoster& npcs() const { return Npcs; }
    const PlayerRoster& players() const { return Players; }
    PlayerRoster& players() { return Players; }
    const std::array<QIcon, 2>& trayIcons() const { return TrayIcons; }

    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    PaintedToolButton* Button1;
    PaintedToolButton* Button2;
    PaintedToolButton* Button3;
    PaintedToolButton* Button4;
    PaintedToolButton* Button5;
    PaintedToolButton* Button6;
    PaintedToolButton* Button7;
    PaintedToolButton* Button8;
    PaintedToolButton* NButton1;
    PaintedToolButton* NButton2;
    PaintedToolButton* NButton3;
    PaintedToolButton* NButton4;
    PaintedToolButton* NButton5;
    QWidget* Panel2;
    QLineEdit* Edit1;
    QTextEdit* LogView;
    QMenu* PopupMenu1;
    QSystemTrayIcon* TrayIcon;
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class GameDispatch;

    void CreateButtons();
    void PollConnections();
    void FlushLogLines();
    void SendCommandLine();
    // Escape and the title bar: to the tray, or, with no tray to come back from, the question.
    void HideOrAskToLogOut();
    void ShowNpcSession();
    void ShowNpcButtons(bool visible);
    void ShowGameConnecting(bool connecting);
    void GameConnectFailed();
    void GameConnectionClosed();
    void SendOwnAttributes();
    void RetireConnection(std::unique_ptr<GatedConnection> connection);
    void DestroyRetiredConnections();
    void ShowLoginDialog();

    AppContext& m_context;
    PlayerRoster Players;
    NpcRoster Npcs;
    std::unique_ptr<GatedConnection> m_gameConnection;
    std::unique_ptr<GatedConnection> m_npcConnection;
    // Closed while one of their handlers still runs; freed once it has returned.
    std::vector<std::unique_ptr<GatedConnection>> m_retiredConnections;
    CommandLineHistory m_history;
    std::vector<QString> m_pendingLogLines;
    bool m_batchingLog = false;
    std::array<QIcon, 2> TrayIcons;
};
