#include "SandboxServer.h"

#include "LoopbackSocket.h"
#include "WorldSetup.h"

#include <algorithm>
#include <cstdio>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Enough for many clients and a load test; beyond it new connections are closed at once.
constexpr std::size_t kMaxConnections = 512;
constexpr int kPollMilliseconds = 20;

int Listen(int port) {
    std::string error;
    const int socket = ListenOnLoopback(port, error);
    if (socket < 0)
        throw std::runtime_error("cannot listen on 127.0.0.1, " + error);
    return socket;
}

}  // namespace

SandboxServer::SandboxServer(const SandboxOptions& options)
    : m_database(PrepareDataFolder(options)),
      m_accounts(m_database),
      m_texts(m_database),
      m_npcs(m_database),
      m_files(PrepareServedFolder(options)),
      m_world{m_accounts, m_texts, m_npcs, m_roster, m_files, 0, 0},
      m_list(m_world),
      m_game(m_world),
      m_npc(m_world) {
    PrepareWorld(m_database, options);
    m_listeners = {{Listen(options.listPort), Role::List},
                   {Listen(options.gamePort), Role::Game},
                   {Listen(options.npcPort), Role::Npc}};
    m_world.gamePort = BoundPort(m_listeners[1].socket);
    m_world.npcPort = BoundPort(m_listeners[2].socket);

    OnlinePlayer npcServer;
    npcServer.kind = PlayerKind::NpcServer;
    npcServer.account = "(npcserver)";
    npcServer.nickname = "NPC-Server (Server)";
    npcServer.level = "";
    m_roster.Add(std::move(npcServer));

    m_bots = std::make_unique<BotCrowd>(m_world, m_game, options.bots,
                                         std::chrono::milliseconds(options.botIntervalMilliseconds));
    m_game.onMessageToBot = [this](int botId, int senderId) { m_bots->MessageFrom(botId, senderId); };
    m_game.onBotDisconnected = [this](int botId) { m_bots->Disconnected(botId); };

    std::printf("listening list=%d game=%d npc=%d\n", BoundPort(m_listeners[0].socket), m_world.gamePort,
                m_world.npcPort);
    std::fflush(stdout);
}

SandboxServer::~SandboxServer() {
    m_connections.clear();
    for (const Listener& listener : m_listeners)
        ::close(listener.socket);
}

PeerHandler& SandboxServer::HandlerOf(Role role) {
    switch (role) {
    case Role::List: return m_list;
    case Role::Game: return m_game;
    case Role::Npc: return m_npc;
    }
    return m_list;
}

void SandboxServer::Accept(const Listener& listener) {
    for (int socket = AcceptPeer(listener.socket); socket >= 0; socket = AcceptPeer(listener.socket)) {
        if (m_connections.size() >= kMaxConnections) {
            ::close(socket);
            continue;
        }
        auto peer = std::make_unique<PeerConnection>(socket, HandlerOf(listener.role));
        if (listener.role == Role::Game)
            m_game.PeerOpened(*peer);
        else if (listener.role == Role::Npc)
            m_npc.PeerOpened(*peer);
        m_connections.push_back({std::move(peer), listener.role});
    }
}

void SandboxServer::SweepFinished() {
    for (Connection& connection : m_connections) {
        if (connection.peer->finished())
            HandlerOf(connection.role).PeerClosed(*connection.peer);
    }
    std::erase_if(m_connections, [](const Connection& connection) { return connection.peer->finished(); });
}

void SandboxServer::DropStaffConnections() {
    int dropped = 0;
    for (Connection& connection : m_connections) {
        if (connection.role != Role::List && !connection.peer->finished()) {
            connection.peer->Drop();
            ++dropped;
        }
    }
    std::fprintf(stderr, "quarv-sandbox: dropped %d staff connections\n", dropped);
}

void SandboxServer::Run(const volatile std::sig_atomic_t& stopRequested, volatile std::sig_atomic_t& dropRequested) {
    std::vector<pollfd> waiting;
    while (!stopRequested) {
        if (dropRequested) {
            dropRequested = 0;
            DropStaffConnections();
            SweepFinished();
        }
        waiting.clear();
        for (const Listener& listener : m_listeners)
            waiting.push_back({listener.socket, POLLIN, 0});
        for (const Connection& connection : m_connections) {
            const short events = static_cast<short>(POLLIN | (connection.peer->wantsToSend() ? POLLOUT : 0));
            waiting.push_back({connection.peer->socket(), events, 0});
        }
        ::poll(waiting.data(), waiting.size(), kPollMilliseconds);

        for (std::size_t i = 0; i < m_listeners.size(); ++i) {
            if (waiting[i].revents & POLLIN)
                Accept(m_listeners[i]);
        }
        // Connections accepted just now come after the polled ones and wait for the next round.
        const std::size_t polled = waiting.size() - m_listeners.size();
        for (std::size_t i = 0; i < polled; ++i) {
            if (waiting[m_listeners.size() + i].revents & (POLLIN | POLLHUP | POLLERR))
                m_connections[i].peer->Receive();
        }
        m_game.Tick();
        m_bots->Tick(BotCrowd::Clock::now());
        for (Connection& connection : m_connections)
            connection.peer->Send();
        SweepFinished();
    }
}
