#include "support/FakeServerPeer.h"

#include <QTcpSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

FakeServerPeer::FakeServerPeer() : m_reader(*this) {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // A later connection replaces m_peer, so sends go to the newest one, while the received
        // lines and the block count carry on.
        m_peer = m_server.nextPendingConnection();
        connect(m_peer, &QTcpSocket::readyRead, this, [this] {
            const QByteArray bytes = m_peer->readAll();
            m_reader.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        });
    });
}

void FakeServerPeer::Send(const std::vector<std::pair<int, std::string>>& lines) {
    for (const auto& [id, payload] : lines)
        // A test may hand over a line on purpose that the writer refuses; what arrives is what it checks.
        static_cast<void>(m_writer.QueueMessage(id, payload));
    m_writer.FlushLines();
    const std::string_view framed = m_writer.pendingBytes();
    m_peer->write(framed.data(), static_cast<qint64>(framed.size()));
    m_peer->flush();
    m_writer.Consume(framed.size());
}

void FakeServerPeer::SendRaw(std::string_view bytes) {
    m_peer->write(bytes.data(), static_cast<qint64>(bytes.size()));
    m_peer->flush();
}

void FakeServerPeer::HangUp() {
    // Qt still sends what is buffered before it closes the connection.
    m_peer->disconnectFromHost();
}

// The pointer is good only until the next line arrives, as received may then move its elements.
const ReceivedLine* FakeServerPeer::Find(int id) const {
    for (const ReceivedLine& line : received) {
        if (line.id == id)
            return &line;
    }
    return nullptr;
}

int FakeServerPeer::Count(int id) const {
    int count = 0;
    for (const ReceivedLine& line : received)
        count += line.id == id ? 1 : 0;
    return count;
}

void FakeServerPeer::HandleLine(std::string_view line) {
    received.push_back({static_cast<unsigned char>(line[0]) - 32, std::string(line.substr(1)), m_blocks});
}

std::string ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close, since a server that no longer listens reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return std::to_string(port);
}

SilentListener::SilentListener() {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still 0 here, so the system picks a free port and getsockname tells which.
    bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    listen(m_listener, 0);
    socklen_t size = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = std::to_string(ntohs(address.sin_port));
    // Never accepted: these fill the queue, so later handshakes go unanswered.
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, so connect returns at once even when the queue is already full.
        const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        m_fillers.push_back(filler);
    }
    // Gives the fillers' handshakes time to settle before a test connects.
    usleep(50'000);
}

SilentListener::~SilentListener() {
    for (int filler : m_fillers)
        close(filler);
    close(m_listener);
}
