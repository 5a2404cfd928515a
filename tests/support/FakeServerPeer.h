#pragma once

// A game or NPC server of our own on a loopback port: it writes down every line the
// client sends, block by block, and sends what the test tells it to.

#include "protocol/BlockReader.h"
#include "protocol/BlockWriter.h"

#include <QObject>
#include <QTcpServer>
#include <string>
#include <string_view>
#include <vector>

class QTcpSocket;

struct ReceivedLine {
    int id;
    std::string payload;
    // Counts the client's blocks from 0.
    int block;
};

class FakeServerPeer final : public QObject, private BlockReaderSink {
public:
    FakeServerPeer();

    std::string port() const { return std::to_string(m_server.serverPort()); }
    bool connected() const { return m_peer != nullptr; }
    // One block holding these lines, sent at once.
    void Send(const std::vector<std::pair<int, std::string>>& lines);
    // Bytes as they are, framed or not.
    void SendRaw(std::string_view bytes);
    void HangUp();

    // The first received line with this id, or null.
    const ReceivedLine* Find(int id) const;
    int Count(int id) const;
    std::vector<ReceivedLine> received;

private:
    void HandleLine(std::string_view line) override;
    void HandleRawBlock(std::string_view) override {}
    void BlockHandled() override { ++m_blocks; }
    void DecompressionError() override {}

    QTcpServer m_server;
    QTcpSocket* m_peer = nullptr;
    BlockWriter m_writer;
    BlockReader m_reader;
    int m_blocks = 0;
};

// A loopback port that nobody listens on now.
std::string ClosedPort();

// A listener whose backlog is full: connects to it neither succeed nor fail, they
// wait, as for a host that never answers.
class SilentListener final {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::string port() const { return m_port; }

private:
    int m_listener = -1;
    std::vector<int> m_fillers;
    std::string m_port;
};
