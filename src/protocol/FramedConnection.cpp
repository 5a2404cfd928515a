#include "protocol/FramedConnection.h"

#include "protocol/ConnectionReceiver.h"
#include "protocol/LineRouting.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* kSocketNotEstablished = "Socket not established!";
constexpr std::size_t kMaxSendPiece = 256;
constexpr auto kMaxReceiveTimePerPoll = std::chrono::milliseconds(20);

int PortNumber(const std::string& text) {
    int port = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, port);
    if (text.empty() || error != std::errc() || stop != end || port < 1 || port > 65535) {
        throw SocketError(kSocketNotEstablished);
    }
    return port;
}

// Clears the flag when the handler that set it returns, by whatever way.
class ReceivingGuard final {
public:
    explicit ReceivingGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ReceivingGuard() { m_flag = false; }
    ReceivingGuard(const ReceivingGuard&) = delete;
    ReceivingGuard& operator=(const ReceivingGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

FramedConnection::FramedConnection(ConnectionReceiver* receiver) : m_receiver(receiver), m_reader(*this) {}

FramedConnection::~FramedConnection() {
    CloseSocket();
}

void FramedConnection::Connect(const std::string& host, const std::string& port, int timeoutMs) {
    const int portNumber = PortNumber(port);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        throw SocketError(kSocketNotEstablished);
    }
    sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);
    address.sin_port = htons(static_cast<std::uint16_t>(portNumber));

    CloseSocket();
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        m_socket = -1;
        throw SocketError(kSocketNotEstablished);
    }
    const int on = 1;
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Non-blocking from the start: an unreachable host must not freeze the client.
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        m_connecting = false;
        return;
    }
    if (errno != EINPROGRESS) {
        CloseSocket();
        throw SocketError(kSocketNotEstablished);
    }
    m_connecting = true;
    m_connectDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

FramedConnection::ConnectState FramedConnection::PollConnect() {
    if (m_connectFailed) {
        return ConnectState::Failed;
    }
    if (!m_connecting) {
        return m_socket >= 0 ? ConnectState::Connected : ConnectState::Failed;
    }
    pollfd entry{m_socket, POLLOUT, 0};
    if (poll(&entry, 1, 0) > 0) {
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            FailConnect();
            return ConnectState::Failed;
        }
        m_connecting = false;
        return ConnectState::Connected;
    }
    if (std::chrono::steady_clock::now() >= m_connectDeadline) {
        FailConnect();
        return ConnectState::Failed;
    }
    return ConnectState::Connecting;
}

void FramedConnection::FailConnect() {
    CloseSocket();
    m_connecting = false;
    m_connectFailed = true;
    SetClosed();
}

void FramedConnection::CloseSocket() {
    if (m_socket >= 0) {
        close(m_socket);
        m_socket = -1;
    }
}

SendResult FramedConnection::QueueMessage(int id, std::string_view payload) {
    if (m_closed) {
        return SendResult::NotConnected;
    }
    const SendResult result = m_writer.QueueMessage(id, payload);
    CheckOverflow();
    // A queue that overflowed ended the connection, and this message with it.
    return m_closed ? SendResult::NotConnected : result;
}

bool FramedConnection::QueueBlock(std::string_view bytes) {
    const bool framed = m_writer.QueueBlock(bytes);
    CheckOverflow();
    return framed;
}

bool FramedConnection::SendRawMessage(int id, std::string_view header, std::string_view data) {
    const bool framed = m_writer.QueueRawMessage(id, header, data);
    CheckOverflow();
    SendPending();
    return framed;
}

void FramedConnection::CheckOverflow() {
    if (m_writer.overflowed()) {
        SetClosed();
    }
}

void FramedConnection::SendPending() {
    if (m_socket < 0 || (m_connecting && PollConnect() != ConnectState::Connected)) {
        return;
    }
    m_writer.FlushLines();
    CheckOverflow();
    while (m_socket >= 0 && m_writer.queuedSize() > 0) {
        const std::string_view front = m_writer.pendingBytes().substr(0, kMaxSendPiece);
        // No SIGPIPE: a peer that has gone shows up as a failed send or a closed read.
        const ssize_t sent = send(m_socket, front.data(), front.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            return;
        }
        if (sent == 0) {
            SetClosed();
            return;
        }
        m_writer.Consume(static_cast<std::size_t>(sent));
    }
}

void FramedConnection::ReceivePending() {
    // A handler's modal box keeps the timers running; the poll that comes back here must
    // not walk the block that the handler is still in the middle of.
    if (m_receiving || m_socket < 0 || (m_connecting && PollConnect() != ConnectState::Connected)) {
        return;
    }
    const ReceivingGuard guard(m_receiving);
    // A peer that sends faster than we handle must not keep the user interface in here,
    // so what is left after a short while waits for the next poll. Bounded by time, not
    // bytes: a byte budget holds a fast link to that budget per poll.
    const auto deadline = clock() + kMaxReceiveTimePerPoll;
    while (m_socket >= 0 && clock() < deadline) {
        const ssize_t count = recv(m_socket, m_receiveScratch.data(), m_receiveScratch.size(), 0);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                SetClosed();
            }
            return;
        }
        if (count == 0) {
            SetClosed();
            return;
        }
        const std::string_view bytes(m_receiveScratch.data(), static_cast<std::size_t>(count));
        if (m_reader.Feed(bytes) == BlockReader::FeedResult::DecompressionFailed) {
            return;
        }
    }
}

void FramedConnection::HandleLine(std::string_view line) {
    RouteLine(line, npcServer, m_reader, m_receiver);
}

void FramedConnection::HandleRawBlock(std::string_view rawMessage) {
    if (m_receiver != nullptr) {
        m_receiver->HandleRawData(rawMessage);
    }
}

void FramedConnection::BlockHandled() {
    if (m_receiver != nullptr) {
        m_receiver->BlockHandled();
    }
}

void FramedConnection::DecompressionError() {
    if (m_receiver != nullptr) {
        m_receiver->DecompressionError();
    }
}
