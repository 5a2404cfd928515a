#pragma once

// The far end of a real loopback TCP connection, for the connection tests: a listener
// on 127.0.0.1 (or ::1) with a port of the system's choice, and the accepted socket.

#include <string>
#include <string_view>

class LoopbackListener final {
public:
    enum class Family { IPv4, IPv6 };
    explicit LoopbackListener(Family family = Family::IPv4);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    const std::string& port() const { return m_port; }
    // The accepted socket, or -1 when nobody connected in time.
    int Accept(int timeoutMs = 2000);

private:
    int m_socket = -1;
    std::string m_port;
};

class LoopbackPeer final {
public:
    explicit LoopbackPeer(int socket) : m_socket(socket) {}
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    bool valid() const { return m_socket >= 0; }
    void Send(std::string_view bytes);
    // Whatever arrives until count bytes are there or the time is up.
    std::string Receive(std::size_t count, int timeoutMs = 2000);
    // Closes with a reset instead of an orderly end, so the next send of the other side fails.
    void Reset();
    void Close();

private:
    int m_socket;
};

// A port on 127.0.0.1 that nobody listens on right now.
std::string UnusedPort();
