/*
 * Runs whole sessions of the client, from the list server through the login to a command's end,
 * and checks status, output, files and journal. The first group shares a sandbox server for the
 * suite; the second plays list server and game server itself, to bring about refusals, lost
 * connections and broken downloads. Those fake servers answer from the tick function that
 * CliProcess calls while it waits, which looks at the messages received so far. Status 1 stands
 * for a command that failed after the login, 2 for unusable local input and 3 for a connection or
 * login that failed.
 */
#include "CliProcess.h"
#include "protocol/BlockWriter.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromListIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToListIds.h"
#include "protocol/WireCodec.h"
#include "support/FakeServerPeer.h"
#include "support/SandboxProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const QString kServer = QStringLiteral("Quarv Sandbox");

QString WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// A file that cannot be opened reads as "(missing)", which tells it apart from an empty one.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Only empty lines, such as the piece after the last line feed, are dropped. A line that is not
// JSON becomes an empty object, so it still shows in the counts the callers check.
std::vector<QJsonObject> JsonLines(const QByteArray& out) {
    std::vector<QJsonObject> objects;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty())
            objects.push_back(QJsonDocument::fromJson(line).object());
    return objects;
}

// The commands against the sandbox: the same server the client is tried with.
class CliSandboxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SandboxSettings settings;
        settings.bots = 3;
        s_sandbox = std::make_unique<SandboxProcess>(settings);
    }
    static void TearDownTestSuite() { s_sandbox.reset(); }

    // The password file goes into the home of the process passed in, so a second client, such as a
    // watcher, has its own folder and journal. All clients log in with the same staff account; the
    // nickname is what tells them apart.
    QStringList onSandbox(CliProcess& cli, const QStringList& command, const QString& nickname = "Keeper") {
        const QString passwordFile =
            WriteFile(cli.home() + "/pw", QByteArray::fromStdString(s_sandbox->staffPassword()) + '\n');
        return QStringList{"--list-server", QStringLiteral("127.0.0.1:%1").arg(s_sandbox->listPort()),
                           "--account",     QString::fromStdString(s_sandbox->staffAccount()),
                           "--password-file", passwordFile,
                           "--nickname",    nickname,
                           "--server",      kServer} +
               command;
    }
    // All runs of one test share m_cli's home, so the journal gathers their rows, which the
    // journal checks below count on.
    CliResult run(const QStringList& command, const QString& nickname = "Keeper") {
        return m_cli.Run(onSandbox(m_cli, command, nickname));
    }

    static std::unique_ptr<SandboxProcess> s_sandbox;
    CliProcess m_cli;
};

std::unique_ptr<SandboxProcess> CliSandboxTest::s_sandbox;

TEST_F(CliSandboxTest, ThePlayersComeAsJsonCsvAndColumns) {
    const CliResult json = run({"players", "--json"});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonArray players = QJsonDocument::fromJson(json.out).array();
    // The bots come and go; the NPC server's pseudo player and the client itself stay.
    ASSERT_GE(players.size(), 2) << json.out.toStdString();
    bool keeper = false;
    for (const QJsonValue& value : players) {
        const QJsonObject player = value.toObject();
        EXPECT_EQ(player.keys(), (QStringList{"account", "id", "level", "nickname", "status"}));
        EXPECT_GT(player["id"].toInt(), 0);
        keeper = keeper || player["nickname"].toString() == "Keeper";
    }
    EXPECT_TRUE(keeper) << json.out.toStdString();

    const CliResult csv = run({"players", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
    EXPECT_TRUE(csv.out.startsWith("id,account,nickname,level,status\r\n"));
    // At least three line feeds: the header and the two players who are always there.
    EXPECT_GE(csv.out.count('\n'), 3);

    const CliResult columns = run({"players", "--wait", "2"});
    ASSERT_EQ(columns.status, 0) << columns.err.toStdString();
    EXPECT_TRUE(columns.out.startsWith("ID  Account")) << columns.out.toStdString();
    EXPECT_TRUE(columns.err.isEmpty()) << columns.err.toStdString();
}

TEST_F(CliSandboxTest, AToallAndAPrivateMessageReachAWatchThatEndsCleanly) {
    CliProcess watcher;
    watcher.Start(onSandbox(watcher, {"watch", "--json"}, "Watcher"));
    // The first arrival shows that the watcher is logged in and listening. A toall sent before
    // that would not reach it, and the test would fail by chance.
    ASSERT_TRUE(watcher.WaitForOutput("\"event\":\"arrival\""));

    // The blanks at the edges are dropped before sending: the watcher and the journal are both
    // expected to hold "Evening, all".
    const CliResult toall = run({"toall", "  Evening, all  "}, "Crier");
    EXPECT_EQ(toall.status, 0) << toall.err.toStdString();
    const CliResult pm = run({"pm", "Watcher", "psst, \"you\""}, "Crier");
    EXPECT_EQ(pm.status, 0) << pm.err.toStdString();
    // The message was sent after the toall, so once it shows, both should be in the output. What
    // this wait has read is kept, and Finish returns it with the rest.
    ASSERT_TRUE(watcher.WaitForOutput("\"event\":\"pm\""));

    // A watch ends in good order on SIGTERM: a child that simply died of the signal would give -1
    // here, not 0.
    const CliResult ended = watcher.Finish(SIGTERM);
    EXPECT_EQ(ended.status, 0) << ended.err.toStdString();
    bool sawToall = false;
    bool sawPm = false;
    for (const QJsonObject& event : JsonLines(ended.out)) {
        sawToall = sawToall || (event["event"] == "toall" && event["nickname"] == "Crier" &&
                                event["text"] == "Evening, all");
        sawPm = sawPm || (event["event"] == "pm" && event["nickname"] == "Crier" && event["text"] == "psst, \"you\"");
    }
    EXPECT_TRUE(sawToall) << ended.out.toStdString();
    EXPECT_TRUE(sawPm) << ended.out.toStdString();

    // Both went into the journal of the sender's program folder; the message's text stays
    // in the history alone.
    const CliResult journal = m_cli.Run({"journal", "--json"});
    ASSERT_EQ(journal.status, 0) << journal.err.toStdString();
    const std::vector<QJsonObject> rows = JsonLines(journal.out);
    ASSERT_EQ(rows.size(), 2u) << journal.out.toStdString();
    EXPECT_EQ(rows[0]["kind"], "toall");
    EXPECT_EQ(rows[0]["summary"], "Evening, all");
    EXPECT_EQ(rows[0]["nickname"], "Crier");
    EXPECT_EQ(rows[0]["game_server"], kServer);
    EXPECT_EQ(rows[1]["kind"], "pm");
    EXPECT_EQ(rows[1]["target"], "Watcher");
    EXPECT_FALSE(journal.out.contains("psst"));
}

TEST_F(CliSandboxTest, AWatchLogsInAgainAfterALostConnectionWithoutAnnouncingEveryoneTwice) {
    CliProcess watcher;
    watcher.Start(onSandbox(watcher, {"watch"}, "Watcher"));
    ASSERT_TRUE(watcher.WaitForOutput("\tarrival\t"));
    s_sandbox->DropStaffConnections();
    // Back on the client's schedule (two seconds first); a toall sent after that reaches it,
    // so one goes out every turn until the watch hears one.
    bool heard = false;
    for (int attempt = 0; attempt < 10 && !heard; ++attempt) {
        EXPECT_EQ(run({"toall", "after the drop"}, "Crier").status, 0);
        // Waits two seconds and not the full limit of a run, since a toall sent while the watch
        // was away is lost and only the next one can be heard.
        heard = watcher.WaitForOutputFor("after the drop", 2000);
    }
    EXPECT_TRUE(heard);
    const CliResult ended = watcher.Finish(SIGINT);
    EXPECT_EQ(ended.status, 0) << ended.err.toStdString();
    // A player who stayed through the new login is not announced again: for each id, an
    // arrival only ever follows its departure.
    std::map<QByteArray, QByteArray> last;
    for (const QByteArray& line : ended.out.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Arrivals and departures have at least five fields: time, event, id, account and
        // nickname. Other events and the empty last line are passed over.
        if (fields.size() < 5 || (fields[1] != "arrival" && fields[1] != "departure"))
            continue;
        // An id seen for the first time has an empty entry, so either event passes. After that the
        // two must alternate: arrival, departure, arrival is fine, while arrival, arrival fails.
        EXPECT_NE(last[fields[2]], fields[1]) << "id " << fields[2].toStdString() << "\n" << ended.out.toStdString();
        last[fields[2]] = fields[1];
    }
}

TEST_F(CliSandboxTest, AScriptGoesAndComesBackByteForByte) {
    // Blanks at the edges, quotes, commas, an empty line, a carriage return, a Windows-1252
    // byte and no line feed at the end.
    const QByteArray script("  if (playerenters) {\r\n    message \"Hello, \xE9tranger\";\n\n\t}  ");
    const QString file = WriteFile(m_cli.home() + "/guard.txt", script);
    const CliResult put = run({"put-script", "Guard", file});
    ASSERT_EQ(put.status, 0) << put.err.toStdString();

    const CliResult toFile = run({"get-script", "Guard", m_cli.home() + "/back.txt"});
    ASSERT_EQ(toFile.status, 0) << toFile.err.toStdString();
    EXPECT_EQ(ReadFile(m_cli.home() + "/back.txt"), script);
    // Without a file name the script goes to standard output, where no line feed may be added:
    // this one ends in two blanks.
    const CliResult toOutput = run({"get-script", "Guard"});
    ASSERT_EQ(toOutput.status, 0) << toOutput.err.toStdString();
    EXPECT_EQ(toOutput.out, script);

    // The journal keeps what the script replaced and what replaced it.
    const CliResult journal = m_cli.Run({"journal", "--json", "--kind", "npc-script", "--target", "Guard"});
    ASSERT_EQ(journal.status, 0) << journal.err.toStdString();
    const std::vector<QJsonObject> rows = JsonLines(journal.out);
    // One row only: the two reads of the script in between have added none of this kind.
    ASSERT_EQ(rows.size(), 1u) << journal.out.toStdString();
    // This is the script the sandbox starts with. The sandbox is shared by the suite, so a test
    // that changed Guard before this one would break the comparison.
    EXPECT_EQ(rows[0]["before"], "if (playerenters) {\n  message Hello;\n}");
    // The byte 0xE9 is the same letter in Latin-1 and in Windows-1252, so this conversion gives
    // the text the journal should hold.
    EXPECT_EQ(rows[0]["after"], QString::fromLatin1(script));

    const CliResult nobody = run({"get-script", "Nobody"});
    EXPECT_EQ(nobody.status, 1);
    EXPECT_TRUE(nobody.err.contains("Nobody")) << nobody.err.toStdString();
}

TEST_F(CliSandboxTest, FilesComeWholeAndGoWithTheFileBrowsersChecks) {
    const CliResult download = run({"get-file", "levels/worldu-15.nw", m_cli.home() + "/level.nw"});
    ASSERT_EQ(download.status, 0) << download.err.toStdString();
    EXPECT_EQ(ReadFile(m_cli.home() + "/level.nw"),
              ReadFile(QString::fromStdString((s_sandbox->filesDir() / "levels/worldu-15.nw").string())));

    // Random bytes are likely to include zeros, line feeds and carriage returns, so a transfer
    // that treated the content as text would be found out.
    QByteArray upload(5000, '\0');
    for (char& byte : upload)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    const QString local = WriteFile(m_cli.home() + "/fresh.nw", upload);
    // The folder is given without its slash here and with it in the cases below; both forms are
    // accepted.
    const CliResult put = run({"put-file", local, "levels"});
    ASSERT_EQ(put.status, 0) << put.err.toStdString();
    EXPECT_EQ(ReadFile(QString::fromStdString((s_sandbox->filesDir() / "levels/fresh.nw").string())), upload);

    struct Case {
        const char* name;
        QStringList command;
        int status;
        QByteArray reason;
    };
    // At 64001 bytes the file must be refused, so the "64k" of the message means no more than
    // 64000 bytes, not 65536.
    const QString big = WriteFile(m_cli.home() + "/big.nw", QByteArray(64001, 'x'));
    // A missing local file is bad input and gives 2; a missing right, a file too big and a name
    // the folder does not hold give 1.
    const std::vector<Case> cases = {
        {"no write right", {"put-file", local, "logs/"}, 1, "No write rights for logs/fresh.nw"},
        {"over the upload limit", {"put-file", big, "levels/"}, 1, "is too big to upload (max 64k)"},
        {"a local file that is not there", {"put-file", m_cli.home() + "/none.nw", "levels/"}, 2, "none.nw"},
        {"a file the folder does not hold", {"get-file", "levels/none.nw", m_cli.home() + "/none.nw"}, 1,
         "none.nw"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const CliResult result = run(row.command);
        EXPECT_EQ(result.status, row.status) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(row.reason)) << result.err.toStdString();
    }
    // Covers the failed download: the local file must not be created, not even empty, when the
    // server has nothing to send.
    EXPECT_FALSE(QFile::exists(m_cli.home() + "/none.nw"));
}

TEST_F(CliSandboxTest, WhatTheCommandsSendIsInTheJournalOnceAsTheClientRecordsIt) {
    // 5000 bytes are 5000 / 1024 = 4.88 KB, which the journal rounds to "4.9 KB".
    const QString local = WriteFile(m_cli.home() + "/noted.nw", QByteArray(5000, 'n'));
    ASSERT_EQ(run({"put-file", local, "levels"}).status, 0);
    // Refused before it could go: no row.
    EXPECT_EQ(run({"put-file", local, "logs/"}).status, 1);
    ASSERT_EQ(run({"get-file", "levels/noted.nw", m_cli.home() + "/back.nw"}).status, 0);
    ASSERT_EQ(run({"admin-message", "mind the gap"}).status, 0);

    const CliResult journal = m_cli.Run({"journal", "--json"});
    ASSERT_EQ(journal.status, 0) << journal.err.toStdString();
    const std::vector<QJsonObject> rows = JsonLines(journal.out);
    // Stops the test on any other count, which also keeps the loop below within the three expected
    // rows.
    ASSERT_EQ(rows.size(), 3u) << journal.out.toStdString();
    // In the order the commands ran, since the journal lists the oldest first. Both transfers have
    // the path on the server as target, not the local one, and a message to everyone has none.
    const struct {
        const char* kind;
        const char* target;
        const char* summary;
    } expected[] = {
        {"upload", "levels/noted.nw", "Upload of noted.nw (4.9 KB)"},
        {"download", "levels/noted.nw", "Download of noted.nw"},
        {"admin-message", "", "mind the gap"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].kind);
        EXPECT_EQ(rows[i]["kind"], expected[i].kind);
        EXPECT_EQ(rows[i]["target"], expected[i].target);
        EXPECT_EQ(rows[i]["summary"], expected[i].summary);
        EXPECT_EQ(rows[i]["game_server"], kServer);
    }
}

TEST_F(CliSandboxTest, AStaffMemberIsMessagedAndDisconnectedByNicknameAndStaysAway) {
    CliProcess victim;
    victim.Start(onSandbox(victim, {"watch"}, "Victim"));
    // The commands below look for "Victim" among the players online, so the watch must be logged
    // in before they run.
    ASSERT_TRUE(victim.WaitForOutput("\tarrival\t"));
    EXPECT_EQ(run({"admin-message", "--to", "Victim", "mind the gap"}).status, 0);
    EXPECT_EQ(run({"admin-message", "everyone: mind the gap"}).status, 0);
    const CliResult kick = run({"disconnect", "Victim"});
    EXPECT_EQ(kick.status, 0) << kick.err.toStdString();
    // The server said why: no reconnect, and the watch ends with its words.
    const CliResult kicked = victim.Finish();
    EXPECT_EQ(kicked.status, 3);
    EXPECT_TRUE(kicked.err.contains("You have been disconnected by")) << kicked.err.toStdString();

    const CliResult gone = run({"pm", "Nobody At All", "hello"});
    EXPECT_EQ(gone.status, 1);
    EXPECT_TRUE(gone.err.contains("No player \"Nobody At All\" is online.")) << gone.err.toStdString();
}

// A list server and a game server of the test's own, for what the sandbox never does.
class CliFakeServerTest : public ::testing::Test {
protected:
    CliFakeServerTest() {
        m_passwordFile = WriteFile(m_cli.home() + "/pw", "pw\n");
    }

    // The port is kept in m_gamePort because the record that carries it is built later, when the
    // list server answers. A port passed in replaces the fake game server's, which is how a test
    // sends the client to an address where nobody listens.
    QStringList onFake(const QStringList& command, const std::string& gamePort = {}) {
        m_gamePort = gamePort.empty() ? m_game.port() : gamePort;
        return QStringList{"--list-server", QString::fromStdString("127.0.0.1:" + m_list.port()), "--account", "boss",
                           "--password-file", m_passwordFile, "--server", "Alpha"} +
               command;
    }

    // The list server names the game server; the game server logs the client in and then
    // answers by script.
    std::function<void()> servers(std::function<void()> game = {}) {
        // Called again and again while the client runs. Received messages stay where they are, so
        // Find would see the same login each time; the flags make sure that each answer goes out
        // once.
        return [this, game] {
            if (!m_listed && m_list.Find(TO_LIST_LOGIN) != nullptr) {
                m_listed = true;
                // The record starts with the number of its fields, eight, and then holds each as a
                // string with its own length. A field added below without raising the 8 would
                // throw the reader out of step. "Alpha" is the name that --server asks for.
                std::string record = EncodeNum1(8);
                for (const std::string& field :
                     {std::string("P Alpha"), std::string(), std::string(), std::string(), std::string("QSERV023"),
                      std::string("1"), std::string("127.0.0.1"), m_gamePort})
                    record += EncodeStr1(field);
                // The leading 1 is the number of records that follow.
                m_list.Send({{FROM_LIST_SERVER_LIST, EncodeNum1(1) + record}});
            }
            if (!m_welcomed && m_game.Find(TO_GAME_LOGIN) != nullptr) {
                m_welcomed = true;
                m_game.Send({{FROM_GAME_LOG_LINE, "Welcome"}});
            }
            // Runs in every round after the welcome, not once, so a script passed in has to
            // remember for itself what it has already answered.
            if (m_welcomed && game)
                game();
        };
    }

    // Lines the way the game server frames raw file data: its announcement, then the block.
    void sendRaw(int id, std::string_view header, std::string_view data) {
        BlockWriter writer(FROM_GAME_RAW_DATA);
        writer.QueueRawMessage(id, header, data);
        writer.FlushLines();
        m_game.SendRaw(writer.pendingBytes());
    }

    CliProcess m_cli;
    FakeServerPeer m_list;
    FakeServerPeer m_game;
    QString m_passwordFile;
    std::string m_gamePort;
    // A test that runs the client several times must reset these two flags and clear the received
    // messages, or the next client would get no answer.
    bool m_listed = false;
    bool m_welcomed = false;
};

TEST_F(CliFakeServerTest, ARefusedLoginEndsWithThreeAndTheServersWords) {
    bool refused = false;
    // Both this function and the one from servers() react to the game login. This one looks first
    // and then stops calling the other, so the client gets the refusal and never a "Welcome";
    // until then the other is needed to answer the list server.
    const CliResult result = m_cli.Run(onFake({"players"}), [&, tick = servers()] {
        if (!refused && m_game.Find(TO_GAME_LOGIN) != nullptr) {
            refused = true;
            m_game.Send({{FROM_GAME_DISCONNECT_MESSAGE, "Your password is wrong."}});
            // Hanging up right after the message checks that the client reports the server's words
            // and not just a lost connection.
            m_game.HangUp();
        }
        if (!refused)
            tick();
    });
    EXPECT_EQ(result.status, 3);
    EXPECT_TRUE(result.err.contains("Your password is wrong.")) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
}

TEST_F(CliFakeServerTest, AGameServerOutOfReachEndsWithThree) {
    // The list server answers as usual and only the game server's port is dead, so the failure
    // belongs to the second connection.
    const CliResult result = m_cli.Run(onFake({"toall", "hello"}, ClosedPort()), servers());
    EXPECT_EQ(result.status, 3);
    EXPECT_TRUE(result.err.contains("Cannot connect to the server!")) << result.err.toStdString();
}

TEST_F(CliFakeServerTest, WhatCannotGoEndsWithOneAndNothingOnTheWire) {
    // Random letters hardly compress: more than a block holds.
    QString huge(130000, u'a');
    for (QChar& c : huge)
        c = QChar(u'a' + QRandomGenerator::global()->bounded(26));
    struct Case {
        const char* name;
        QStringList command;
        int neverSent;
        QByteArray reason;
    };
    // The fake game server never announces a player, so neither the name "Nobody" nor "17" can be
    // found among those online.
    const std::vector<Case> cases = {
        {"a message too large for a block", {"admin-message", huge}, TO_GAME_ADMIN_MESSAGE_ALL, "too large"},
        {"a recipient who is not online", {"pm", "Nobody", "hello"}, TO_GAME_PRIVATE_MESSAGE, "No player"},
        {"a player to disconnect who is not online", {"disconnect", "17"}, TO_GAME_DISCONNECT_PLAYER, "No player"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row is a new client that logs in afresh. Old messages have to go as well, or the
        // checks after the run could find the login of the row before.
        m_listed = m_welcomed = false;
        m_list.received.clear();
        m_game.received.clear();
        const CliResult result = m_cli.Run(onFake(row.command), servers());
        EXPECT_EQ(result.status, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(row.reason)) << result.err.toStdString();
        // Shows that the run got as far as the game server; without this the missing message below
        // could be due to a client that had ended early.
        EXPECT_TRUE(m_game.Find(TO_GAME_LOGIN) != nullptr);
        EXPECT_EQ(m_game.Find(row.neverSent), nullptr);
    }
}

TEST_F(CliFakeServerTest, ADownloadCutShortLeavesNothingBehind) {
    // A listing is the folder's name followed by its entries, each preceded by its length in
    // bytes. The only entry announces big.nw with 50000 bytes, and the answers below fall short of
    // that.
    const std::string listing = EncodeStr1("levels/") + [] {
        const std::string entry = EncodeStr1("big.nw") + EncodeStr1("rw") + EncodeNum5(50000) + EncodeNum5(1000);
        return EncodeNum2(static_cast<std::int64_t>(entry.size())) + entry;
    }();
    struct Case {
        const char* name;
        // What the game server does once the download is asked for.
        std::function<void()> answer;
        int status;
    };
    // The first two rows send 20000 of the 50000 bytes and differ in how they stop: a dropped
    // connection gives 3, an end marker on a connection that still stands gives 1. The third sends
    // 100 bytes without announcing a large file, so the length in the listing is the only sign
    // that something is missing.
    const std::vector<Case> cases = {
        {"the connection lost after the first piece",
         [this] {
             m_game.Send({{FROM_GAME_LARGE_FILE_START, "big.nw"}});
             sendRaw(FROM_GAME_FILE_DATA, EncodeNum5(1000) + EncodeStr1("big.nw"), std::string(20000, 'a') + '\n');
             m_game.HangUp();
         },
         3},
        {"the end before the whole has come",
         [this] {
             m_game.Send({{FROM_GAME_LARGE_FILE_START, "big.nw"}});
             sendRaw(FROM_GAME_FILE_DATA, EncodeNum5(1000) + EncodeStr1("big.nw"), std::string(20000, 'a') + '\n');
             m_game.Send({{FROM_GAME_LARGE_FILE_END, "big.nw"}});
         },
         1},
        {"a whole file shorter than listed",
         [this] {
             sendRaw(FROM_GAME_FILE_DATA, EncodeNum5(1000) + EncodeStr1("big.nw"), std::string(100, 'a') + '\n');
         },
         1},
        {"the server's refusal", [this] { m_game.Send({{FROM_GAME_DOWNLOAD_FAILED, "big.nw"}}); },
         1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_listed = m_welcomed = false;
        m_list.received.clear();
        m_game.received.clear();
        // Follow the client through its steps: it opens the file browser, may ask for the folder's
        // list, and then asks for the download. Each is answered once; a second answer to the
        // download would send the pieces again.
        bool browsed = false;
        bool listed = false;
        bool answered = false;
        const QString target = m_cli.home() + "/big.nw";
        const CliResult result = m_cli.Run(onFake({"get-file", "levels/big.nw", target}), servers([&] {
            if (!browsed && m_game.Find(TO_GAME_OPEN_FILE_BROWSER) != nullptr) {
                browsed = true;
                m_game.Send({{FROM_GAME_FOLDER_RIGHTS, ToCommaList({"rw levels/*"})}, {FROM_GAME_FILE_LIST, listing}});
            }
            if (!listed && m_game.Find(TO_GAME_GET_FILE_LIST) != nullptr) {
                listed = true;
                m_game.Send({{FROM_GAME_FILE_LIST, listing}});
            }
            if (!answered && m_game.Find(TO_GAME_DOWNLOAD_FILE) != nullptr) {
                answered = true;
                row.answer();
            }
        }));
        EXPECT_EQ(result.status, row.status) << result.err.toStdString();
        EXPECT_FALSE(result.err.isEmpty());
        // The pieces received so far must not be left under the target's name, where they would
        // pass for the whole file.
        EXPECT_FALSE(QFile::exists(target));
        // Nor anywhere else in the folder it would have gone to.
        EXPECT_EQ(QDir(m_cli.home()).entryList({"*big*"}, QDir::Files), QStringList());
    }
}

} // namespace
