#pragma once

// A game server for the benchmarks that drive the real windows: one client on a free
// loopback port, served from a thread of its own, so that the process's event loop is
// the client's alone. It sends what it is given, as fast as the client takes it, and
// notes when each of the client's lines arrives, waking the process's event loop for it.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Message lines framed as a server writes them: blocks of lines, each compressed.
std::string FramedLines(const std::vector<std::pair<int, std::string>>& lines);

class GamePeer final {
public:
    using Clock = std::chrono::steady_clock;

    GamePeer();
    ~GamePeer();
    GamePeer(const GamePeer&) = delete;
    GamePeer& operator=(const GamePeer&) = delete;

    std::string port() const { return std::to_string(m_port); }
    // Bytes to send once the client is there, after all given before.
    void Send(std::string bytes);
    // The number of lines with this identifier the client has sent so far.
    int Count(int id) const;
    // When the client's n-th line (from 1) with this identifier arrived, if it has.
    std::optional<Clock::time_point> Arrival(int id, int n = 1) const;
    // When the peer had sent the last byte given to it, if it has.
    std::optional<Clock::time_point> SentAll() const;

private:
    void Serve();

    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    mutable std::mutex m_mutex;
    std::string m_outgoing;
    bool m_stopping = false;
    std::optional<Clock::time_point> m_sentAll;
    std::vector<std::pair<int, Clock::time_point>> m_received;
    std::thread m_thread;
};
