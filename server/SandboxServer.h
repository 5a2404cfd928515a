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
#include "PlayerRoster.h"
#include "SandboxOptions.h"
#include "ServerTextStore.h"
#include "World.h"

#include <csignal>
#include <memory>
#include <vector>

class TSandboxServer final {
public:
    // Throws with a readable message when the world cannot be opened or a port is taken.
    explicit TSandboxServer(const SandboxOptions& options);
    ~TSandboxServer();
    TSandboxServer(const TSandboxServer&) = delete;
    TSandboxServer& operator=(const TSandboxServer&) = delete;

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
        std::unique_ptr<TPeerConnection> peer;
        Role role = Role::List;
    };

    void Accept(const Listener& listener);
    TPeerHandler& HandlerOf(Role role);
    void SweepFinished();
    void DropStaffConnections();

    TDatabase m_database;
    TAccountStore m_accounts;
    TServerTextStore m_texts;
    TNpcStore m_npcs;
    TPlayerRoster m_roster;
    TFileTree m_files;
    TWorld m_world;
    TListService m_list;
    TGameService m_game;
    TNpcService m_npc;
    std::vector<Listener> m_listeners;
    std::vector<Connection> m_connections;
    std::unique_ptr<TBotCrowd> m_bots;
};
