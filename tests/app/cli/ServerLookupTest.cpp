/*
 * Runs ServerLookup against a fake list server on the loopback address and checks the one result
 * it reports, a found server or a reason for failing. The fixture's lookUp starts the look-up,
 * waits until the login has arrived, then sends the prepared answer or hangs up, and waits for
 * either signal. Record and ServerList build the payloads of those answers. Both ends run on the
 * Qt event loop of the test, so the waits are what lets them make progress.
 */
#include "app/cli/ServerLookup.h"

#include "core/ClientSettings.h"
#include "protocol/FromListIds.h"
#include "protocol/ToListIds.h"
#include "protocol/WireCodec.h"
#include "support/FakeServerPeer.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// An upper bound in milliseconds for one wait. A wait ends as soon as its condition holds, so only
// a failing test takes this long.
constexpr int kWaitMs = 20000;

// Puts the number of fields ahead of the fields themselves, so a record cut to 7 fields also
// announces 7 and is well formed, just short.
std::string Record(const std::vector<std::string>& fields) {
    std::string record = EncodeNum1(static_cast<std::int64_t>(fields.size()));
    for (const std::string& field : fields)
        record += EncodeStr1(field);
    return record;
}

// Puts the number of records ahead of the records. FROM_LIST_ADD_SERVER carries a bare Record
// without this count.
std::string ServerList(const std::vector<std::vector<std::string>>& records) {
    std::string payload = EncodeNum1(static_cast<std::int64_t>(records.size()));
    for (const auto& fields : records)
        payload += Record(fields);
    return payload;
}

// The first field holds a type mark before the caption, so this server is looked up as "Alpha".
// The last two fields are the host and the port.
const std::vector<std::string> kAlpha = {"P Alpha", "English", "", "", "QSERV023", "5", "10.0.0.5", "14900"};
const std::vector<std::string> kBeta = {"Beta", "English", "", "", "QSERV023", "12", "10.0.0.6", "14901"};

// A look-up fills one of the two: server when it was found, reason when it failed.
struct Outcome {
    std::optional<FoundServer> server;
    QString reason;
};

class ServerLookupTest : public ::testing::Test {
protected:
    ServerLookupTest() {
        m_settings.ListServerHost = "127.0.0.1";
        m_settings.ListServerPort = m_listServer.port();
        m_settings.AccountName = "boss";
        m_settings.Password = "pw";
    }

    // Starts a look-up for caption; once the login is in, the list server says what answer holds.
    Outcome lookUp(const std::string& caption, const std::vector<std::pair<int, std::string>>& answer,
                   bool hangUp = false) {
        ServerLookup lookup(m_settings, caption);
        Outcome outcome;
        bool done = false;
        QObject::connect(&lookup, &ServerLookup::found, [&](const FoundServer& server) {
            outcome.server = server;
            done = true;
        });
        QObject::connect(&lookup, &ServerLookup::failed, [&](const QString& reason) {
            outcome.reason = reason;
            done = true;
        });
        lookup.start();
        // The answer must not go out before the login is in, because the list server speaks only
        // to a client that has logged in.
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_listServer.Find(TO_LIST_LOGIN) != nullptr; }, kWaitMs));
        if (!answer.empty())
            m_listServer.Send(answer);
        if (hangUp)
            m_listServer.HangUp();
        EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, kWaitMs));
        return outcome;
    }

    ClientSettings m_settings;
    FakeServerPeer m_listServer;
};

TEST_F(ServerLookupTest, TheServerIsFoundByItsCaptionAfterTheClientsLogin) {
    // The wanted server comes second, so taking the first record of the list would fail here.
    const Outcome outcome = lookUp("Alpha", {{FROM_LIST_SERVER_LIST, ServerList({kBeta, kAlpha})}});
    ASSERT_TRUE(outcome.server) << outcome.reason.toStdString();
    EXPECT_EQ(outcome.server->name, "Alpha");
    EXPECT_EQ(outcome.server->host, "10.0.0.5");
    EXPECT_EQ(outcome.server->port, "14900");
    ASSERT_NE(m_listServer.Find(TO_LIST_SET_CLIENT_KIND), nullptr);
    EXPECT_EQ(m_listServer.Find(TO_LIST_SET_CLIENT_KIND)->payload, "zc");
    EXPECT_EQ(m_listServer.Find(TO_LIST_LOGIN)->payload, EncodeStr1("boss") + EncodeStr1("pw"));
}

TEST_F(ServerLookupTest, EachWayToNotFindTheServerSaysWhy) {
    struct Case {
        const char* name;
        std::string caption;
        std::vector<std::pair<int, std::string>> answer;
        bool hangUp;
        QString reason;
    };
    // The record without an address is the first 7 of Alpha's 8 fields: the host is still there
    // but the port is gone, and that is enough to refuse it. The row that hangs up has an empty
    // answer, so the connection closes after the login with no list sent.
    const std::vector<Case> cases = {
        {"the login refused", "Alpha", {{FROM_LIST_ERROR, "Account name or password is wrong."}}, false,
         "Account name or password is wrong."},
        {"a list without it", "Gamma", {{FROM_LIST_SERVER_LIST, ServerList({kAlpha, kBeta})}}, false,
         "The server \"Gamma\" is not in the server list."},
        {"the type mark is no part of the caption", "P Alpha", {{FROM_LIST_SERVER_LIST, ServerList({kAlpha})}},
         false, "The server \"P Alpha\" is not in the server list."},
        {"a record without an address", "Alpha",
         {{FROM_LIST_SERVER_LIST, ServerList({{kAlpha.begin(), kAlpha.begin() + 7}})}}, false, "no address"},
        {"closed before any list", "Alpha", {}, true, "The server \"Alpha\" is not in the server list."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows share one fake server. Without this, the login of the row before could pass for
        // the login of this one, and the answer would go out too early.
        m_listServer.received.clear();
        const Outcome outcome = lookUp(row.caption, row.answer, row.hangUp);
        EXPECT_FALSE(outcome.server);
        EXPECT_TRUE(outcome.reason.contains(row.reason)) << outcome.reason.toStdString();
    }
}

TEST_F(ServerLookupTest, AServerAddedBeforeAnyListIsFound) {
    // No list is sent at all: a single added server with the right caption must end the look-up.
    const Outcome outcome = lookUp("Beta", {{FROM_LIST_ADD_SERVER, Record(kBeta)}});
    ASSERT_TRUE(outcome.server) << outcome.reason.toStdString();
    EXPECT_EQ(outcome.server->port, "14901");
}

TEST(ServerLookup, AListServerOutOfReachCannotBeConnected) {
    ClientSettings settings;
    settings.ListServerHost = "127.0.0.1";
    settings.ListServerPort = ClosedPort();
    ServerLookup lookup(settings, "Alpha");
    QSignalSpy failed(&lookup, &ServerLookup::failed);
    lookup.start();
    // The spy's wait counts only signals that come while it waits, so the failure has to arrive
    // through the event loop and not from within start().
    ASSERT_TRUE(failed.wait(kWaitMs));
    EXPECT_EQ(failed.first().first().toString(), "The connection could not be established!");
}

} // namespace
