/*
 * Builds one world and keeps it running: the stores over its database, the two listening sockets,
 * the NPC server's roster entry and the bots. The members are built in the order of their
 * declaration, so the database exists before the stores that use it, and the services come after
 * the world they refer to. Tick then drives the game service and the bots.
 */
#include "GameWorld.h"

#include "LoopbackSocket.h"
#include "WorldSetup.h"

#include <stdexcept>
#include <unistd.h>

namespace {

int Listen(int port) {
    std::string error;
    const int socket = ListenOnLoopback(port, error);
    if (socket < 0)
        throw std::runtime_error("cannot listen on 127.0.0.1, " + error);
    return socket;
}

} // namespace

GameWorld::GameWorld(const SandboxOptions& options, const std::string& welcomeName, int botNames)
    : m_database(PrepareDataFolder(options)), m_accounts(m_database), m_texts(m_database), m_npcs(m_database),
      m_files(PrepareServedFolder(options)), m_world{m_accounts, m_texts, m_npcs, m_roster,
                                                     m_files,    0,       0,      welcomeName},
      m_game(m_world), m_npc(m_world) {
    PrepareWorld(m_database, options);
    m_gameSocket = Listen(options.gamePort);
    try {
        m_npcSocket = Listen(options.npcPort);
    } catch (...) {
        ::close(m_gameSocket);
        // The destructor does not run for an object whose constructor throws, so the first socket
        // has to be closed by hand.
        throw;
    }
    // Read back from the sockets, because with port 0 in the options the system picks a free one.
    m_world.gamePort = BoundPort(m_gameSocket);
    m_world.npcPort = BoundPort(m_npcSocket);

    OnlinePlayer npcServer;
    npcServer.kind = PlayerKind::NpcServer;
    npcServer.account = "(npcserver)";
    npcServer.nickname = "NPC-Server (Server)";
    npcServer.level = "";
    m_roster.Add(std::move(npcServer));

    m_bots = std::make_unique<BotCrowd>(m_world, m_game, options.bots,
                                        std::chrono::milliseconds(options.botIntervalMilliseconds), botNames);
    // Set only now, since both callbacks go through m_bots, which is null until the line above has
    // run.
    m_game.onMessageToBot = [this](int botId, int senderId) { m_bots->MessageFrom(botId, senderId); };
    m_game.onBotDisconnected = [this](int botId) { m_bots->Disconnected(botId); };
}

GameWorld::~GameWorld() {
    ::close(m_gameSocket);
    ::close(m_npcSocket);
}

void GameWorld::KickStaff() {
    for (const int playerId : m_game.StaffPlayerIds())
        m_game.DisconnectPlayer(playerId, "You have been kicked from " + m_world.welcomeName + ".");
}

void GameWorld::Tick() {
    m_game.Tick();
    m_bots->Tick(BotCrowd::Clock::now());
}
