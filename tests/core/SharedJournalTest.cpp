// The journal the staff team shares, against a real PostgreSQL server this test starts
// in a folder of its own on a free port, as an unprivileged user: two writers at once,
// an outage between, a resend after a lost answer, and roles that cannot rewrite.

#include "core/SharedJournal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <pwd.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

// Reversed name order tries the highest version name first, so with folders 14 and 16 it looks in
// 16 before 14. Only a folder with initdb counts, which passes over an installation that lacks the
// server programs. The result ends in a slash because run() appends the program's name directly;
// it is empty when nothing fits.
QString PostgresBinaries() {
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& version :
         versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
        if (QFile::exists(versions.filePath(version + QStringLiteral("/bin/initdb"))))
            return versions.filePath(version + QStringLiteral("/bin/"));
    return {};
}

// Listening on port 0 makes the system choose an unused port. The probe closes when it goes out of
// scope, which leaves the number for the server to bind.
int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// PostgreSQL refuses to run as root: as root, the cluster belongs to the postgres user.
class ThrowawayCluster {
public:
    // Without the binaries the test is skipped; any other reason it cannot start fails it.
    bool installed() { return !(m_binaries = PostgresBinaries()).isEmpty(); }
    // The order matters: the folder changes hands before initdb writes into it, the port is known
    // before serve() uses it, and the server runs before psql connects. The schema file goes in
    // before the two logins because they join admora_staff, and CREATE ROLE fails if that role
    // does not exist yet. The first step that fails leaves its reason in why.
    bool start(QString& why) {
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (user == nullptr) {
                why = QStringLiteral("running as root without a postgres user to run the server as");
                return false;
            }
            m_runAs = QStringLiteral("postgres");
            // QTemporaryDir makes a folder only its owner may enter, so without this the postgres
            // user could not create the cluster inside it.
            if (::chown(QFile::encodeName(m_folder.path()).constData(), user->pw_uid, user->pw_gid) != 0) {
                why = QStringLiteral("cannot hand the cluster's folder to postgres");
                return false;
            }
        }
        // Chosen once and kept, so a serve() after a stop() comes back on the same port and
        // settings handed out earlier still reach it.
        port = FreePort();
        // Connections over the local socket are let in without a password, which psql() uses as
        // admin. Those over TCP need one, so the stores log in as real roles with real passwords.
        if (!run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data(), QStringLiteral("-U"), QStringLiteral("admin"),
                  QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                  QStringLiteral("-E"), QStringLiteral("UTF8")},
                 why))
            return false;
        if (!serve(why))
            return false;
        // CREATE DATABASE has a call of its own because PostgreSQL refuses it inside a
        // transaction, and several statements in one -c string run as a single transaction.
        return psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE journal;"), why) &&
               psqlFile(QStringLiteral("journal"), QStringLiteral(ADMORA_SHARED_JOURNAL_SQL), why) &&
               psql(QStringLiteral("journal"),
                    QStringLiteral("CREATE ROLE alice LOGIN PASSWORD 'alice-secret' IN ROLE admora_staff;"
                                   "CREATE ROLE bob LOGIN PASSWORD 'bob-secret' IN ROLE admora_staff;"),
                    why);
    }
    // With -w, pg_ctl returns only once the server accepts connections or 120 seconds have passed,
    // so a caller may connect straight after success. The socket lies in the cluster's folder,
    // where psql() looks for it. The server's own messages go to the log file there; why gets only
    // what pg_ctl itself prints.
    bool serve(QString& why) {
        return run(
            QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), data(), QStringLiteral("-l"), m_folder.path() + QStringLiteral("/log"),
             QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("-o"),
             QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1").arg(port).arg(m_folder.path()),
             QStringLiteral("start")},
            why);
    }
    // Immediate mode drops the connections and skips the clean shutdown, much like a crash; the
    // next serve() recovers the committed rows from the write-ahead log. Waiting with -w means the
    // server is really gone when this returns, so an upload tried next meets an outage.
    bool stop() {
        QString why;
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("immediate"),
                    QStringLiteral("-w"), QStringLiteral("stop")},
                   why);
    }
    // The server keeps postmaster.pid only while it runs, so a cluster that never started or that
    // a test has already stopped is left alone. The body runs before the members are destroyed, so
    // the folder still exists while the server shuts down.
    ~ThrowawayCluster() {
        if (QFile::exists(data() + QStringLiteral("/postmaster.pid")))
            stop();
    }
    // The password is derived from the name, as in start(): "alice" gives "alice-secret". Only
    // names that start() created as roles can log in with the result.
    SharedJournalSettings settingsFor(const QString& user) const {
        SharedJournalSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = port;
        settings.database = QStringLiteral("journal");
        settings.user = user;
        settings.password = user + QStringLiteral("-secret");
        settings.connectTimeoutSeconds = 3;
        return settings;
    }
    int port = 0;

private:
    QString data() const { return m_folder.path() + QStringLiteral("/data"); }
    // -X keeps a personal psqlrc from changing the outcome, and ON_ERROR_STOP turns an SQL error
    // into a failing exit code that run() can see. A host that is a folder path makes psql use the
    // socket in it, where admin needs no password.
    bool psql(const QString& database, const QString& sql, QString& why) {
        return run(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), m_folder.path(),
                    QStringLiteral("-p"), QString::number(port), QStringLiteral("-U"),
                    QStringLiteral("admin"), QStringLiteral("-d"), database, QStringLiteral("-c"), sql},
                   why);
    }
    // The test process reads the file and passes its text on, so the postgres user needs no right
    // to read the source tree.
    bool psqlFile(const QString& database, const QString& file, QString& why) {
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly)) {
            why = QStringLiteral("cannot read ") + file;
            return false;
        }
        return psql(database, QString::fromUtf8(source.readAll()), why);
    }
    // Runs one program to its end, and on failure fills why with the program's name and its error
    // output.
    bool run(const QString& program, QStringList arguments, QString& why) {
        QProcess process;
        QString path = m_binaries + program;
        // Each prepend goes in front of the last, so the parts are added backwards: for psql the
        // command becomes runuser -u postgres -- followed by the full path of psql and its
        // arguments.
        if (!m_runAs.isEmpty()) {
            arguments.prepend(path);
            arguments.prepend(QStringLiteral("--"));
            arguments.prepend(m_runAs);
            arguments.prepend(QStringLiteral("-u"));
            path = QStringLiteral("runuser");
        }
        // The postgres user may have no right to enter the folder the tests were started from, but
        // it owns this one.
        process.setWorkingDirectory(m_folder.path());
        process.start(path, arguments);
        // waitForFinished() is false for a program that could not start as well as for one that
        // ran too long. The 180 seconds exceed the 120 that serve() gives pg_ctl, so pg_ctl can
        // report its own timeout first.
        if (!process.waitForFinished(180'000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            why = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
            return false;
        }
        return true;
    }
    QTemporaryDir m_folder;
    QString m_binaries;
    QString m_runAs;
};

// The before text carries quotes, a semicolon and a comment mark, so a store that pasted values
// into its SQL would break on it. The after field stays unset, and the reader must get it back as
// no value rather than as empty text.
JournalEntry Row(const QString& summary, std::int64_t at) {
    JournalEntry row;
    row.utcMilliseconds = at;
    row.account = QStringLiteral("staffer");
    row.gameServer = QStringLiteral("Main World");
    row.kind = JournalKind::Toall;
    row.summary = summary;
    row.before = QStringLiteral("it's \"quoted\"; DROP TABLE journal_actions; --");
    return row;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty shared journal
// and no local files.
class SharedJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // installed() also stores the path that start() runs its programs from, so it has to be
        // called first.
        if (!m_cluster.installed())
            GTEST_SKIP() << "PostgreSQL's programs are not installed (Debian's postgresql, in make deps)";
        QString why;
        ASSERT_TRUE(m_cluster.start(why))
            << "The throwaway PostgreSQL server did not start: " << why.toStdString();
    }
    // The file depends only on the name, so a second store opened for "alice" finds the rows that
    // the first one left queued.
    SqliteJournalOptions localOptions(const QString& who) const {
        SqliteJournalOptions options;
        options.path = m_home.path() + QStringLiteral("/journal-") + who + QStringLiteral(".sqlite");
        options.queueForShared = true;
        options.busyTimeoutMilliseconds = 10'000;
        return options;
    }
    // Reads over a new connection as the given user, so a test can check that one staff member
    // sees what another wrote.
    std::vector<JournalEntry> everything(const QString& user) {
        PostgresJournalStore reader(m_cluster.settingsFor(user));
        return QueryJournal(reader, {}, JournalOrder::OldestFirst);
    }
    QTemporaryDir m_home;
    ThrowawayCluster m_cluster;
};

TEST_F(SharedJournalTest, TwoWritersAndAnOutageBetweenLoseNoRowAndDoubleNone) {
    constexpr int kBefore = 30;
    constexpr int kDuring = 10;
    // Both stores are made inside the call, so each thread has its own pair and the writers meet
    // only at the server.
    const auto write = [this](const QString& who, int from, int count, bool reachable) {
        SqliteJournalStore local(localOptions(who));
        PostgresJournalStore shared(m_cluster.settingsFor(who));
        for (int i = from; i < from + count; ++i) {
            JournalEntry row = Row(who + QStringLiteral(" %1").arg(i), i);
            // A failed ASSERT returns from the lambda alone: that writer stops, and the test still
            // joins both threads.
            ASSERT_TRUE(local.append(row));
            // While the server answers, the queue holds just the row appended above, so one is
            // sent. In the outage the result is -1 and the queue grows with each round, to 10 at
            // the end.
            const int sent = UploadPendingRows(local, shared);
            if (reachable)
                ASSERT_EQ(sent, 1) << shared.lastError().toStdString();
            else
                ASSERT_EQ(sent, -1);
        }
        EXPECT_EQ(local.pendingShared(1000).size(), reachable ? 0u : static_cast<std::size_t>(count));
    };
    {
        std::thread alice(write, QStringLiteral("alice"), 0, kBefore, true);
        std::thread bob(write, QStringLiteral("bob"), 0, kBefore, true);
        alice.join();
        bob.join();
    }
    // Both writers must be joined before this, or their uploads would fail in the phase that
    // expects success.
    ASSERT_TRUE(m_cluster.stop());
    // Numbering goes on at 30, so the summaries 30 to 39 differ from the earlier 0 to 29 and a
    // doubled row can be told from a new one.
    write(QStringLiteral("alice"), kBefore, kDuring, false);
    write(QStringLiteral("bob"), kBefore, kDuring, false);
    QString why;
    ASSERT_TRUE(m_cluster.serve(why)) << why.toStdString();
    for (const QString& who : {QStringLiteral("alice"), QStringLiteral("bob")}) {
        // The same local files are opened again, so the ten waiting rows come from disk, and a
        // single call has to send them all.
        SqliteJournalStore local(localOptions(who));
        PostgresJournalStore shared(m_cluster.settingsFor(who));
        EXPECT_EQ(UploadPendingRows(local, shared), kDuring) << shared.lastError().toStdString();
        EXPECT_TRUE(local.pendingShared(10).empty());
    }

    const std::vector<JournalEntry> rows = everything(QStringLiteral("bob"));
    EXPECT_EQ(rows.size(), 2u * (kBefore + kDuring));
    // The total of 2 * (30 + 10) = 80 would also come out if one row were lost and another
    // doubled. The set keeps equal summaries once, so matching sizes rule that out.
    std::set<QString> summaries;
    for (const JournalEntry& row : rows) {
        summaries.insert(row.summary);
        // The server says who wrote it, whoever the client claimed to be.
        EXPECT_TRUE(row.summary.startsWith(row.writtenBy + QLatin1Char(' '))) << row.summary.toStdString();
        EXPECT_EQ(row.before, Row({}, 0).before);
        EXPECT_FALSE(row.after.has_value());
    }
    EXPECT_EQ(summaries.size(), rows.size());
}

TEST_F(SharedJournalTest, ARowSentAgainAfterALostAnswerIsKeptOnce) {
    SqliteJournalStore local(localOptions(QStringLiteral("alice")));
    PostgresJournalStore shared(m_cluster.settingsFor(QStringLiteral("alice")));
    for (int i = 0; i < 3; ++i) {
        JournalEntry row = Row(QStringLiteral("alice %1").arg(i), i);
        ASSERT_TRUE(local.append(row));
    }
    // The server committed them, but the answer never came back, so the outbox still holds them.
    ASSERT_TRUE(shared.appendAll(local.pendingShared(10)));
    // The rows count as sent although the table gains none: the outbox is emptied by the server
    // having them, not by their being new there.
    EXPECT_EQ(UploadPendingRows(local, shared), 3);
    EXPECT_TRUE(local.pendingShared(10).empty());
    EXPECT_EQ(shared.count({}), 3);
    // Only one of the three summaries contains this text, and only when case is ignored.
    JournalFilter filter;
    filter.text = QStringLiteral("ALICE 1");
    EXPECT_EQ(shared.count(filter), 1);
}

TEST_F(SharedJournalTest, AStaffRoleCanNeitherRewriteNorForge) {
    {
        PostgresJournalStore shared(m_cluster.settingsFor(QStringLiteral("alice")));
        JournalEntry row = Row(QStringLiteral("alice 0"), 0);
        ASSERT_TRUE(shared.append(row)) << shared.lastError().toStdString();
    }
    const SharedJournalSettings alice = m_cluster.settingsFor(QStringLiteral("alice"));
    {
        // A plain connection goes around the stores, so a refusal here comes from the server and
        // not from client code.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("direct"));
        database.setHostName(alice.host);
        database.setPort(alice.port);
        database.setDatabaseName(alice.database);
        database.setUserName(alice.user);
        database.setPassword(alice.password);
        ASSERT_TRUE(database.open()) << database.lastError().text().toStdString();
        struct Case {
            const char* name;
            const char* sql;
        };
        const Case cases[] = {
            {"change a row", "UPDATE journal_actions SET summary = 'nothing happened'"},
            {"remove rows", "DELETE FROM journal_actions"},
            {"pass for another", "INSERT INTO journal_actions(uid, at_ms, account, nickname, list_server,"
                                 " game_server, kind, target, summary, written_by)"
                                 " VALUES('x', 1, 'a', 'n', 'l', 'g', 'toall', '', 's', 'bob')"},
            {"empty the table", "TRUNCATE journal_actions"},
        };
        // Each query is destroyed at the end of its round, and the database handle with the block.
        // Qt needs both gone before removeDatabase(), or it warns that the connection is still in
        // use.
        for (const Case& c : cases) {
            QSqlQuery query(database);
            EXPECT_FALSE(query.exec(QString::fromLatin1(c.sql))) << c.name;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("direct"));
    // Reading the table back as bob shows that none of the refused statements left a trace.
    const std::vector<JournalEntry> rows = everything(QStringLiteral("bob"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].summary, QStringLiteral("alice 0"));
    EXPECT_EQ(rows[0].writtenBy, QStringLiteral("alice"));
}

TEST_F(SharedJournalTest, TheUploaderSendsWhatIsQueuedAndReadersFallBackToTheOwnFile) {
    SqliteJournalStore local(localOptions(QStringLiteral("bob")));
    JournalEntry row = Row(QStringLiteral("bob 0"), 0);
    // The row is queued before the uploader exists, so the uploader has to find it in the file.
    ASSERT_TRUE(local.append(row));
    {
        SharedJournalUploader uploader(localOptions(QStringLiteral("bob")),
                                       m_cluster.settingsFor(QStringLiteral("bob")), {}, 100);
        QSignalSpy sent(&uploader, &SharedJournalUploader::rowsSent);
        // wait() runs the event loop until the signal arrives, for up to 30 seconds. The block
        // then ends the uploader before the outbox is checked.
        ASSERT_TRUE(sent.wait(30'000));
        EXPECT_EQ(sent[0][0].toInt(), 1);
    }
    EXPECT_TRUE(local.pendingShared(10).empty());
    const JournalOpener opener = SharedJournalOpener(m_cluster.settingsFor(QStringLiteral("bob")),
                                                     localOptions(QStringLiteral("bob")));
    // The opener picks a store at each call, not once when it is made: the same one gives the
    // shared store now and the local file after the stop. This temporary store is gone by the end
    // of the statement, before the server goes down.
    EXPECT_NE(dynamic_cast<PostgresJournalStore*>(opener().get()), nullptr);
    ASSERT_TRUE(m_cluster.stop());
    const std::unique_ptr<JournalStore> fallback = opener();
    EXPECT_NE(dynamic_cast<SqliteJournalStore*>(fallback.get()), nullptr);
    // The row is still counted here, so uploading takes it off the queue but not out of the local
    // file.
    EXPECT_EQ(fallback->count({}), 1);
}

} // namespace
