/*
 * Runs a FramedConnection against a real peer on the loopback interface. Connect starts the
 * connection and PollConnect has to be called until it is settled; after that QueueMessage
 * collects lines, SendPending writes them out, and ReceivePending reads what has arrived and
 * passes it to the receiver. Calls return without waiting, so the tests repeat them in PollUntil
 * until the result shows. Besides the exchange of blocks they cover failing connects, closed and
 * reset peers, handlers that poll during a walk, and the limits on one poll and on the send queue.
 */
#include "protocol/FramedConnection.h"

#include "FramingTestSupport.h"
#include "LoopbackPeer.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/RowPrinting.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using RowPrinting::PrintTo;

using namespace std::chrono_literals;

// Polls until done or two seconds have passed; the tests never wait on a fixed sleep.
bool PollUntil(const std::function<bool()>& done) {
    // The condition is tested before the clock, so something already true returns at once. Most
    // callers do their polling inside the condition, so it may run many times and has to bear
    // that.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A connected client with its peer. The kernel completes the connect for a listening socket, so
// the client can reach Connected before Accept is called. The receiver is declared before the
// client that points to it and is therefore destroyed after it. The constructor uses EXPECT
// because ASSERT cannot return from a constructor.
struct Connection {
    explicit Connection(bool npcServer = false) : client(&receiver) {
        client.npcServer = npcServer;
        client.Connect("127.0.0.1", listener.port());
        EXPECT_TRUE(
            PollUntil([this] { return client.PollConnect() != FramedConnection::ConnectState::Connecting; }));
        EXPECT_EQ(client.PollConnect(), FramedConnection::ConnectState::Connected);
        peer = std::make_unique<LoopbackPeer>(listener.Accept());
        EXPECT_TRUE(peer->valid());
    }

    // Receives until the receiver has count events.
    bool ReceiveEvents(std::size_t count) {
        // "block" and "error" count as events too, and one poll may bring more than were asked
        // for.
        return PollUntil([this, count] {
            client.ReceivePending();
            return receiver.events.size() >= count;
        });
    }

    LoopbackListener listener;
    RecordingReceiver receiver;
    FramedConnection client;
    std::unique_ptr<LoopbackPeer> peer;
};

TEST(FramedConnection, ExchangesBlocksBothWays) {
    Connection connection;
    EXPECT_EQ(connection.client.QueueMessage(TO_GAME_GET_RIGHTS, "account"), SendResult::Queued);
    EXPECT_EQ(connection.client.QueueMessage(TO_GAME_CHAT_LINE, "hi"), SendResult::Queued);
    EXPECT_EQ(connection.client.sendQueueSize(), 0u) << "queueing writes nothing";
    connection.client.SendPending();
    // The numbers 83 and 79 are written out on purpose of the check: they pin the values of the
    // two identifiers queued above, as "game 62" does below for FROM_GAME_RIGHTS.
    const std::string expected = FrameBlock(MakeMessageLine(83, "account") + MakeMessageLine(79, "hi"));
    EXPECT_EQ(EscapeBytes(connection.peer->Receive(expected.size())), EscapeBytes(expected));

    connection.peer->Send(FrameBlock(MakeMessageLine(FROM_GAME_RIGHTS, "r") + MakeMessageLine(74, "log")));
    ASSERT_TRUE(connection.ReceiveEvents(3));
    EXPECT_EQ(connection.receiver.events, (std::vector<std::string>{"game 62 r", "game 74 log", "block"}));
    EXPECT_FALSE(connection.client.closed());
}

class IPv6Host : public testing::TestWithParam<const char*> {};

TEST_P(IPv6Host, ConnectsOverTheIPv6Loopback) {
    // Connects by hand, since Connection is tied to 127.0.0.1.
    LoopbackListener listener(LoopbackListener::Family::IPv6);
    RecordingReceiver receiver;
    FramedConnection client(&receiver);
    client.Connect(GetParam(), listener.port());
    ASSERT_TRUE(PollUntil([&] { return client.PollConnect() != FramedConnection::ConnectState::Connecting; }));
    ASSERT_EQ(client.PollConnect(), FramedConnection::ConnectState::Connected);
    LoopbackPeer peer(listener.Accept());
    ASSERT_TRUE(peer.valid());
    EXPECT_EQ(client.QueueMessage(TO_GAME_CHAT_LINE, "hi"), SendResult::Queued);
    client.SendPending();
    const std::string expected = FrameBlock(MakeMessageLine(TO_GAME_CHAT_LINE, "hi"));
    EXPECT_EQ(EscapeBytes(peer.Receive(expected.size())), EscapeBytes(expected));
}

// Addresses hold characters that test names do not allow, so the index picks a name. A third
// address would need a further name, as they have to be unique.
INSTANTIATE_TEST_SUITE_P(Table, IPv6Host, testing::Values("::1", "[::1]"), [](const auto& info) {
    return info.index == 0 ? std::string("Bare") : std::string("Bracketed");
});

TEST(FramedConnection, EverySocketProbesASilentLinkAfterAMinute) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(socket, 0);
    SetConnectionOptions(socket);
    // If getsockopt fails the value stays 0, which matches none of the expected numbers, so a
    // failed query shows up as a failed test.
    const auto option = [socket](int level, int name) {
        int value = 0;
        socklen_t size = sizeof value;
        getsockopt(socket, level, name, &value, &size);
        return value;
    };
    EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPIDLE), 60);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPINTVL), 60);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_NODELAY), 1);
    close(socket);
}

TEST(FramedConnection, LargeBlockArrivesThroughManyReadsAndSends) {
    Connection connection;
    const std::string payload = Incompressible(20000, 1);
    EXPECT_EQ(connection.client.QueueMessage(74, payload), SendResult::Queued);
    // One SendPending may write just a part of the block, as much as the socket takes, so it is
    // repeated until the queue is empty.
    ASSERT_TRUE(PollUntil([&] {
        connection.client.SendPending();
        return connection.client.sendQueueSize() == 0;
    }));
    const std::string expected = FrameBlock(MakeMessageLine(74, payload));
    EXPECT_EQ(connection.peer->Receive(expected.size()) == expected, true);

    connection.peer->Send(FrameBlock(MakeMessageLine(74, payload)) +
                          FrameBlock(MakeMessageLine(74, "second")));
    ASSERT_TRUE(connection.ReceiveEvents(4));
    EXPECT_EQ(connection.receiver.events[0], "game 74 " + payload);
    EXPECT_EQ(connection.receiver.events[2], "game 74 second");
}

TEST(FramedConnection, FloodingPeerCannotHoldOnePollForever) {
    Connection connection;
    const std::string block = FrameBlock(MakeMessageLine(74, Incompressible(40000, 7)));
    constexpr std::size_t kBlocks = 100;
    // About 4 MB are sent, more than the socket is likely to buffer, so sending needs a thread of
    // its own while this one reads. The receiver is touched by this thread alone.
    std::thread sender([&] {
        for (std::size_t i = 0; i < kBlocks; ++i)
            connection.peer->Send(block);
    });
    const auto blocksHandled = [&] {
        return static_cast<std::size_t>(
            std::count(connection.receiver.events.begin(), connection.receiver.events.end(), "block"));
    };
    ASSERT_TRUE(PollUntil([&] {
        connection.client.ReceivePending();
        return blocksHandled() > 0;
    }));
    // A poll stops after 20 ms of its clock; here each look at the clock is a millisecond
    // later, so a poll reads about 20 pieces of 1,024 bytes, half of one of these blocks.
    auto now = std::chrono::steady_clock::time_point{};
    // Installed once data is flowing, so that the poll measured below is cut off by its time limit
    // and not by an empty socket.
    connection.client.clock = [&now] { return now += 1ms; };
    const std::size_t before = blocksHandled();
    connection.client.ReceivePending();
    EXPECT_LE(blocksHandled() - before, 1u);
    // Stopping early must not lose anything: the following polls pick up in the middle of a block
    // and reach all 100. EXPECT lets a failure still get to the join.
    EXPECT_TRUE(PollUntil([&] {
        connection.client.ReceivePending();
        return blocksHandled() == kBlocks;
    }));
    sender.join();
}

TEST(FramedConnection, RawMessageGoesOutAnnouncedAndInOneBlock) {
    Connection connection;
    // No SendPending follows, so SendRawMessage has to write the bytes out itself.
    ASSERT_TRUE(
        connection.client.SendRawMessage(TO_GAME_UPLOAD_FILE, EncodeStr1("a.txt"), std::string("x\0y", 3)));
    const std::string raw = std::string(1, static_cast<char>(TO_GAME_UPLOAD_FILE + 32)) +
                            EncodeStr1("a.txt") + std::string("x\0y", 3);
    // One identifier byte, six for the Str1 of "a.txt" and three of data make the announced 10. No
    // lines were waiting, so the announcement is alone in its block.
    const std::string expected =
        FrameBlock(MakeMessageLine(TO_GAME_RAW_DATA, EncodeNum3(10))) + FrameBlock(raw);
    EXPECT_EQ(EscapeBytes(connection.peer->Receive(expected.size())), EscapeBytes(expected));
}

TEST(FramedConnection, ReadThatWouldBlockChangesNothing) {
    Connection connection;
    EXPECT_EQ(connection.client.QueueMessage(74, "waiting"), SendResult::Queued);
    // Nothing has been sent by the peer, so both reads would block. That must not be taken for a
    // closed connection, nor disturb the line still waiting to go out.
    connection.client.ReceivePending();
    connection.client.ReceivePending();
    EXPECT_FALSE(connection.client.closed());
    EXPECT_TRUE(connection.receiver.events.empty());
    connection.client.SendPending();
    EXPECT_EQ(connection.peer->Receive(1).empty(), false) << "the queued line was kept";
}

TEST(FramedConnection, PeerCloseSetsClosed) {
    Connection connection;
    connection.peer->Send(FrameBlock(MakeMessageLine(74, "last words")));
    connection.peer->Close();
    // Data and close may be seen in the same poll; the block has to be handed over before the
    // connection counts as closed.
    ASSERT_TRUE(PollUntil([&] {
        connection.client.ReceivePending();
        return connection.client.closed();
    }));
    EXPECT_EQ(connection.receiver.events, (std::vector<std::string>{"game 74 last words", "block"}));
    EXPECT_FALSE(connection.client.connectFailed());
}

TEST(FramedConnection, SendingToAResetPeerNeverKillsTheProcess) {
    Connection connection;
    connection.peer->Reset();
    ASSERT_TRUE(PollUntil([&] {
        // Refused once the reset is seen; only the process staying up counts here.
        static_cast<void>(connection.client.QueueMessage(74, "into the void"));
        // Writing to a socket that the peer has reset raises SIGPIPE by default, which would end
        // the whole test program.
        connection.client.SendPending();
        connection.client.ReceivePending();
        return connection.client.closed();
    }));
}

TEST(FramedConnection, DecompressionErrorKeepsTheConnectionOpen) {
    Connection connection;
    // A complete block of five bytes that is no zlib stream. The failure concerns the content, so
    // the socket stays in use and the next block is read normally.
    connection.peer->Send(LengthPrefix(5, "junk!"));
    ASSERT_TRUE(connection.ReceiveEvents(1));
    EXPECT_EQ(connection.receiver.events, (std::vector<std::string>{"error"}));
    connection.peer->Send(FrameBlock(MakeMessageLine(74, "fine again")));
    ASSERT_TRUE(connection.ReceiveEvents(3));
    EXPECT_EQ(connection.receiver.events[1], "game 74 fine again");
    EXPECT_FALSE(connection.client.closed());
}

// A modal box inside a handler keeps the timers polling: the poll must not walk this
// connection's block a second time, nor hand out the next block before the handler ends.
TEST(FramedConnection, HandlerThatPollsItsOwnConnectionIsNotReentered) {
    Connection connection;
    bool inHandler = false;
    std::vector<bool> receivingSeen;
    connection.receiver.onGameMessage = [&](int id) {
        ASSERT_FALSE(inHandler) << "handler re-entered";
        inHandler = true;
        receivingSeen.push_back(connection.client.isReceiving());
        // Only the first line takes this branch. The pause gives the loopback time to deliver "b",
        // so the nested polls have something they could wrongly read; if they did, "b" would come
        // before "a" and the check above would fail.
        if (id == 13) {
            // The next block is waiting in the socket while the "modal box" polls.
            connection.peer->Send(FrameBlock(MakeMessageLine(74, "b")));
            std::this_thread::sleep_for(50ms);
            connection.client.ReceivePending();
            connection.client.ReceivePending();
        }
        inHandler = false;
    };
    connection.peer->Send(FrameBlock(MakeMessageLine(13, "modal") + MakeMessageLine(74, "a")));
    ASSERT_TRUE(connection.ReceiveEvents(5));
    EXPECT_EQ(connection.receiver.events,
              (std::vector<std::string>{"game 13 modal", "game 74 a", "block", "game 74 b", "block"}));
    EXPECT_EQ(receivingSeen, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(connection.client.isReceiving());
}

// The other connection inflates its own block in the middle of this one's walk; this
// connection's remaining lines must come out intact.
TEST(FramedConnection, HandlerThatMakesAnotherConnectionReceiveKeepsBothBlocksIntact) {
    Connection first;
    Connection second(true);
    // At 3,009 bytes this is longer than the 2,015 of the first connection's block. If both
    // inflated into one shared buffer, the lines the first still has to walk would be overwritten.
    const std::string otherContent =
        MakeMessageLine(158, std::string(3000, 'n')) + MakeMessageLine(74, "other");
    second.peer->Send(FrameBlock(otherContent));
    bool otherDone = false;
    first.receiver.onGameMessage = [&](int id) {
        if (id == 13) {
            // Runs a full poll loop inside the first connection's handler. It can work only
            // because the guard against re-entry belongs to one connection and not to all.
            otherDone = second.ReceiveEvents(3);
        }
    };
    const std::string tail = Incompressible(2000, 4);
    first.peer->Send(
        FrameBlock(MakeMessageLine(13, "switch") + MakeMessageLine(74, tail) + MakeMessageLine(74, "end")));
    ASSERT_TRUE(first.ReceiveEvents(4));
    EXPECT_TRUE(otherDone);
    EXPECT_EQ(first.receiver.events,
              (std::vector<std::string>{"game 13 switch", "game 74 " + tail, "game 74 end", "block"}));
    EXPECT_EQ(second.receiver.events,
              (std::vector<std::string>{"npc 158 " + std::string(3000, 'n'), "game 74 other", "block"}));
}

TEST(FramedConnection, RefusedConnectReportsFailed) {
    RecordingReceiver receiver;
    FramedConnection client(&receiver);
    // A refusal may show up at once as an exception or later through PollConnect, and both are
    // accepted.
    try {
        client.Connect("127.0.0.1", UnusedPort());
    } catch (const SocketError& error) {
        EXPECT_STREQ(error.what(), "Socket not established!");
        return;
    }
    ASSERT_TRUE(PollUntil([&] { return client.PollConnect() != FramedConnection::ConnectState::Connecting; }));
    EXPECT_EQ(client.PollConnect(), FramedConnection::ConnectState::Failed);
    EXPECT_TRUE(client.connectFailed());
    EXPECT_TRUE(client.closed());
    // Polls on a failed connection have to be harmless, since timers may still call them; the
    // receiver hears nothing.
    client.SendPending();
    client.ReceivePending();
    EXPECT_TRUE(receiver.events.empty());
}

TEST(FramedConnection, UnansweredConnectEndsAtItsTimeout) {
    FramedConnection client(nullptr);
    const auto start = std::chrono::steady_clock::now();
    try {
        // A TEST-NET address: either unreachable at once or never answering.
        client.Connect("192.0.2.1", "9", 100);
    } catch (const SocketError&) {
        return;
    }
    // The limit of 100 is noticed by PollConnect, so a connect that is never polled would not run
    // into it. Where the address is unreachable at once, the test has already returned.
    ASSERT_TRUE(PollUntil([&] { return client.PollConnect() != FramedConnection::ConnectState::Connecting; }));
    EXPECT_EQ(client.PollConnect(), FramedConnection::ConnectState::Failed);
    EXPECT_TRUE(client.closed());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
}

class BadPort : public testing::TestWithParam<const char*> {};

TEST_P(BadPort, RaisesSocketNotEstablished) {
    FramedConnection client(nullptr);
    try {
        client.Connect("127.0.0.1", GetParam());
        FAIL() << "connected with port text '" << GetParam() << "'";
    } catch (const SocketError& error) {
        EXPECT_STREQ(error.what(), "Socket not established!");
    }
    // Unlike a refused connect, a bad port leaves the connection as it was before Connect, not
    // closed.
    EXPECT_FALSE(client.closed());
}

// Besides text that is no number, the cases cover the ends of the range: 0, 65536 as one above the
// largest port, and a value too large for 32 bits. "12x" and " 80" need a strict reading, since a
// lenient parser would take them as 12 and 80.
INSTANTIATE_TEST_SUITE_P(Table, BadPort,
                         testing::Values("", "abc", "12x", " 80", "0", "65536", "-1", "99999999999"));

TEST(FramedConnection, EmptyHostRaisesSocketNotEstablished) {
    FramedConnection client(nullptr);
    // The port is valid, so the empty host alone has to cause the error.
    EXPECT_THROW(client.Connect("", "14922"), SocketError);
}

TEST(FramedConnection, WithoutASocketPollsDoNothing) {
    RecordingReceiver receiver;
    FramedConnection client(&receiver);
    // Messages can be queued before Connect; without a socket the polls neither fail nor mark the
    // connection as closed.
    EXPECT_EQ(client.QueueMessage(74, "kept"), SendResult::Queued);
    client.SendPending();
    client.ReceivePending();
    EXPECT_FALSE(client.closed());
    EXPECT_TRUE(receiver.events.empty());
}

TEST(FramedConnection, SendQueueOverflowClosesTheConnection) {
    FramedConnection client(nullptr);
    // Nothing is ever written without a socket, so the queue just grows and passes 262,144 bytes
    // at about the ninth block. The bound of 20 ends the loop if the connection never closes.
    for (unsigned seed = 0; !client.closed() && seed < 20; ++seed) {
        client.QueueBlock(Incompressible(30000, seed));
    }
    EXPECT_TRUE(client.closed());
    EXPECT_EQ(client.sendQueueSize(), 0u);
}

} // namespace
