/*
 * Runs one end of a TCP connection over the loopback interface with plain blocking sockets.
 * LoopbackListener binds, listens and reports its port as text; the descriptor from Accept belongs
 * to the caller, who can hand it to a LoopbackPeer to send, receive and close. Waiting for a
 * connection or for data is bounded by poll, so a silent other side cannot hang a test there.
 */
#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

LoopbackListener::LoopbackListener(Family family) {
    // Large enough for either address family. The zeroed port makes bind pick a free one, which
    // getsockname reads back.
    sockaddr_storage storage{};
    socklen_t size = 0;
    if (family == Family::IPv6) {
        auto& address = reinterpret_cast<sockaddr_in6&>(storage);
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_loopback;
        size = sizeof address;
    } else {
        auto& address = reinterpret_cast<sockaddr_in&>(storage);
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        size = sizeof address;
    }
    auto* address = reinterpret_cast<sockaddr*>(&storage);
    m_socket = socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0 || bind(m_socket, address, size) != 0 || listen(m_socket, 4) != 0 ||
        getsockname(m_socket, address, &size) != 0) {
        throw std::runtime_error("loopback listener failed");
    }
    const std::uint16_t port = family == Family::IPv6 ? reinterpret_cast<sockaddr_in6&>(storage).sin6_port
                                                      : reinterpret_cast<sockaddr_in&>(storage).sin_port;
    m_port = std::to_string(ntohs(port));
}

LoopbackListener::~LoopbackListener() {
    if (m_socket >= 0) {
        close(m_socket);
    }
}

int LoopbackListener::Accept(int timeoutMs) {
    pollfd entry{m_socket, POLLIN, 0};
    if (poll(&entry, 1, timeoutMs) <= 0) {
        return -1;
    }
    return accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
}

LoopbackPeer::~LoopbackPeer() {
    Close();
}

void LoopbackPeer::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // send may take part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed connection
        // into an error instead of a SIGPIPE that would end the test process.
        const ssize_t sent = send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            throw std::runtime_error("peer send failed");
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

std::string LoopbackPeer::Receive(std::size_t count, int timeoutMs) {
    std::string received;
    // One deadline covers the whole call: each poll waits just for the time left, so bytes
    // trickling in do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (received.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{m_socket, POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        // A read is not limited to what is missing, so the result can be longer than count.
        char buffer[4096];
        const ssize_t got = recv(m_socket, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        received.append(buffer, static_cast<std::size_t>(got));
    }
    return received;
}

void LoopbackPeer::Reset() {
    // Linger switched on with a time of 0 makes close drop unsent data and reset the connection.
    const linger abort{1, 0};
    setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    Close();
}

void LoopbackPeer::Close() {
    if (m_socket >= 0) {
        close(m_socket);
        // Makes a second Close, such as the destructor's, do nothing; the descriptor number may
        // belong to another socket by then.
        m_socket = -1;
    }
}

std::string UnusedPort() {
    // The listener is closed when the function returns, after its port was copied into the result,
    // which frees the port again.
    const LoopbackListener listener;
    return listener.port();
}
