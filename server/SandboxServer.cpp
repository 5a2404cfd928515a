/*
 * Runs the list server and all game worlds in one thread. The constructor opens the worlds,
 * listeners and control pipe and prints the ports; Run then polls all sockets, lets connections
 * receive, obeys control lines, ticks the worlds, sends what was queued and finally removes
 * finished connections. Dropping a connection only marks it, and SweepFinished alone erases it, so
 * indexes into m_connections stay valid for the rest of a round. A world index equal to
 * m_worlds.size() stands for every world.
 */
#include "SandboxServer.h"

#include "LoopbackSocket.h"
#include "WorldSetup.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Enough for many clients and a load test; beyond it new connections are closed at once.
constexpr std::size_t kMaxConnections = 512;
// The longest wait for a socket, and so about the longest pause between two ticks of a quiet
// server. With traffic poll returns sooner and the worlds tick more often.
constexpr int kPollMilliseconds = 20;
// A control line longer than this is nobody's command.
constexpr std::size_t kMaxControlLine = 256;

// The welcome of the first world is the one the sandbox always had.
const char* const kWelcomeNames[] = {"the Quarv sandbox", "Quarv Classic", "Quarv Underground"};

}  // namespace

// The worlds come first because the list service is given pointers to them. Any failure throws, so
// the line with the ports appears only when everything is open.
SandboxServer::SandboxServer(const SandboxOptions& options) {
    for (int world = 1; world <= options.worlds; ++world)
        m_worlds.push_back(std::make_unique<GameWorld>(
            WorldOptions(options, world), kWelcomeNames[(world - 1) % std::size(kWelcomeNames)], world - 1));
    std::vector<World*> worlds;
    for (const auto& world : m_worlds)
        worlds.push_back(&world->world());
    // The pointers stay valid because each GameWorld sits behind its own unique_ptr. m_list is
    // declared after m_worlds and is therefore destroyed before them.
    m_list = std::make_unique<ListService>(std::move(worlds));

    std::string error;
    const int listSocket = ListenOnLoopback(options.listPort, error);
    if (listSocket < 0)
        throw std::runtime_error("cannot listen on 127.0.0.1, " + error);
    // This has to remain the first listener: the destructor closes only the front one.
    m_listeners.push_back({listSocket, Role::List, 0});
    for (std::size_t world = 0; world < m_worlds.size(); ++world) {
        m_listeners.push_back({m_worlds[world]->gameSocket(), Role::Game, world});
        m_listeners.push_back({m_worlds[world]->npcSocket(), Role::Npc, world});
    }
    // Opened before the ports are printed, so whoever waits for that line can use the pipe at
    // once.
    OpenControl(options.dataDir);

    // The port is asked of the socket, since with port 0 the system picks one. The first world's
    // keys have no number; the world at index 1 is printed as game2 and npc2.
    std::string line = "listening list=" + std::to_string(BoundPort(listSocket));
    for (std::size_t world = 0; world < m_worlds.size(); ++world) {
        const std::string number = world == 0 ? "" : std::to_string(world + 1);
        line += " game" + number + "=" + std::to_string(m_worlds[world]->world().gamePort) + " npc" + number +
                "=" + std::to_string(m_worlds[world]->world().npcPort);
    }
    std::printf("%s\n", line.c_str());
    // Output to a pipe or file is buffered in full, so a program waiting for this line would not
    // see it without the flush.
    std::fflush(stdout);
}

SandboxServer::~SandboxServer() {
    // Connections go first because each refers to a handler owned by m_list or by a world.
    m_connections.clear();
    ::close(m_listeners.front().socket);
    if (m_controlFd >= 0) {
        ::close(m_controlFd);
        ::unlink(m_controlPath.c_str());
    }
}

// A named pipe in the owner-only data folder: what is written to it, a line at a time,
// drops or kicks the staff of one world while the others go on.
void SandboxServer::OpenControl(const std::string& dataDir) {
    m_controlPath = dataDir + "/control";
    struct stat info {};
    // lstat does not follow a symbolic link, so a link counts as being in the way. A pipe left by
    // an earlier run is replaced; anything else is left untouched and stops the start.
    if (::lstat(m_controlPath.c_str(), &info) == 0) {
        if (!S_ISFIFO(info.st_mode))
            throw std::runtime_error(m_controlPath + " is in the way of the control pipe");
        ::unlink(m_controlPath.c_str());
    }
    if (::mkfifo(m_controlPath.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make " + m_controlPath + ": " + std::strerror(errno));
    // Read and write: the pipe never reads as ended between two writers.
    m_controlFd = ::open(m_controlPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    // Checks the opened descriptor and not the path, which could have been replaced since mkfifo:
    // it has to be a pipe owned by the user running the server.
    if (m_controlFd < 0 || ::fstat(m_controlFd, &info) != 0 || !S_ISFIFO(info.st_mode) ||
        info.st_uid != ::geteuid())
        throw std::runtime_error("cannot open " + m_controlPath);
}

void SandboxServer::ReadControl() {
    char buffer[512];
    // The pipe is non-blocking, so read fails once it is empty and the loop ends without waiting.
    for (ssize_t count; (count = ::read(m_controlFd, buffer, sizeof buffer)) > 0;)
        m_controlInput.append(buffer, static_cast<std::size_t>(count));
    // A read may end in the middle of a line. After "drop 1" with its line end and then "ki", the
    // first is obeyed and "ki" waits for the rest.
    for (std::size_t end; (end = m_controlInput.find('\n')) != std::string::npos;) {
        Obey(m_controlInput.substr(0, end));
        m_controlInput.erase(0, end + 1);
    }
    // Only the unfinished tail is left here, so the limit keeps input without a line end from
    // piling up.
    if (m_controlInput.size() > kMaxControlLine)
        m_controlInput.clear();
}

// "drop", "drop N", "kick", "kick N": N counts the worlds from 1, in the order of the list.
void SandboxServer::Obey(const std::string& command) {
    const std::size_t space = command.find(' ');
    const std::string verb = command.substr(0, space);
    // Stands for every world unless a number follows.
    std::size_t world = m_worlds.size();
    if (space != std::string::npos) {
        const std::string number = command.substr(space + 1);
        std::size_t parsed = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
        // The whole rest after the first blank has to be a number in range: with two worlds "drop
        // 2" gives index 1, while "drop 0", "drop 3" and "drop 2x" are refused. This comes before
        // the verb is looked at.
        if (error != std::errc() || end != number.data() + number.size() || parsed < 1 ||
            parsed > m_worlds.size()) {
            std::fprintf(stderr, "quarv-sandbox: no world %s\n", number.c_str());
            return;
        }
        world = parsed - 1;
    }
    if (verb == "drop") {
        DropStaffConnections(world);
    } else if (verb == "kick") {
        for (std::size_t k = 0; k < m_worlds.size(); ++k)
            if (world == m_worlds.size() || world == k)
                m_worlds[k]->KickStaff();
        std::fprintf(stderr, "quarv-sandbox: kicked the staff of %s\n",
                     world == m_worlds.size() ? "every world"
                                              : ("world " + std::to_string(world + 1)).c_str());
    } else {
        std::fprintf(stderr, "quarv-sandbox: unknown control command \"%s\"\n", verb.c_str());
    }
}

// Used both when a connection opens and when it closes, so PeerClosed reaches the handler the
// connection was created with.
PeerHandler& SandboxServer::HandlerOf(Role role, std::size_t world) {
    switch (role) {
    case Role::List:
        return *m_list;
    case Role::Game:
        return m_worlds[world]->game();
    case Role::Npc:
        return m_worlds[world]->npc();
    }
    return *m_list;
}

void SandboxServer::Accept(const Listener& listener) {
    // Takes all that are waiting, until AcceptPeer gives a negative value.
    for (int socket = AcceptPeer(listener.socket); socket >= 0; socket = AcceptPeer(listener.socket)) {
        if (m_connections.size() >= kMaxConnections) {
            ::close(socket);
            // Goes on accepting at the limit, so that surplus clients are closed and do not stay
            // in the queue.
            continue;
        }
        auto peer = std::make_unique<PeerConnection>(socket, HandlerOf(listener.role, listener.world));
        if (listener.role == Role::Game)
            m_worlds[listener.world]->game().PeerOpened(*peer);
        else if (listener.role == Role::Npc)
            m_worlds[listener.world]->npc().PeerOpened(*peer);
        m_connections.push_back({std::move(peer), listener.role, listener.world});
    }
}

// Works in two passes: handlers are told while the PeerConnection still exists, and only then are
// the finished ones erased and destroyed.
void SandboxServer::SweepFinished() {
    for (Connection& connection : m_connections) {
        if (connection.peer->finished())
            HandlerOf(connection.role, connection.world).PeerClosed(*connection.peer);
    }
    std::erase_if(m_connections, [](const Connection& connection) { return connection.peer->finished(); });
}

void SandboxServer::DropStaffConnections(std::size_t world) {
    int dropped = 0;
    for (Connection& connection : m_connections) {
        // List connections are spared, and those already finished are left out of the count.
        if (connection.role != Role::List && !connection.peer->finished() &&
            (world == m_worlds.size() || connection.world == world)) {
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
            // Cleared before the work, so a signal that arrives during the drop is kept for the
            // next round.
            dropRequested = 0;
            DropStaffConnections(m_worlds.size());
            SweepFinished();
        }
        waiting.clear();
        // The order is fixed: the control pipe at 0, then the listeners, then the connections. One
        // world has three listeners, so its first connection is at index 4. Each revents starts as
        // 0, so a poll interrupted by a signal leaves nothing to handle.
        waiting.push_back({m_controlFd, POLLIN, 0});
        for (const Listener& listener : m_listeners)
            waiting.push_back({listener.socket, POLLIN, 0});
        for (const Connection& connection : m_connections) {
            // Writing is asked for only with bytes queued; an idle socket is nearly always
            // writable and would make poll return at once, round after round.
            const short events = static_cast<short>(POLLIN | (connection.peer->wantsToSend() ? POLLOUT : 0));
            waiting.push_back({connection.peer->socket(), events, 0});
        }
        ::poll(waiting.data(), waiting.size(), kPollMilliseconds);

        const std::size_t first = 1;
        for (std::size_t i = 0; i < m_listeners.size(); ++i) {
            if (waiting[first + i].revents & POLLIN)
                Accept(m_listeners[i]);
        }
        // Connections accepted just now come after the polled ones and wait for the next round.
        const std::size_t polled = waiting.size() - first - m_listeners.size();
        // Entry i still belongs to connection i, because Accept only appends and nothing has been
        // erased since the poll.
        for (std::size_t i = 0; i < polled; ++i) {
            // Hang-ups and errors are reported without being asked for and go to Receive as well.
            if (waiting[first + m_listeners.size() + i].revents & (POLLIN | POLLHUP | POLLERR))
                m_connections[i].peer->Receive();
        }
        if (waiting[0].revents & POLLIN)
            ReadControl();
        for (const auto& world : m_worlds)
            world->Tick();
        // Tries every connection, whatever poll said, so answers queued in this round need not
        // wait for the next.
        for (Connection& connection : m_connections)
            connection.peer->Send();
        SweepFinished();
    }
}
