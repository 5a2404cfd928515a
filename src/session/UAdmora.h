#pragma once

// The main window and the owner of the session: both server connections, the
// players and NPCs of the session, the log, the command line and the tray icon.
// Every other window talks to the servers through SendToGame and SendToNpc.

#include "players/PlayerEvents.h"
#include "players/PlayerRoster.h"
#include "protocol/QuarvReceiver.h"
#include "session/CommandLineHistory.h"
#include "session/ServerSideNpc.h"

#include <QIcon>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct AppContext;
class GatedConnection;
class TPaintButton;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QResizeEvent;
class QSystemTrayIcon;
class QTextEdit;
class QTimer;

class TRemoteFrame final : public QWidget, public TQuarvReceiver, public PlayerEvents {
    Q_OBJECT

public:
    explicit TRemoteFrame(AppContext& context, QWidget* parent = nullptr);
    ~TRemoteFrame() override;

    // Ends in "/".
    QString ProgramFolder() const;

    void ConnectGameServer(const std::string& host, const std::string& port);
    void ConnectNpcServer(const std::string& host, const std::string& port);
    bool HasGameConnection() const;
    bool HasNpcConnection() const;

    // Queue only; the result says whether the message will go out.
    SendResult SendToGame(int id, std::string_view payload) override;
    SendResult SendToNpc(int id, std::string_view payload);

    void HandleGameMessage(int id, std::string_view payload) override;
    void HandleNpcMessage(int id, std::string_view payload) override;
    void HandleRawData(std::string_view rawMessage) override;
    void BlockHandled() override;
    void DecompressionError() override;

    void AddLogLine(std::string_view text);

    TServerPlayer* FindPlayerById(int id) const;
    // Exact, case-sensitive.
    TServerPlayer* FindPlayerByAccount(std::string_view account);
    TServerSideNPC* FindNpcById(int id) const;
    int FindFreeNpcId() const;

    // payload: Num2 count, that many player ids, the message. The history gets it only once queued.
    SendResult SendPrivateMessage(std::string_view payload);
    void SendUpdateLevels(const std::vector<std::string>& levels);
    void UpdatePlayerCount() override;
    void AddPlayer(TServerPlayer& player) override;
    void RefreshPlayer(TServerPlayer& player, int aspect) override;
    void RemovePlayer(TServerPlayer& player) override;
    void RequestServerPlayerLocations();

    void CloseNpcSession();
    void CloseSession();

    void Timer1Timer();
    void Edit1KeyDown(QKeyEvent* event);
    void FormKeyDown(QKeyEvent* event);
    void TrayIconDoubleClick();
    void ShowAdmoraClick();
    void LogOutClick();

    const std::vector<std::unique_ptr<TServerSideNPC>>& npcs() const { return Npcs; }
    const PlayerRoster& players() const { return Players; }
    PlayerRoster& players() { return Players; }
    const std::array<QIcon, 2>& trayIcons() const { return TrayIcons; }

    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    TPaintButton* Button1;
    TPaintButton* Button2;
    TPaintButton* Button3;
    TPaintButton* Button4;
    TPaintButton* Button5;
    TPaintButton* Button6;
    TPaintButton* Button7;
    TPaintButton* Button8;
    TPaintButton* NButton1;
    TPaintButton* NButton2;
    TPaintButton* NButton3;
    TPaintButton* NButton4;
    TPaintButton* NButton5;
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
    std::vector<std::unique_ptr<TServerSideNPC>> Npcs;
    std::unique_ptr<GatedConnection> m_gameConnection;
    std::unique_ptr<GatedConnection> m_npcConnection;
    // Closed while one of their handlers still runs; freed once it has returned.
    std::vector<std::unique_ptr<GatedConnection>> m_retiredConnections;
    CommandLineHistory m_history;
    std::array<QIcon, 2> TrayIcons;
};
