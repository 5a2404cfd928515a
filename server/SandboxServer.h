#pragma once

// The three servers on loopback around one world, driven by a single poll loop.

#include "AccountStore.h"
#include "BotCrowd.h"
#include "Database.h"
#include "FileTree.h"
#include "GameService.h"
#include "ListService.h"
#include "NpcService.h"
#include "NpcStore.h"
#include "OnlineRoster.h"
#include "SandboxOptions.h"
#include "ServerTextStore.h"
#include "World.h"

#include <csignal>
#include <memory>
#include <vector>

class SandboxServer final {
public:
    // Throws with a readable message when the world cannot be opened or a port is taken.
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
    };
    struct Connection {
        std::unique_ptr<PeerConnection> peer;
        Role role = Role::List;
    };

    void Accept(const Listener& listener);
    PeerHandler& HandlerOf(Role role);
    void SweepFinished();
    void DropStaffConnections();

    Database m_database;
    AccountStore m_accounts;
    ServerTextStore m_texts;
    NpcStore m_npcs;
    OnlineRoster m_roster;
    FileTree m_files;
    World m_world;
    ListService m_list;
    GameService m_game;
    NpcService m_npc;
    std::vector<Listener> m_listeners;
    std::vector<Connection> m_connections;
    std::unique_ptr<BotCrowd> m_bots;
};
