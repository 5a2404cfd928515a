// The journal's SQLite store: what a row keeps, what a filter finds, and what happens to
// the staff action when the file cannot take the row.

#include "core/JournalSettings.h"
#include "core/SqliteJournalStore.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace {

// The sink keeps a pointer to this object, so it must outlive every store given that sink and must
// not be moved meanwhile. The list has no lock, so only one thread may log to it.
struct LogLines {
    QStringList lines;
    JournalLog sink() {
        return [this](const QString& line) { lines << line; };
    }
};

// Leaves id, uid, before and after unset. The store fills in the first two on append, and the
// tests give the time explicitly so that the order of rows is predictable.
JournalEntry Row(JournalKind kind, QString target, QString summary, std::int64_t at) {
    JournalEntry row;
    row.utcMilliseconds = at;
    row.account = QStringLiteral("staffer");
    row.nickname = QStringLiteral("Staff Person");
    row.listServer = QStringLiteral("list.example");
    row.gameServer = QStringLiteral("Main World");
    row.kind = kind;
    row.target = std::move(target);
    row.summary = std::move(summary);
    return row;
}

// The log and the folder are fixture members, so both outlive the stores created in a test body,
// as the sink requires.
class JournalStoreTest : public ::testing::Test {
protected:
    QString path() const { return m_home.path() + QStringLiteral("/journal.sqlite"); }
    SqliteJournalOptions options() {
        SqliteJournalOptions options;
        options.path = path();
        options.log = m_log.sink();
        return options;
    }
    QTemporaryDir m_home;
    LogLines m_log;
};

// Append writes the new id and uid back into the entry it is given, which is why the entries can
// afterwards be compared whole with what is read.
TEST_F(JournalStoreTest, RowsComeBackWholeInEitherOrderAndByIds) {
    SqliteJournalStore store(options());
    ASSERT_TRUE(store.isOpen());
    JournalEntry first =
        Row(JournalKind::BanEdit, QStringLiteral("Ünïcode"), QStringLiteral("ban set"), 1000);
    first.before = QStringLiteral("banned: no\nreason: \"a, b\"");
    // A null QString inside a set optional. Stored as an SQL NULL it would come back as no text at
    // all, which the has_value check below would catch.
    first.after = QString();
    JournalEntry second =
        Row(JournalKind::Toall, QStringLiteral(""), QStringLiteral("50% off, 'quoted'"), 2000);
    ASSERT_TRUE(store.append(first));
    ASSERT_TRUE(store.append(second));
    EXPECT_GT(second.id, first.id);
    EXPECT_FALSE(first.uid.isEmpty());
    EXPECT_NE(first.uid, second.uid);

    const auto oldest = QueryJournal(store, {}, JournalOrder::OldestFirst);
    ASSERT_EQ(oldest.size(), 2u);
    EXPECT_EQ(oldest[0], first);
    EXPECT_EQ(oldest[1], second);
    // An empty after is a text, no after at all is none.
    EXPECT_TRUE(oldest[0].after.has_value());
    EXPECT_FALSE(oldest[1].before.has_value());

    EXPECT_EQ(QueryJournal(store, {}, JournalOrder::NewestFirst, 1).front(), second);
    // A limit of 0 means no limit here: both ids come back, newest first.
    EXPECT_EQ(store.ids({}, 0), (std::vector<std::int64_t>{second.id, first.id}));
    // An id that does not exist is left out without failing the call.
    const auto picked = store.rows({first.id, 999, second.id});
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], first);
    EXPECT_EQ(picked[1], second);
}

// Each row has its own time, so a list of times identifies exactly which rows a filter found. The
// texts are chosen so that treating a filter as a pattern or as SQL would give a different list.
TEST_F(JournalStoreTest, FiltersFindWhatTheySayAndOutsideTextStaysAValue) {
    SqliteJournalStore store(options());
    std::vector<JournalEntry> rows = {
        Row(JournalKind::BanEdit, QStringLiteral("Villain"), QStringLiteral("banned for spam"), 1000),
        Row(JournalKind::Toall, QString(), QStringLiteral("500 players online"), 2000),
        Row(JournalKind::Toall, QString(), QStringLiteral("50% off at the shop"), 3000),
        Row(JournalKind::NpcScript, QStringLiteral("Guard_1"), QStringLiteral("script sent"), 4000),
        Row(JournalKind::RightsEdit, QStringLiteral("villain2"), QStringLiteral("x'; DROP TABLE actions; --"),
            5000),
    };
    // The only row on another game server, so a server filter has one row to find. The list server
    // is the same for all five.
    rows[3].gameServer = QStringLiteral("Test World");
    for (JournalEntry& row : rows)
        ASSERT_TRUE(store.append(row));

    struct Case {
        const char* name;
        JournalFilter filter;
        std::vector<std::int64_t> times; // newest first
    };
    const auto withKinds = [](std::vector<JournalKind> kinds) {
        JournalFilter filter;
        filter.kinds = std::move(kinds);
        return filter;
    };
    JournalFilter server;
    server.server = QStringLiteral("test world");
    JournalFilter listServer;
    listServer.server = QStringLiteral("LIST.EXAMPLE");
    JournalFilter target;
    target.target = QStringLiteral("VILL");
    JournalFilter percent;
    // As an SQL wildcard the percent sign would also match "500 players online"; taken literally
    // it finds only the row at 3000.
    percent.text = QStringLiteral("50%");
    JournalFilter underscore;
    // As a wildcard the underscore would match the 2 in "villain2". The filter "d_1" below is the
    // counterpart, matching the real underscore in "Guard_1".
    underscore.target = QStringLiteral("villain_");
    JournalFilter exact;
    exact.target = QStringLiteral("Villain");
    // Without this flag the filter would match part of the target in any letter case and find
    // "villain2" as well.
    exact.exactTarget = true;
    JournalFilter underscoreLiteral;
    underscoreLiteral.target = QStringLiteral("d_1");
    JournalFilter nickname;
    nickname.text = QStringLiteral("staff person");
    JournalFilter quote;
    quote.text = QStringLiteral("'; DROP TABLE actions; --");
    JournalFilter range;
    range.fromUtcMilliseconds = 2000;
    range.toUtcMilliseconds = 4000;
    // There are Toall rows at 2000 and 3000; the lower bound of 2500 leaves just the second, so
    // both conditions must hold together.
    JournalFilter combined = withKinds({JournalKind::Toall});
    combined.fromUtcMilliseconds = 2500;
    const std::vector<Case> cases = {
        {"no filter: everything, newest first", {}, {5000, 4000, 3000, 2000, 1000}},
        {"game server, any case", server, {4000}},
        {"list server", listServer, {5000, 4000, 3000, 2000, 1000}},
        {"two kinds", withKinds({JournalKind::BanEdit, JournalKind::RightsEdit}), {5000, 1000}},
        {"part of the target, any case", target, {5000, 1000}},
        {"a percent sign is a percent sign", percent, {3000}},
        {"an underscore is no wildcard", underscore, {}},
        {"an underscore matches itself", underscoreLiteral, {4000}},
        {"the whole target, letter case too", exact, {1000}},
        {"text finds the nickname", nickname, {5000, 4000, 3000, 2000, 1000}},
        {"quotes and SQL in a filter are only text", quote, {5000}},
        {"a date range holds both ends", range, {4000, 3000, 2000}},
        {"kind and date together", combined, {3000}},
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> times;
        for (const JournalEntry& row : QueryJournal(store, c.filter, JournalOrder::NewestFirst))
            times.push_back(row.utcMilliseconds);
        // The query, the count and the list of ids have to agree on every filter.
        EXPECT_EQ(times, c.times) << c.name;
        EXPECT_EQ(store.count(c.filter), static_cast<std::int64_t>(c.times.size())) << c.name;
        EXPECT_EQ(store.ids(c.filter, 0).size(), c.times.size()) << c.name;
    }
    // Also shows that the SQL text stored in one row and used in one filter never ran: the table
    // still holds its five rows.
    EXPECT_EQ(store.count({}), 5);
}

TEST_F(JournalStoreTest, FilesAreOwnerOnlyWhateverTheUmask) {
    // With a zero umask the system removes no permission bits, so owner-only modes can come only
    // from the store. The mask belongs to the whole process, hence it is saved and put back.
    const mode_t before = ::umask(0);
    {
        SqliteJournalStore store(options());
        JournalEntry row = Row(JournalKind::Warp, QStringLiteral("7"), QStringLiteral("warped"), 1);
        ASSERT_TRUE(store.append(row));
        // SQLite's -wal and -shm files normally go away when the last connection closes, so they
        // are checked while the store is still open.
        for (const QString& name :
             {path(), path() + QStringLiteral("-wal"), path() + QStringLiteral("-shm")}) {
            // The struct keyword is needed because a function of the same name hides the type.
            struct stat status {};
            ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &status), 0) << name.toStdString();
            // The mask strips the file type bits and leaves the permissions.
            EXPECT_EQ(status.st_mode & 0777, 0600u) << name.toStdString();
        }
    }
    ::umask(before);
}

// Builds a version 1 file by hand with plain SQLite, so the test does not rely on the store to
// produce the old layout. The version is kept in user_version, which SQLite saves in the file
// itself.
TEST_F(JournalStoreTest, AnOlderSchemaIsBroughtUpKeepingItsRows) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database,
                           "CREATE TABLE actions(id INTEGER PRIMARY KEY, uid TEXT NOT NULL UNIQUE,"
                           " at_ms INTEGER NOT NULL, account TEXT NOT NULL, nickname TEXT NOT NULL,"
                           " list_server TEXT NOT NULL, game_server TEXT NOT NULL, kind TEXT NOT NULL,"
                           " target TEXT NOT NULL, summary TEXT NOT NULL, before_text TEXT, after_text TEXT);"
                           "INSERT INTO actions VALUES(1,'u1',10,'a','n','l','g','ban','t','s','b',NULL);"
                           "PRAGMA user_version=1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the store opens, so that no second connection is in the way of the upgrade.
    sqlite3_close(database);

    SqliteJournalOptions queued = options();
    queued.queueForShared = true;
    SqliteJournalStore store(queued);
    const auto rows = QueryJournal(store, {}, JournalOrder::OldestFirst);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].uid, QStringLiteral("u1"));
    EXPECT_EQ(rows[0].kind, JournalKind::BanEdit);
    EXPECT_EQ(rows[0].before, QStringLiteral("b"));
    JournalEntry row = Row(JournalKind::Reset, QStringLiteral("3"), QStringLiteral("reset"), 20);
    ASSERT_TRUE(store.append(row));
    // Only the row appended after the upgrade waits for the shared journal; the old row is kept
    // but not queued. The empty log shows that an upgrade is not reported as a problem.
    EXPECT_EQ(store.pendingShared(10).size(), 1u);
    EXPECT_TRUE(m_log.lines.isEmpty());
}

// A newer version is not damage: the file stays where it is, and the store refuses to open instead
// of starting a new one. Two failed appends add nothing to the log beyond the one line that gives
// the reason.
TEST_F(JournalStoreTest, AFileOfALaterVersionIsLeftAloneAndNotWritten) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &database), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(database, "CREATE TABLE future(x); PRAGMA user_version=99;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(database);
    SqliteJournalStore store(options());
    EXPECT_FALSE(store.isOpen());
    JournalEntry row = Row(JournalKind::Reset, QStringLiteral("3"), QStringLiteral("reset"), 20);
    EXPECT_FALSE(store.append(row));
    EXPECT_FALSE(store.append(row));
    ASSERT_EQ(m_log.lines.size(), 1);
    EXPECT_TRUE(m_log.lines[0].contains(QStringLiteral("later version")));
    EXPECT_TRUE(store.movedAsidePath().isEmpty());
}

// A file of 8192 x's lacks the header SQLite expects, so it cannot be read as a database. Its
// bytes must survive unchanged under the new name, the log must tell where they went, and the
// fresh journal must accept rows at once.
TEST_F(JournalStoreTest, ADamagedFileIsMovedAsideAndANewOneStarted) {
    const QByteArray garbage(8192, 'x');
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    SqliteJournalStore store(options());
    ASSERT_TRUE(store.isOpen());
    ASSERT_FALSE(store.movedAsidePath().isEmpty());
    QFile aside(store.movedAsidePath());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), garbage);
    ASSERT_EQ(m_log.lines.size(), 1);
    EXPECT_TRUE(m_log.lines[0].contains(store.movedAsidePath()));
    JournalEntry row = Row(JournalKind::Reset, QStringLiteral("3"), QStringLiteral("reset"), 20);
    EXPECT_TRUE(store.append(row));
    EXPECT_EQ(store.count({}), 1);
}

TEST_F(JournalStoreTest, AnUnwritablePlaceLetsActionsGoAndSaysSoOnce) {
    {
        // A plain file stands where the path needs a folder, so opening fails whatever rights the
        // user running the test has.
        QFile notAFolder(m_home.path() + QStringLiteral("/file"));
        ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    }
    SqliteJournalOptions unwritable = options();
    unwritable.path = m_home.path() + QStringLiteral("/file/journal.sqlite");
    SqliteJournalStore store(unwritable);
    JournalEntry row = Row(JournalKind::Reset, QStringLiteral("3"), QStringLiteral("reset"), 20);
    EXPECT_FALSE(store.append(row));
    EXPECT_FALSE(store.append(row));
    EXPECT_EQ(m_log.lines.size(), 1);
    // -1 tells a failed count from an empty journal, which would give 0.
    EXPECT_EQ(store.count({}), -1);
}

TEST_F(JournalStoreTest, ALockHeldPastTheTimeoutGivesTheRowUpAndTheNextFailureIsToldAgain) {
    SqliteJournalOptions quick = options();
    // Keeps the test quick, as each append made under the lock waits this long before giving up.
    quick.busyTimeoutMilliseconds = 50;
    // Opened before the lock is taken, so the schema is in place and only the appends meet the
    // lock.
    SqliteJournalStore store(quick);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &other), SQLITE_OK);
    // Takes the write lock from a second connection, lets two appends fail, and releases it. Two
    // failures in a row should add one line to the log.
    const auto lockAndFail = [&] {
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        JournalEntry row = Row(JournalKind::Reset, QStringLiteral("3"), QStringLiteral("reset"), 20);
        EXPECT_FALSE(store.append(row));
        EXPECT_FALSE(store.append(row));
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    };
    lockAndFail();
    EXPECT_EQ(m_log.lines.size(), 1);
    JournalEntry row = Row(JournalKind::Reset, QStringLiteral("3"), QStringLiteral("reset"), 30);
    // A successful append ends the run of failures. That is why the next lock is reported again,
    // bringing the log to two lines.
    EXPECT_TRUE(store.append(row));
    lockAndFail();
    EXPECT_EQ(m_log.lines.size(), 2);
    sqlite3_close(other);
    // The four rows given up under the locks are not written later; only the one appended between
    // them exists.
    EXPECT_EQ(store.count({}), 1);
}

TEST_F(JournalStoreTest, RowsPastTheRetentionGoAtOpenWithTheirOutboxEntries) {
    {
        // This store must close before the next one opens, because old rows are removed at
        // opening.
        SqliteJournalOptions queued = options();
        queued.queueForShared = true;
        SqliteJournalStore store(queued);
        for (const std::int64_t at : {100, 200, 300}) {
            JournalEntry row = Row(JournalKind::Reset, QStringLiteral("3"), QStringLiteral("reset"), at);
            ASSERT_TRUE(store.append(row));
        }
    }
    SqliteJournalOptions later = options();
    // The cut-off itself is kept: of 100, 200 and 300 only the first is older than 200. The later
    // store does not queue new rows, yet it can still read the entries queued before.
    later.removeBeforeUtcMilliseconds = 200;
    SqliteJournalStore store(later);
    std::vector<std::int64_t> kept;
    for (const JournalEntry& row : store.pendingShared(10))
        kept.push_back(row.utcMilliseconds);
    EXPECT_EQ(kept, (std::vector<std::int64_t>{200, 300}));
    EXPECT_EQ(store.count({}), 2);
}

TEST_F(JournalStoreTest, TwoWritersAtOnceLoseNothing) {
    { SqliteJournalStore create(options()); }
    constexpr int kEach = 300;
    const auto write = [this](QString who) {
        SqliteJournalOptions own = options();
        // Both threads would otherwise write to the fixture's list of lines, which has no lock.
        own.log = {};
        // Long enough for a writer to wait its turn instead of giving a row up while the other
        // holds the lock.
        own.busyTimeoutMilliseconds = 10'000;
        SqliteJournalStore store(own);
        for (int i = 0; i < kEach; ++i) {
            JournalEntry row = Row(JournalKind::Toall, who, QString::number(i), i);
            ASSERT_TRUE(store.append(row));
        }
    };
    std::thread client(write, QStringLiteral("client"));
    std::thread cli(write, QStringLiteral("cli"));
    client.join();
    cli.join();
    SqliteJournalStore store(options());
    std::set<QString> uids;
    for (const JournalEntry& row : QueryJournal(store, {}, JournalOrder::OldestFirst))
        uids.insert(row.uid);
    // A set of 600 uids proves two things at once: no row was lost, and the two writers never made
    // the same uid.
    EXPECT_EQ(uids.size(), 2u * kEach);
}

TEST_F(JournalStoreTest, TheOutboxHoldsWhatTheSharedJournalHasNotConfirmed) {
    SqliteJournalOptions queued = options();
    queued.queueForShared = true;
    SqliteJournalStore store(queued);
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 3; ++i) {
        JournalEntry row = Row(JournalKind::Toall, QString(), QString::number(i), i);
        ASSERT_TRUE(store.append(row));
        ids.push_back(row.id);
    }
    // The argument limits how many rows come back, so two of the three are returned. Reading them
    // does not take them out; that happens only through markShared.
    ASSERT_EQ(store.pendingShared(2).size(), 2u);
    ASSERT_TRUE(store.markShared({ids[0], ids[1]}));
    const auto left = store.pendingShared(10);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, ids[2]);
}

} // namespace

namespace {

// Each case writes a small settings file in its own folder, loads it, and then checks the options
// for the local store made from the result.
TEST(JournalSettingsTest, RetentionAndTheSharedJournalFromTheSettingsFile) {
    struct Case {
        const char* name;
        const char* ini;
        int days;
        bool shared;
        int port;
    };
    // Zero or unreadable days fall back to the default, so a mistyped setting cannot switch
    // retention off or empty the journal. The shared journal counts as set in the case that names
    // host, database and user, and not in the one that lacks the user. The port has its default
    // either way.
    const Case cases[] = {
        {"nothing set", "", kDefaultJournalRetentionDays, false, 5432},
        {"a year and a half", "[Journal]\nretentiondays=540\n", 540, false, 5432},
        {"no days is no retention at all: the default", "[Journal]\nretentiondays=0\n",
         kDefaultJournalRetentionDays, false, 5432},
        {"not a number", "[Journal]\nretentiondays=forever\n", kDefaultJournalRetentionDays, false, 5432},
        {"a shared journal",
         "[Journal]\nsharedhost=db.example\nshareddatabase=journal\nshareduser=alice\nsharedport=6543\n",
         kDefaultJournalRetentionDays, true, 6543},
        {"a shared journal without a user is none",
         "[Journal]\nsharedhost=db.example\nshareddatabase=journal\n", kDefaultJournalRetentionDays, false,
         5432},
    };
    for (const Case& c : cases) {
        QTemporaryDir home;
        QFile ini(home.path() + QStringLiteral("/admora.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(c.ini);
        // Closing writes the buffered text out, so the loader finds the whole file.
        ini.close();
        const JournalConfiguration configuration = LoadJournalConfiguration(home.path() + QLatin1Char('/'));
        EXPECT_EQ(configuration.retentionDays, c.days) << c.name;
        EXPECT_EQ(configuration.shared.isSet(), c.shared) << c.name;
        EXPECT_EQ(configuration.shared.port, c.port) << c.name;
        // The present is passed in as day 10 after the epoch, in milliseconds, so the expected
        // cut-off does not depend on the clock.
        const SqliteJournalOptions options =
            LocalJournalOptions(home.path() + QLatin1Char('/'), configuration, 10 * 86'400'000LL, {});
        EXPECT_EQ(options.queueForShared, c.shared) << c.name;
        // For 540 days the cut-off is 10 - 540 = -530 days, or -45,792,000,000 ms. A negative time
        // is just a date before 1970 and must not be clamped. The product does not fit in 32 bits,
        // hence the LL suffix.
        EXPECT_EQ(*options.removeBeforeUtcMilliseconds, (10 - c.days) * 86'400'000LL) << c.name;
    }
}

} // namespace
