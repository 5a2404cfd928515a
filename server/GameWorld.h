#pragma once

// One game server with its NPC server, around a world of its own: its world file, its
// served folder, its players and bots, its two listening ports.

#include "AccountStore.h"
#include "BotCrowd.h"
#include "Database.h"
#include "FileTree.h"
#include "GameService.h"
#include "NpcService.h"
#include "NpcStore.h"
#include "OnlineRoster.h"
#include "SandboxOptions.h"
#include "ServerTextStore.h"
#include "World.h"

#include <memory>
#include <string>

class GameWorld final {
public:
    // options: this world's own (its data folder and ports). Throws with a readable message
    // when the world cannot be opened or a port is taken.
    GameWorld(const SandboxOptions& options, const std::string& welcomeName, int botNames);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    World& world() { return m_world; }
    const World& world() const { return m_world; }
    GameService& game() { return m_game; }
    NpcService& npc() { return m_npc; }
    int gameSocket() const { return m_gameSocket; }
    int npcSocket() const { return m_npcSocket; }
    // Every staff client of this game server is told it was kicked and let go.
    void KickStaff();
    void Tick();

private:
    Database m_database;
    AccountStore m_accounts;
    ServerTextStore m_texts;
    NpcStore m_npcs;
    OnlineRoster m_roster;
    FileTree m_files;
    World m_world;
    GameService m_game;
    NpcService m_npc;
    int m_gameSocket = -1;
    int m_npcSocket = -1;
    std::unique_ptr<BotCrowd> m_bots;
};
