/*
 * Tests connecting by host name from both sides: FramedConnection with a scripted resolver and a
 * clock the test moves, then ThreadedNameResolver with a lookup function the test holds back. On
 * the connection side, Connect asks the resolver, the test finishes lookups[0] or lets the clock
 * run, and PollConnect turns that into Connected or Failed. On the resolver side, HeldLookups
 * keeps the worker threads busy so that sharing, the thread limit and the queue can be observed
 * before Release lets them go.
 */
#include "FramingTestSupport.h"
#include "LoopbackPeer.h"
#include "protocol/FramedConnection.h"
#include "protocol/NameResolver.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/ScriptedResolver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Waits in real time, not on a connection's test clock. The condition is called again and again,
// so one that calls PollConnect also drives the connection forward. Giving up returns false and
// leaves the failure to the caller's assertion.
bool PollUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A connection whose clock the test moves, so a lookup's time limit passes without waiting.
struct NamedConnection {
    // The clock captures this and the connection points at the members, so the object must stay
    // where it was built. The client is declared last and therefore destroyed first, while the
    // receiver and the resolver still exist.
    NamedConnection() : client(&receiver) {
        client.resolver = &resolver;
        client.clock = [this] { return now; };
    }
    std::chrono::steady_clock::time_point now{};
    ScriptedResolver resolver;
    RecordingReceiver receiver;
    FramedConnection client;
};

TEST(NameLookup, AnAddressNeverAsksTheResolver) {
    LoopbackListener listener;
    NamedConnection connection;
    connection.client.Connect("127.0.0.1", listener.port());
    EXPECT_TRUE(connection.resolver.hosts.empty());
    EXPECT_FALSE(connection.client.resolving());
}

TEST(NameLookup, ANameThatNeverResolvesEndsAtItsLimitWithoutBlocking) {
    NamedConnection connection;
    connection.client.lookupTimeoutMs = 10'000;
    connection.client.Connect("never.invalid", "14922");
    // Fatal, because lookups[0] is used below and would not exist without this request.
    ASSERT_EQ(connection.resolver.hosts, (std::vector<std::string>{"never.invalid:14922"}));
    // The owner's login waits in the queue meanwhile.
    EXPECT_EQ(connection.client.QueueMessage(TO_GAME_CHAT_LINE, "hi"), SendResult::Queued);
    // The polls see the clock at 0 to 9 seconds and must all still be waiting. The last step
    // brings it to 10, and the poll after the loop fails, so the limit counts as passed once it is
    // exactly reached.
    for (int second = 0; second < 10; ++second) {
        EXPECT_EQ(connection.client.PollConnect(), FramedConnection::ConnectState::Connecting) << second;
        connection.client.SendPending();
        connection.client.ReceivePending();
        EXPECT_TRUE(connection.client.resolving());
        connection.now += 1s;
    }
    EXPECT_EQ(connection.client.PollConnect(), FramedConnection::ConnectState::Failed);
    EXPECT_TRUE(connection.client.connectFailed());
    EXPECT_TRUE(connection.client.closed());
    EXPECT_FALSE(connection.client.resolving());
    EXPECT_EQ(connection.client.connectFailure(), FramedConnection::ConnectFailure::LookupTimedOut);
    EXPECT_EQ(connection.client.lookupHost(), "never.invalid");
    // The lookup that comes back after all finds nobody waiting.
    connection.resolver.lookups[0]->Finish(LookupOutcome{NumericAddress("127.0.0.1", "1"), {}});
    // Failed is final: even a usable address does not revive the connection.
    EXPECT_EQ(connection.client.PollConnect(), FramedConnection::ConnectState::Failed);
}

TEST(NameLookup, ALateAnswerConnectsAndSendsWhatWasQueued) {
    LoopbackListener listener;
    NamedConnection connection;
    connection.client.Connect("late.example", listener.port());
    ASSERT_EQ(connection.client.QueueMessage(TO_GAME_CHAT_LINE, "hi"), SendResult::Queued);
    // The limit is not set in this test, so its default has to be longer than nine seconds.
    connection.now += 9s;
    // Sending during the lookup must neither lose the queued line nor close the connection.
    connection.client.SendPending();
    EXPECT_EQ(connection.client.PollConnect(), FramedConnection::ConnectState::Connecting);
    connection.resolver.lookups[0]->Finish(LookupOutcome{NumericAddress("127.0.0.1", listener.port()), {}});
    // The answer only starts the TCP connect, which may need several polls. The wait also ends on
    // Failed, hence the separate check for Connected.
    ASSERT_TRUE(PollUntil(
        [&] { return connection.client.PollConnect() != FramedConnection::ConnectState::Connecting; }));
    ASSERT_EQ(connection.client.PollConnect(), FramedConnection::ConnectState::Connected);
    // The system completes the handshake for a listening socket by itself, so the client can be
    // connected before Accept is called.
    LoopbackPeer peer(listener.Accept());
    ASSERT_TRUE(peer.valid());
    connection.client.SendPending();
    const std::string expected = FrameBlock(MakeMessageLine(TO_GAME_CHAT_LINE, "hi"));
    EXPECT_EQ(EscapeBytes(peer.Receive(expected.size())), EscapeBytes(expected));
}

TEST(NameLookup, AFailedLookupSaysWhy) {
    NamedConnection connection;
    connection.client.Connect("unknown.example", "14922");
    // No addresses and a text mean failure; the text must come back unchanged from lookupError.
    connection.resolver.lookups[0]->Finish(LookupOutcome{{}, "Name or service not known"});
    EXPECT_EQ(connection.client.PollConnect(), FramedConnection::ConnectState::Failed);
    EXPECT_TRUE(connection.client.closed());
    EXPECT_EQ(connection.client.connectFailure(), FramedConnection::ConnectFailure::LookupFailed);
    EXPECT_EQ(connection.client.lookupError(), "Name or service not known");
}

// A lookup function that holds every call until the test lets them go.
class HeldLookups {
public:
    // Runs on the resolver's worker threads, several at once. The host is noted before the wait,
    // so Calls counts lookups begun, not finished.
    LookupOutcome operator()(const std::string& host, const std::string&) {
        std::unique_lock lock(m_mutex);
        m_calls.push_back(host);
        // The test and the held calls wait on the same condition variable, so all are woken;
        // waking just one could pick a held call and leave the test asleep.
        m_changed.notify_all();
        // Waiting gives up the mutex, which lets further calls come in and be counted.
        m_changed.wait(lock, [this] { return m_released; });
        return LookupOutcome{NumericAddress("127.0.0.1", "1"), {}};
    }
    // Stays in force: lookups that begin later pass straight through.
    void Release() {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    bool WaitForCalls(std::size_t count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 5s, [&] { return m_calls.size() >= count; });
    }
    std::size_t Calls() {
        const std::lock_guard lock(m_mutex);
        return m_calls.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_calls;
    bool m_released = false;
};

TEST(ThreadedNameResolver, OneLookupPerTargetAndBoundedThreads) {
    // Shared because the resolver keeps a copy of the function, and an object with a mutex cannot
    // be copied.
    const auto held = std::make_shared<HeldLookups>();
    ThreadedNameResolver resolver(
        [held](const std::string& host, const std::string& service) { return (*held)(host, service); });
    // Held to the end, so a later lookup cannot get the same address and spoil the pointer
    // comparisons.
    const std::shared_ptr<NameLookup> first = resolver.Lookup("npc.example", "14900");
    const std::shared_ptr<NameLookup> again = resolver.Lookup("npc.example", "14900");
    EXPECT_EQ(first, again) << "a second request for the same target waits for the first lookup";
    const std::shared_ptr<NameLookup> otherPort = resolver.Lookup("npc.example", "14901");
    EXPECT_NE(otherPort, first) << "another port is another target";

    std::vector<std::shared_ptr<NameLookup>> others;
    for (int i = 0; i < 6; ++i)
        others.push_back(resolver.Lookup("host" + std::to_string(i) + ".example", "1"));
    // Threads reach the function in their own time, so the counts below are read only after this
    // many calls have begun.
    ASSERT_TRUE(held->WaitForCalls(ThreadedNameResolver::kMaxThreads));
    EXPECT_EQ(resolver.threadCount(), ThreadedNameResolver::kMaxThreads);
    EXPECT_EQ(held->Calls(), ThreadedNameResolver::kMaxThreads) << "the other targets wait for a thread";
    EXPECT_FALSE(first->finished());

    held->Release();
    ASSERT_TRUE(PollUntil([&] { return resolver.threadCount() == 0; }));
    // Three requests for two targets plus six hosts make 8 lookups; the repeated request added
    // none.
    EXPECT_EQ(held->Calls(), 8u);
    EXPECT_TRUE(first->finished());
    for (const auto& lookup : others)
        EXPECT_FALSE(lookup->outcome().addresses.empty());
    // Finished lookups are not kept: the next request asks again.
    EXPECT_NE(resolver.Lookup("npc.example", "14900"), first);
    // The request above started a new lookup; this waits until its thread has ended.
    ASSERT_TRUE(PollUntil([&] { return resolver.threadCount() == 0; }));
}

// Names that never resolve hold their threads; the targets queued behind them that every
// connection has given up on by then are not looked up at all.
TEST(ThreadedNameResolver, AQueuedTargetNobodyWaitsForIsDropped) {
    const auto held = std::make_shared<HeldLookups>();
    ThreadedNameResolver resolver(
        [held](const std::string& host, const std::string& service) { return (*held)(host, service); });
    std::vector<std::shared_ptr<NameLookup>> stuck;
    for (std::size_t i = 0; i < ThreadedNameResolver::kMaxThreads; ++i)
        stuck.push_back(resolver.Lookup("stuck" + std::to_string(i) + ".example", "1"));
    // All threads must be taken first, or a free one could start on the next target before it is
    // abandoned.
    ASSERT_TRUE(held->WaitForCalls(ThreadedNameResolver::kMaxThreads));
    // The returned shared pointer dies with this statement, and a weak one does not count as
    // waiting.
    const std::weak_ptr<NameLookup> abandoned = resolver.Lookup("abandoned.example", "1");
    const std::shared_ptr<NameLookup> wanted = resolver.Lookup("wanted.example", "1");
    held->Release();
    ASSERT_TRUE(PollUntil([&] { return resolver.threadCount() == 0; }));
    // The abandoned target would have made it kMaxThreads + 2.
    EXPECT_EQ(held->Calls(), ThreadedNameResolver::kMaxThreads + 1) << "only the wanted one was looked up";
    EXPECT_TRUE(abandoned.expired());
    EXPECT_FALSE(wanted->outcome().addresses.empty());
}

// Without a function of its own the resolver asks the system. Any address will do, since localhost
// may be IPv4 or IPv6.
TEST(ThreadedNameResolver, TheSystemResolverFindsLocalhost) {
    ThreadedNameResolver resolver;
    const std::shared_ptr<NameLookup> lookup = resolver.Lookup("localhost", "14922");
    ASSERT_TRUE(PollUntil([&] { return lookup->finished(); }));
    EXPECT_FALSE(lookup->outcome().addresses.empty()) << lookup->outcome().error;
}

} // namespace
