#pragma once

// The list-server step of a run: log in to the list server and find the game server the
// command line names, by the caption the server list shows for it, as the client's
// --connect finds it. The poll runs on the event loop; nothing blocks.

#include "protocol/ListServerConnection.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>
#include <string>

class QTimer;
struct ClientSettings;

struct FoundServer final {
    // As the session shows it: without its two-character type mark.
    std::string name;
    std::string host;
    std::string port;
};

class ServerLookup final : public QObject, private ListServerEvents {
    Q_OBJECT

public:
    // The list poll's interval, as the server list polls.
    static constexpr int kPollIntervalMs = 50;
    // A list server that takes the login and sends no list for this long is given up on.
    static constexpr int kListTimeoutMs = 15000;

    // caption: in wire bytes.
    ServerLookup(const ClientSettings& settings, std::string caption, QObject* parent = nullptr);
    ~ServerLookup() override;

    // One of the signals follows, once, from the event loop.
    void start();

signals:
    void found(const FoundServer& server);
    // In the client's words: the list server could not be reached, refused the login, or
    // does not list the server.
    void failed(const QString& reason);

private:
    void SetServerList(std::vector<ServerRecord> records) override;
    void AddServer(ServerRecord record) override;
    void DecompressionError() override;

    void onPollTimeout();
    void finishWith(const QString& reason);
    // Whether the records hold the server; emits found when they do.
    bool tryRecords();
    QString notListedText() const;

    const ClientSettings& m_settings;
    const std::string m_caption;
    std::unique_ptr<ListServerConnection> m_connection;
    std::vector<ServerRecord> m_records;
    QTimer* m_pollTimer;
    QElapsedTimer m_sinceLogin;
    bool m_connecting = false;
    bool m_done = false;
    QString m_decompressionError;
};
