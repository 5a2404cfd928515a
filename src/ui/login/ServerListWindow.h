#pragma once

// The list of active game servers: fetches it from the list server, shows it sorted,
// and hands the chosen server to the main window.

#include "protocol/ListServerConnection.h"

#include <QIcon>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

struct AppContext;
class QCloseEvent;
class QGroupBox;
class QKeyEvent;
class QPushButton;
class QTimer;
class QTreeWidget;

class ServerListWindow final : public QWidget, private ListServerEvents {
    Q_OBJECT

public:
    explicit ServerListWindow(AppContext& context, QWidget* parent = nullptr);
    ~ServerListWindow() override;

    // Shows the window in front and fetches; what the login dialog's OK and F8 in the
    // main window lead to.
    void showAndFetchServerList();
    void FetchServerList();
    void SetServerList(std::vector<ServerRecord> records) override;
    void FillServerRows();
    void AddServerRow(const ServerRecord& record);
    void ConnectSelectedServer();
    void LogOut();

    void Timer1Timer();
    void ListView1ColumnClick(int column);
    void ListView1SelectItem();
    // True when the key was the window's own (F8).
    bool FormKeyDown(int key);

    const std::vector<ServerRecord>& serverRecords() const { return ServerRecords; }
    const std::string& selectedServerName() const { return SelectedServerName; }
    int serverSortColumn() const { return ServerSortColumn; }
    bool fetching() const { return ListConnection != nullptr; }

    QGroupBox* GroupBox1;
    QTreeWidget* ListView1;
    QPushButton* Button1;
    QPushButton* Button2;
    QTimer* Timer1;
    // Image 0 marks "P " servers, image 1 "U " servers.
    std::array<QIcon, 2> ImageList1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AddServer(ServerRecord record) override;
    void DecompressionError() override;

    bool HasGameSession() const;
    void ConnectionEstablished();
    void ListConnectionFailed();
    void ListConnectionClosed();
    void SelectRow(int index);
    void AutoConnect();

    AppContext& m_context;
    std::unique_ptr<ListServerConnection> ListConnection;
    std::vector<ServerRecord> ServerRecords;
    std::string SelectedServerName;
    int ServerSortColumn = 1;
    // The login is queued once the background connect has come up.
    bool m_connecting = false;
    // Blank, so captions without a type mark line up with the marked ones.
    QIcon m_noImage;
    // The server named on the command line is still to be picked.
    bool m_autoConnectDue = false;
};
