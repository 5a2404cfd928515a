#pragma once

// One framed, compressed TCP connection, polled from its owner's timer. The framing
// itself lives in BlockWriter and BlockReader; this class only moves their bytes
// over a non-blocking socket.

#include "protocol/BlockReader.h"
#include "protocol/BlockWriter.h"
#include "protocol/NameResolver.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <vector>

class ConnectionReceiver;

// No delay for small messages, and keep-alive probes after a minute of silence, so a link
// that died without a word is noticed instead of waited on for ever.
void SetConnectionOptions(int socket);

// Always carries "Socket not established!".
class SocketError final : public std::runtime_error {
    using runtime_error::runtime_error;
};

class FramedConnection : private BlockReaderSink {
public:
    // receiver may be null for subclasses that override HandleLine.
    explicit FramedConnection(ConnectionReceiver* receiver);
    ~FramedConnection() override;
    FramedConnection(const FramedConnection&) = delete;
    FramedConnection& operator=(const FramedConnection&) = delete;

    // Set before Connect: routes the NPC server's own identifiers to HandleNpcMessage.
    bool npcServer = false;
    // What the time limit of a receiving poll is measured by; tests drive it by hand.
    std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
    // Set before Connect. Host names are looked up there; addresses are used as they are.
    NameResolver* resolver = &SystemNameResolver();
    // How long a name lookup may take before the connect gives up on it.
    int lookupTimeoutMs = 10'000;

    // Starts a non-blocking connect to every address the host has (IPv6 and IPv4), one after
    // the other, each bounded by timeoutMs. A host name is looked up first, in the background;
    // a lookup that fails or takes too long ends as a failed connect. Throws
    // SocketError("Socket not established!") on an empty host, a port that is not a number
    // from 1 to 65535, or when no address can even be tried.
    void Connect(const std::string& host, const std::string& port, int timeoutMs = 5000);
    enum class ConnectState { Connecting, Connected, Failed };
    // Never blocks; Connecting while the name is looked up; Failed on a failed lookup,
    // refusal or timeout, and closed() is then true.
    ConnectState PollConnect();
    // The connection never came up (owners show their "cannot connect" message).
    bool connectFailed() const { return m_connectFailed; }
    enum class ConnectFailure { None, Unreachable, LookupFailed, LookupTimedOut };
    // Why, for the log, once connectFailed().
    ConnectFailure connectFailure() const { return m_connectFailure; }
    // The host name is still being looked up.
    bool resolving() const { return m_lookup != nullptr; }
    // The name of the last lookup, and the resolver's words after a failed one.
    const std::string& lookupHost() const { return m_lookupHost; }
    const std::string& lookupError() const { return m_lookupError; }
    void CloseSocket();

    // The queueing calls say when bytes could not be framed (a block that stays above
    // 65,535 compressed bytes) or were refused; nothing else was lost. After the connection
    // has closed, nothing is queued.
    SendResult QueueMessage(int id, std::string_view payload);
    bool QueueBlock(std::string_view bytes);
    bool SendRawMessage(int id, std::string_view header, std::string_view data);

    // Both finish a pending connect first when it is ready; otherwise they do nothing while
    // connecting or without a socket.
    void SendPending();
    // Also a no-op when re-entered from one of this connection's own handlers.
    void ReceivePending();
    // The last ReceivePending stopped at its time limit, not because the socket was empty:
    // more may be waiting, and the owner should poll again at once.
    bool receiveCutShort() const { return m_receiveCutShort; }
    // The socket, for an owner that wants to hear when bytes arrive; -1 without one.
    int descriptor() const { return m_socket; }

    bool closed() const { return m_closed; }
    // A handler of this connection is running: owners must not destroy it now.
    bool isReceiving() const { return m_receiving; }
    // Framed bytes waiting for the socket.
    std::size_t sendQueueSize() const { return m_writer.queuedSize(); }

protected:
    // Base: the routing table (identifier 100 raw mode, NPC identifiers, game).
    void HandleLine(std::string_view line) override;
    void SetClosed() { m_closed = true; }

private:
    void HandleRawBlock(std::string_view rawMessage) override;
    void BlockHandled() override;
    void DecompressionError() override;
    void CheckOverflow();
    void FailConnect(ConnectFailure why = ConnectFailure::Unreachable);
    void TakeAddresses(const std::vector<ResolvedAddress>& addresses);
    ConnectState PollLookup();
    // Tries the addresses left until one connects at once or is under way.
    bool ConnectNextAddress();

    ConnectionReceiver* m_receiver;
    int m_socket = -1;
    bool m_closed = false;
    bool m_connecting = false;
    bool m_connectFailed = false;
    bool m_receiving = false;
    bool m_receiveCutShort = false;
    std::chrono::steady_clock::time_point m_connectDeadline;
    std::chrono::milliseconds m_addressTimeout{0};
    std::vector<ResolvedAddress> m_addresses;
    std::shared_ptr<NameLookup> m_lookup;
    std::string m_lookupHost;
    std::chrono::steady_clock::time_point m_lookupDeadline;
    std::string m_lookupError;
    ConnectFailure m_connectFailure = ConnectFailure::None;
    std::size_t m_nextAddress = 0;
    std::array<char, 1024> m_receiveScratch{};
    BlockWriter m_writer;
    BlockReader m_reader;
};
