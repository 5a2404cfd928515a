/*
 * Runs a one-client TCP server on its own thread, with the benchmark's thread as the other side.
 * Send leaves bytes in m_outgoing and writes to the wake pipe, which gets Serve out of poll to
 * move them into its own buffer and on to the socket. What the client sends goes through a
 * BlockReader into LineLog, which fills m_received for Count and Arrival to search. m_mutex guards
 * the state both threads touch, while the socket and the send buffer belong to Serve alone.
 */
#include "GamePeer.h"

#include "protocol/BlockReader.h"
#include "protocol/BlockWriter.h"
#include "protocol/FromGameIds.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

std::string FramedLines(const std::vector<std::pair<int, std::string>>& lines) {
    BlockWriter writer(FROM_GAME_RAW_DATA);
    std::string stream;
    // Lines are flushed first so that those still being gathered are in the copied bytes, and
    // Consume drops what was copied so that the next call does not take it twice.
    const auto take = [&] {
        writer.FlushLines();
        stream += writer.pendingBytes();
        writer.Consume(writer.queuedSize());
    };
    for (const auto& [id, payload] : lines) {
        // The peer's own lines are short and plain; a refused one would show in the figures.
        static_cast<void>(writer.QueueMessage(id, payload));
        // The writer keeps a bounded queue, as a connection does; the stream is taken in parts.
        if (writer.queuedSize() > 0x10000)
            take();
    }
    take();
    return stream;
}

namespace {

class LineLog final : public BlockReaderSink {
public:
    explicit LineLog(std::vector<std::pair<int, GamePeer::Clock::time_point>>& received, std::mutex& mutex)
        : m_received(received), m_mutex(mutex) {}
    void HandleLine(std::string_view line) override {
        const std::lock_guard lock(m_mutex);
        // The identifier is the line's first byte less 32, so byte 37 gives 5. The cast keeps
        // bytes above 127 positive: 200 gives 168.
        m_received.emplace_back(static_cast<unsigned char>(line[0]) - 32, GamePeer::Clock::now());
    }
    void HandleRawBlock(std::string_view) override {}
    // The client's thread may be waiting for this block in its event loop.
    void BlockHandled() override {
        // The empty call does nothing itself; being queued, it gives a waiting processEvents an
        // event to return for.
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, [] {}, Qt::QueuedConnection);
    }
    void DecompressionError() override {}

private:
    std::vector<std::pair<int, GamePeer::Clock::time_point>>& m_received;
    std::mutex& m_mutex;
};

} // namespace

GamePeer::GamePeer() {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the system picks a free one, and getsockname below reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(m_listener, 1) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no loopback listener");
    m_port = ntohs(address.sin_port);
    // Started last, since Serve uses the listener and the pipe at once.
    m_thread = std::thread([this] { Serve(); });
}

GamePeer::~GamePeer() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    const char byte = 0;
    (void)!write(m_wake[1], &byte, 1);
    // The join comes before the closing because Serve polls these descriptors until it returns.
    m_thread.join();
    for (int descriptor : {m_listener, m_wake[0], m_wake[1]})
        close(descriptor);
}

void GamePeer::Send(std::string bytes) {
    {
        const std::lock_guard lock(m_mutex);
        m_outgoing += bytes;
        // An earlier finishing time no longer holds once more bytes are due.
        m_sentAll.reset();
    }
    // The pipe does not block: if it is full, the bytes already in it wake the thread just as
    // well.
    const char byte = 0;
    (void)!write(m_wake[1], &byte, 1);
}

int GamePeer::Count(int id) const {
    const std::lock_guard lock(m_mutex);
    int count = 0;
    for (const auto& [received, at] : m_received)
        count += received == id ? 1 : 0;
    return count;
}

std::optional<GamePeer::Clock::time_point> GamePeer::Arrival(int id, int n) const {
    const std::lock_guard lock(m_mutex);
    // Entries stand in order of arrival and n counts down on each match: with n = 2 the first
    // match is passed over and the second returned.
    for (const auto& [received, at] : m_received)
        if (received == id && --n == 0)
            return at;
    return std::nullopt;
}

std::optional<GamePeer::Clock::time_point> GamePeer::SentAll() const {
    const std::lock_guard lock(m_mutex);
    return m_sentAll;
}

void GamePeer::Serve() {
    pollfd waiting[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    int client = -1;
    while (client < 0) {
        if (poll(waiting, 2, -1) < 0 && errno != EINTR)
            return;
        if ((waiting[1].revents & POLLIN) != 0) {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
        }
        if ((waiting[0].revents & POLLIN) != 0)
            client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        char drained[64];
        while (read(m_wake[0], drained, sizeof drained) > 0) {
        }
    }
    const int noDelay = 1;
    // Small writes go out at once instead of waiting for earlier data to be acknowledged.
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    LineLog log(m_received, m_mutex);
    BlockReader reader(log);
    std::string sending;
    std::size_t sent = 0;
    std::string buffer(64 << 10, '\0');
    for (;;) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            // Appended behind any unsent rest, which keeps the order of the Send calls and lets
            // the sending run without the lock.
            sending.append(m_outgoing);
            m_outgoing.clear();
        }
        // POLLOUT is asked for only while bytes remain; an idle socket is nearly always writable,
        // and poll would return without pause.
        pollfd events[2] = {{client, static_cast<short>(POLLIN | (sent < sending.size() ? POLLOUT : 0)), 0},
                            {m_wake[0], POLLIN, 0}};
        if (poll(events, 2, -1) < 0 && errno != EINTR)
            break;
        // Emptied before the next pass looks at the shared state, so a byte written after that
        // look still ends the next poll.
        char drained[64];
        while (read(m_wake[0], drained, sizeof drained) > 0) {
        }
        if ((events[0].revents & POLLIN) != 0) {
            const ssize_t count = recv(client, buffer.data(), buffer.size(), 0);
            if (count == 0)
                break;
            // m_mutex must not be held here, because LineLog locks it for each line.
            if (count > 0)
                reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
        }
        if ((events[0].revents & POLLOUT) != 0 && sent < sending.size()) {
            // The socket may take only part: after 100,000 of 250,000 bytes, the next call starts
            // at offset 100,000. MSG_NOSIGNAL turns a closed connection into an error instead of a
            // signal that ends the process.
            const ssize_t count = send(client, sending.data() + sent, sending.size() - sent, MSG_NOSIGNAL);
            if (count > 0)
                sent += static_cast<std::size_t>(count);
            if (sent == sending.size()) {
                sending.clear();
                sent = 0;
                const std::lock_guard lock(m_mutex);
                // Send may have added bytes since the top of this pass; then the time is left for
                // the pass that sends those. It marks when the system took the last byte, not when
                // the client read it.
                if (m_outgoing.empty())
                    m_sentAll = Clock::now();
            }
        }
        // While input is still readable after a hang-up, the loop goes on, so the client's last
        // lines are recorded before recv returns 0.
        if ((events[0].revents & (POLLERR | POLLHUP)) != 0 && (events[0].revents & POLLIN) == 0)
            break;
    }
    close(client);
}
