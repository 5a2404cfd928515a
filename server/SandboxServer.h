#pragma once

// The list server and one or more game servers (each with its NPC server and a world of
// its own) on loopback, driven by a single poll loop.

#include "GameWorld.h"
#include "ListService.h"
#include "SandboxOptions.h"

#include <csignal>
#include <memory>
#include <string>
#include <vector>

class SandboxServer final {
public:
    // Throws with a readable message when a world cannot be opened or a port is taken.
    explicit SandboxServer(const SandboxOptions& options);
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Serves until stopRequested is set. Each time dropRequested is set, the loop clears
    // it and drops every game and NPC connection without a word, as a network would.
    void Run(const volatile std::sig_atomic_t& stopRequested, volatile std::sig_atomic_t& dropRequested);

private:
    enum class Role { List, Game, Npc };
    struct Listener {
        int socket = -1;
        Role role = Role::List;
        // Index into m_worlds; unused for the list server.
        std::size_t world = 0;
    };
    struct Connection {
        std::unique_ptr<PeerConnection> peer;
        Role role = Role::List;
        std::size_t world = 0;
    };

    void Accept(const Listener& listener);
    PeerHandler& HandlerOf(Role role, std::size_t world);
    void SweepFinished();
    // world: an index into m_worlds, or all of them when it is m_worlds.size().
    void DropStaffConnections(std::size_t world);
    void OpenControl(const std::string& dataDir);
    void ReadControl();
    void Obey(const std::string& command);

    std::vector<std::unique_ptr<GameWorld>> m_worlds;
    std::unique_ptr<ListService> m_list;
    std::vector<Listener> m_listeners;
    std::vector<Connection> m_connections;
    std::string m_controlPath;
    int m_controlFd = -1;
    std::string m_controlInput;
};
