/*
 * Drives a non-blocking TCP socket through connecting, sending and receiving, with the owner's
 * repeated polls supplying all progress. Connect either starts on a numeric address or begins a
 * background lookup, and PollConnect then carries the attempt through the address list until one
 * answers or none is left. Outgoing messages gather in the writer until SendPending packs them and
 * offers them to the socket. Incoming bytes go from ReceivePending into the reader, which calls
 * back into this object, and from there to the receiver. The socket descriptor, the connecting
 * flag and the closed flag are shared by these paths and decide what each call may still do.
 */
#include "protocol/FramedConnection.h"

#include "protocol/ConnectionReceiver.h"
#include "protocol/LineRouting.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* kSocketNotEstablished = "Socket not established!";
constexpr std::size_t kMaxSendPiece = 256;
constexpr auto kMaxReceiveTimePerPoll = std::chrono::milliseconds(20);

// The whole text must be digits of a number from 1 to 65535: "80x" stops before the end and
// "70000" fits an int but fails the range test, so both throw. "0080" passes as 80, and Connect
// turns the number back into text, so the lookup sees "80".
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

// With these values a silent peer is probed after 60 seconds and given up after three unanswered
// probes 60 seconds apart, about 240 seconds after the last traffic.
void SetConnectionOptions(int socket) {
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    const int idleSeconds = 60;
    const int intervalSeconds = 60;
    const int probes = 3;
    setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
    setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &intervalSeconds, sizeof intervalSeconds);
    setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

FramedConnection::FramedConnection(ConnectionReceiver* receiver) : m_receiver(receiver), m_reader(*this) {}

FramedConnection::~FramedConnection() {
    CloseSocket();
}

void FramedConnection::Connect(const std::string& host, const std::string& port, int timeoutMs) {
    const std::string service = std::to_string(PortNumber(port));
    // "[::1]" as written in an address with a port.
    const std::string name = host.size() > 2 && host.front() == '[' && host.back() == ']'
                                 ? host.substr(1, host.size() - 2)
                                 : host;
    if (name.empty()) {
        throw SocketError(kSocketNotEstablished);
    }
    m_addressTimeout = std::chrono::milliseconds(timeoutMs);
    m_connectFailure = ConnectFailure::None;
    m_lookupHost.clear();
    m_lookupError.clear();
    const std::vector<ResolvedAddress> numeric = NumericAddress(name, service);
    if (numeric.empty()) {
        // The interface thread polls this connection: the lookup must not happen here.
        m_lookup = resolver->Lookup(name, service);
        m_lookupHost = name;
        m_lookupDeadline = clock() + std::chrono::milliseconds(lookupTimeoutMs);
        m_connecting = true;
        return;
    }
    // An address written as numbers needs no lookup, so the first attempt starts inside this call
    // and a total failure is thrown here. After a lookup, the same failure can only be reported
    // through PollConnect.
    TakeAddresses(numeric);
    if (!ConnectNextAddress()) {
        throw SocketError(kSocketNotEstablished);
    }
}

void FramedConnection::TakeAddresses(const std::vector<ResolvedAddress>& addresses) {
    m_addresses = addresses;
    m_nextAddress = 0;
}

FramedConnection::ConnectState FramedConnection::PollLookup() {
    if (!m_lookup->finished()) {
        if (clock() < m_lookupDeadline) {
            return ConnectState::Connecting;
        }
        m_lookup.reset();
        FailConnect(ConnectFailure::LookupTimedOut);
        return ConnectState::Failed;
    }
    const LookupOutcome outcome = m_lookup->outcome();
    // The outcome was taken just before, so the lookup can go. While it is set, PollConnect keeps
    // coming here instead of polling the socket.
    m_lookup.reset();
    TakeAddresses(outcome.addresses);
    if (outcome.addresses.empty()) {
        m_lookupError = outcome.error;
        FailConnect(ConnectFailure::LookupFailed);
        return ConnectState::Failed;
    }
    if (!ConnectNextAddress()) {
        FailConnect();
        return ConnectState::Failed;
    }
    return m_connecting ? ConnectState::Connecting : ConnectState::Connected;
}

bool FramedConnection::ConnectNextAddress() {
    while (m_nextAddress < m_addresses.size()) {
        // The index moves on before the attempt, so an address that fails now or times out later
        // is not tried again by the next call.
        const std::size_t index = m_nextAddress++;
        const auto* address = reinterpret_cast<const sockaddr*>(&m_addresses[index].address);
        CloseSocket();
        m_socket = socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_socket < 0) {
            m_socket = -1;
            continue;
        }
        SetConnectionOptions(m_socket);
        // Non-blocking from the start: an unreachable host must not freeze the client.
        if (connect(m_socket, address, m_addresses[index].length) == 0) {
            m_connecting = false;
            return true;
        }
        if (errno == EINPROGRESS) {
            m_connecting = true;
            // Each address gets the full timeout afresh: three silent addresses at 5000 ms take
            // about 15 seconds before the connect fails.
            m_connectDeadline = std::chrono::steady_clock::now() + m_addressTimeout;
            return true;
        }
    }
    CloseSocket();
    return false;
}

FramedConnection::ConnectState FramedConnection::PollConnect() {
    if (m_connectFailed) {
        return ConnectState::Failed;
    }
    if (!m_connecting) {
        return m_socket >= 0 ? ConnectState::Connected : ConnectState::Failed;
    }
    if (m_lookup) {
        return PollLookup();
    }
    pollfd entry{m_socket, POLLOUT, 0};
    // A zero timeout makes this a mere look. The socket reports ready both when the connect
    // succeeded and when it was refused, so SO_ERROR has to tell the two apart.
    if (poll(&entry, 1, 0) > 0) {
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            if (ConnectNextAddress())
                return ConnectState::Connecting;
            FailConnect();
            return ConnectState::Failed;
        }
        m_connecting = false;
        return ConnectState::Connected;
    }
    // Past the deadline, the next address replaces the silent one; before it, the short circuit
    // leaves the current attempt running. The new attempt may connect at once, which is why the
    // flag is read again below.
    if (std::chrono::steady_clock::now() >= m_connectDeadline && !ConnectNextAddress()) {
        FailConnect();
        return ConnectState::Failed;
    }
    return m_connecting ? ConnectState::Connecting : ConnectState::Connected;
}

// Marks the connection closed as well as failed, so QueueMessage refuses from here on and
// PollConnect keeps answering Failed.
void FramedConnection::FailConnect(ConnectFailure why) {
    CloseSocket();
    m_connectFailure = why;
    m_connecting = false;
    m_connectFailed = true;
    SetClosed();
}

// Resetting the descriptor to -1 makes repeated calls harmless and ends the send and receive
// loops, which test it on each pass.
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

// Tries the socket straight away instead of waiting for the owner's next SendPending. The result
// only says whether the message could be framed; while still connecting, the framed bytes stay
// queued.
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
    if ((m_connecting && PollConnect() != ConnectState::Connected) || m_socket < 0) {
        return;
    }
    // Lines still short of a full buffer are packed only now, so small messages queued between two
    // calls can share one block.
    m_writer.FlushLines();
    CheckOverflow();
    while (m_socket >= 0 && m_writer.queuedSize() > 0) {
        const std::string_view front = m_writer.pendingBytes().substr(0, kMaxSendPiece);
        // No SIGPIPE: a peer that has gone shows up as a failed send or a closed read.
        const ssize_t sent = send(m_socket, front.data(), front.size(), MSG_NOSIGNAL);
        // Nothing was consumed, so the same bytes are offered again on the next call.
        if (sent < 0) {
            return;
        }
        if (sent == 0) {
            SetClosed();
            return;
        }
        // Only what the socket took is removed. If it accepts 100 of 256 bytes, the next piece
        // starts at the 101st.
        m_writer.Consume(static_cast<std::size_t>(sent));
    }
}

void FramedConnection::ReceivePending() {
    // Cleared first, so that the early returns below do not leave an old true standing and make
    // the owner poll again at once.
    m_receiveCutShort = false;
    // A handler's modal box keeps the timers running; the poll that comes back here must
    // not walk the block that the handler is still in the middle of.
    if (m_receiving || (m_connecting && PollConnect() != ConnectState::Connected) || m_socket < 0) {
        return;
    }
    const ReceivingGuard guard(m_receiving);
    // A peer that sends faster than we handle must not keep the user interface in here,
    // so what is left after a short while waits for the next poll. Bounded by time, not
    // bytes: a byte budget holds a fast link to that budget per poll.
    const auto deadline = clock() + kMaxReceiveTimePerPoll;
    // The time is checked between reads, so a slow handler can overrun the 20 ms by the work of
    // one read of up to 1024 bytes. The descriptor is tested too, because a handler may close the
    // socket during Feed.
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
        // Zero bytes means the peer has ended its side of the stream, unlike an empty socket,
        // which gives EAGAIN above.
        if (count == 0) {
            SetClosed();
            return;
        }
        const std::string_view bytes(m_receiveScratch.data(), static_cast<std::size_t>(count));
        if (m_reader.Feed(bytes) == BlockReader::FeedResult::DecompressionFailed) {
            return;
        }
    }
    // The loop also ends when a handler closed the socket, and then nothing is left to poll for.
    m_receiveCutShort = m_socket >= 0;
}

void FramedConnection::HandleLine(std::string_view line) {
    RouteLine(line, npcServer, m_reader, m_receiver);
}

// The receiver may be null, so this and the two callbacks below drop the event in that case.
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
