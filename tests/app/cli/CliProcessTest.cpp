/*
 * Runs the client binary through everything that ends before a game server is reached: help and
 * version, arguments and texts it refuses, a missing password, and failures at the list server.
 * The journal tests then show that its rows are read from the program folder without any server.
 * The entry tests share one sandbox, started once for the suite, while each test has a CliProcess
 * and so a home folder of its own.
 */
#include "CliProcess.h"
#include "core/SqliteJournalStore.h"
#include "protocol/ToListIds.h"
#include "support/FakeServerPeer.h"
#include "support/SandboxProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Returns the path so that the call can stand inside an argument list. The file is closed on
// return, before a child opens it.
QString WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// Exit status 2 and 3 ask for no game server; these runs never get as far as one.
class CliEntryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_sandbox = std::make_unique<SandboxProcess>(); }
    static void TearDownTestSuite() { s_sandbox.reset(); }

    // The options for the sandbox come first and rest after them, so an option repeated in rest
    // wins: the row with a closed port gives --list-server a second time and expects the
    // connection to fail.
    QStringList toSandbox(const QString& password, const QStringList& rest) {
        // The table of cases calls this for all its rows before the first run. With one fixed name
        // the file would hold the last row's right password by the time the "wrong" one is tried.
        const QString passwordFile = WriteFile(m_cli.home() + QStringLiteral("/pw%1").arg(++m_passwordFiles),
                                               password.toUtf8() + '\n');
        return QStringList{"--list-server",   QStringLiteral("127.0.0.1:%1").arg(s_sandbox->listPort()),
                           "--account",       QString::fromStdString(s_sandbox->staffAccount()),
                           "--password-file", passwordFile} +
               rest;
    }
    QString rightPassword() const { return QString::fromStdString(s_sandbox->staffPassword()); }

    static std::unique_ptr<SandboxProcess> s_sandbox;
    CliProcess m_cli;
    int m_passwordFiles = 0;
};

std::unique_ptr<SandboxProcess> CliEntryTest::s_sandbox;

TEST_F(CliEntryTest, HelpAndVersionGoToStandardOutputAndEndWell) {
    const CliResult version = m_cli.Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("admora-cli ")) << version.out.toStdString();
    EXPECT_TRUE(version.err.isEmpty());
    const CliResult help = m_cli.Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("get-script NPC [FILE]"));
}

TEST_F(CliEntryTest, EachFailureBeforeTheGameServerHasItsStatusAndReason) {
    struct Case {
        const char* name;
        QStringList arguments;
        int status;
        QByteArray reason;
    };
    // Status 2 goes to what the client can tell by itself, 3 to what the list server, or the way
    // to it, brings about. The two-line text comes with the right password and a server that
    // answers, so only the text can be the cause.
    const std::vector<Case> cases = {
        {"no command", {"--server", "Quarv Sandbox"}, 2, "No command given."},
        {"a text of two lines",
         toSandbox(rightPassword(), {"--server", "Quarv Sandbox", "toall", "one\ntwo"}), 2, "line break"},
        {"no password anywhere",
         {"--account", "nobody", "--server", "Quarv Sandbox", "players"},
         2,
         "No password"},
        {"a list server out of reach",
         toSandbox(rightPassword(), {"--list-server", QString::fromStdString("127.0.0.1:" + ClosedPort()),
                                     "--server", "Quarv Sandbox", "players"}),
         3, "The connection could not be established!"},
        {"a refused password", toSandbox("wrong", {"--server", "Quarv Sandbox", "players"}), 3, "wrong"},
        {"a server the list does not hold", toSandbox(rightPassword(), {"--server", "Nowhere", "players"}), 3,
         "The server \"Nowhere\" is not in the server list."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const CliResult result = m_cli.Run(row.arguments);
        EXPECT_EQ(result.status, row.status) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(row.reason)) << result.err.toStdString();
        // The reason goes to standard error alone, so a script reading standard output gets
        // nothing it could take for a result.
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
}

TEST_F(CliEntryTest, ARefusedTextPutsNothingOnTheWire) {
    FakeServerPeer listServer;
    // One text for each ground of refusal: a line break, a character outside Windows-1252, and a
    // length of 201 characters.
    for (const QString& text :
         {QStringLiteral("one\ntwo"), QStringLiteral("snow \u2603"), QString(201, u'x')}) {
        SCOPED_TRACE(text.left(10).toStdString());
        const CliResult result = m_cli.Run(
            {"--list-server", QString::fromStdString("127.0.0.1:" + listServer.port()), "--password-file",
             WriteFile(m_cli.home() + "/pw", "pw\n"), "--server", "Alpha", "toall", text});
        EXPECT_EQ(result.status, 2);
        // Not even a connection is made: the text is checked before the list server is contacted,
        // not just before the text would be sent.
        EXPECT_FALSE(listServer.connected());
        EXPECT_TRUE(listServer.received.empty());
    }
}

} // namespace

namespace {

TEST(CliJournal, TheRowsComeOldestFirstAsAskedForWithoutAnyServer) {
    CliProcess cli;
    {
        // The store lives in this inner block so that it is closed before the client opens the
        // same file.
        SqliteJournalOptions options;
        options.path = JournalPath(cli.home() + '/');
        SqliteJournalStore store(std::move(options));
        ASSERT_TRUE(store.isOpen());
        const auto row = [](std::int64_t time, JournalKind kind, const char* server, const char* target,
                            const char* summary) {
            JournalEntry entry;
            entry.utcMilliseconds = time;
            entry.account = "boss";
            entry.gameServer = server;
            entry.kind = kind;
            entry.target = target;
            entry.summary = summary;
            return entry;
        };
        // Appended out of order, 3000 before 1000, so that the order of the output can come only
        // from the times and not from the order of insertion.
        for (JournalEntry entry : {row(3000, JournalKind::Toall, "Alpha", "", "second"),
                                   row(1000, JournalKind::Toall, "Alpha", "", "first"),
                                   row(2000, JournalKind::BanEdit, "Alpha", "villain", "banned"),
                                   row(4000, JournalKind::Toall, "Beta", "", "elsewhere")})
            ASSERT_TRUE(store.append(entry));
    }
    // Of the four rows the server filter drops "elsewhere" and the kind filter drops "banned",
    // which leaves the times 1000 and 3000.
    const CliResult toalls = cli.Run({"journal", "--json", "--server", "Alpha", "--kind", "toall"});
    ASSERT_EQ(toalls.status, 0) << toalls.err.toStdString();
    const QList<QByteArray> lines = toalls.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(lines[0]).object()["summary"].toString(), "first");
    EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object()["summary"].toString(), "second");

    // "vill" finds "villain", so a target is matched by a part of it. The two line feeds are the
    // header's and that of the one matching row.
    const CliResult csv = cli.Run({"journal", "--csv", "--target", "vill"});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out.count('\n'), 2) << csv.out.toStdString();
    EXPECT_TRUE(csv.out.contains("banned"));

    // An unknown kind is an error in the arguments and not an empty result; the message names
    // kinds that do exist, npc-script among them.
    const CliResult unknown = cli.Run({"journal", "--kind", "kick"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains("npc-script")) << unknown.err.toStdString();
}

TEST(CliJournal, AJournalNeverWrittenHasNoRowsAndStaysUnwritten) {
    CliProcess cli;
    const CliResult result = cli.Run({"journal"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    // SQLite creates a missing database when it opens one in its default mode, so a command that
    // only reads has to take care not to leave a file behind.
    EXPECT_FALSE(QFile::exists(JournalPath(cli.home() + '/')));
}

} // namespace
