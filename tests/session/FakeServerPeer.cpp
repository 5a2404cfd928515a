/*
 * Plays the server end of a loopback connection: the client's bytes go through the block reader,
 * which calls back with each line, and outgoing lines are framed by the block writer. Reading
 * happens in Qt's event loop, so a test has to let that run before it looks at the received lines.
 */
#include "FakeServerPeer.h"

#include <QTcpSocket>

FakeServerPeer::FakeServerPeer() : m_reader(*this) {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        m_peer = m_server.nextPendingConnection();
        connect(m_peer, &QTcpSocket::readyRead, this, [this] {
            const QByteArray bytes = m_peer->readAll();
            m_reader.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        });
    });
}

void FakeServerPeer::Send(const std::vector<std::pair<int, std::string>>& lines) {
    for (const auto& [id, payload] : lines)
        m_writer.QueueMessage(id, payload);
    m_writer.FlushLines();
    const std::string_view framed = m_writer.pendingBytes();
    m_peer->write(framed.data(), static_cast<qint64>(framed.size()));
    m_peer->flush();
    m_writer.Consume(framed.size());
}

void FakeServerPeer::HangUp() {
    m_peer->disconnectFromHost();
}

const ReceivedLine* FakeServerPeer::Find(int id) const {
    for (const ReceivedLine& line : received) {
        if (line.id == id)
            return &line;
    }
    return nullptr;
}

void FakeServerPeer::HandleLine(std::string_view line) {
    // The first byte is the id plus 32, so '!' (33) gives id 1. The cast keeps bytes above 127
    // from turning negative.
    received.push_back({static_cast<unsigned char>(line[0]) - 32, std::string(line.substr(1)), m_blocks});
}

std::string ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return std::to_string(port);
}
