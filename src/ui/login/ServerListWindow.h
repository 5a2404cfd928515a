#pragma once

// The list of active game servers: fetches it from the list server, shows it sorted,
// and asks for a game session with the chosen server.

#include "protocol/ListServerConnection.h"

#include <QDialog>
#include <QIcon>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ClientSettings;
class UiServices;
class QCloseEvent;
class QKeyEvent;
class QPushButton;
class QTimer;
class QTreeWidget;

// Whether a game session is open: it decides whether a failed fetch or closing the
// list ends the application.
using GameSessionQuery = std::function<bool()>;

class ServerListWindow final : public QDialog, private ListServerEvents {
    Q_OBJECT

public:
    // autoConnectServers, from --connect: the servers to open as soon as the list has arrived.
    ServerListWindow(ClientSettings& settings, UiServices& services, GameSessionQuery hasGameSession,
                     const QStringList& autoConnectServers = {}, QWidget* parent = nullptr);
    ~ServerListWindow() override;

    // Shows the window in front and fetches; what the login dialog's OK and F8 in the
    // main window lead to.
    void showAndFetchServerList();
    void fetchServerList();
    void SetServerList(std::vector<ServerRecord> records) override;
    // Connect: the chosen server's record into the settings, then a session with it.
    void connectSelectedServer();
    // On start, before any list: the row to select once the list has arrived, when it is there.
    void selectOnArrival(const std::string& caption) { m_selectedServerName = caption; }

    const std::vector<ServerRecord>& serverRecords() const { return m_serverRecords; }
    const std::string& selectedServerName() const { return m_selectedServerName; }
    int serverSortColumn() const { return m_serverSortColumn; }
    bool fetching() const { return m_connection != nullptr; }
    QTreeWidget* serverView() const { return m_serverView; }
    // The icon of a row of the type; a blank one for untyped servers.
    const QIcon& typeIcon(ServerType type) const;

    // Escape, like Cancel, closes the window.
    void reject() override;
    // The servers to open once the next list has arrived, as --connect names them.
    void setAutoConnectServers(const QStringList& servers) { m_autoConnectServers = servers; }

signals:
    // Log out ends every game session first; Connect leaves the open ones be.
    void closeSessionRequested();
    // serverName: the server's name as the session shows it.
    void connectRequested(const std::string& serverName, const std::string& host, const std::string& port);
    // The row's caption of the server Connect goes to, for the next start to select.
    void serverChosen(const std::string& caption);
    // The session is closed and this list hidden; the login dialog is next.
    void loggedOut();
    // For the progress note while the list is fetched.
    void progressStarted(const QString& caption, const QString& text);
    void progressChanged(const QString& text);
    void progressEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AddServer(ServerRecord record) override;
    void DecompressionError() override;

    void fillServerRows();
    void addServerRow(const ServerRecord& record);
    void onPollTimeout();
    void onHeaderClicked(int column);
    void onSelectionChanged();
    // True when the key was the window's own (F8).
    bool handleWindowKey(int key);
    void logOut();
    void onConnectionEstablished();
    void onConnectionFailed();
    void onConnectionClosed();
    void selectRow(int index);
    void autoConnect();

    ClientSettings& m_settings;
    UiServices& m_services;
    const GameSessionQuery m_hasGameSession;
    QStringList m_autoConnectServers;
    QTreeWidget* m_serverView;
    QPushButton* m_connectButton;
    QTimer* m_pollTimer;
    // Marks "P " servers, "U " servers, and the blank that lines untyped captions up.
    std::array<QIcon, 3> m_typeIcons;
    std::unique_ptr<ListServerConnection> m_connection;
    std::vector<ServerRecord> m_serverRecords;
    std::string m_selectedServerName;
    int m_serverSortColumn = 1;
    // The login is queued once the background connect has come up.
    bool m_connecting = false;
    // The server named on the command line is still to be picked.
    bool m_autoConnectDue = false;
};
