/*
 * Keeps the journal's rows in one SQLite table, with a second table naming the rows the shared
 * journal has not confirmed. Opening goes through the file's rights, the connection and then the
 * schema, and a damaged file is moved aside and replaced once on the way. Values reach SQL through
 * the binds of a small statement wrapper, which also turns result columns back into entries. The
 * connection handle is the state the methods share: while it is null, reads come back empty or
 * failed, and an append first tries to open the file again. A row and its outbox entry are
 * committed together, so neither is left without the other.
 */
#include "core/SqliteJournalStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace {

// The order is a contract with Statement::entry, which reads the columns by position: id is 0,
// written_by is 12. A column added or moved here has to change there too.
constexpr char kColumns[] =
    "id, uid, at_ms, account, nickname, list_server, game_server, kind, target, summary, "
    "before_text, after_text, written_by";

// Each step takes the file from the version before it to its own.
const char* const kMigrations[] = {
    // 1: the actions.
    "CREATE TABLE actions("
    " id INTEGER PRIMARY KEY,"
    " uid TEXT NOT NULL UNIQUE,"
    " at_ms INTEGER NOT NULL,"
    " account TEXT NOT NULL, nickname TEXT NOT NULL,"
    " list_server TEXT NOT NULL, game_server TEXT NOT NULL,"
    " kind TEXT NOT NULL, target TEXT NOT NULL, summary TEXT NOT NULL,"
    " before_text TEXT, after_text TEXT);"
    "CREATE INDEX actions_by_time ON actions(at_ms);"
    "CREATE INDEX actions_by_kind ON actions(kind, target);",
    // 2: who the shared journal says wrote a row, and the rows it has not confirmed yet.
    "ALTER TABLE actions ADD COLUMN written_by TEXT NOT NULL DEFAULT '';"
    "CREATE TABLE shared_outbox(action_id INTEGER PRIMARY KEY);",
};
// kMigrations[n] takes a file from version n to n + 1, so a step added without raising
// kSchemaVersion, or the other way round, does not compile.
static_assert(std::size(kMigrations) == SqliteJournalStore::kSchemaVersion);

// Not one of SQLite's codes: the file's schema is newer than this build's.
constexpr int kLaterSchema = -1;

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT. kLaterSchema becomes 255 under the mask and so does not count as
// damage, which keeps a newer file from being moved aside.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// One prepared statement; every value goes in through a bind.
class Statement {
public:
    // A failed prepare leaves m_statement null and the reason in m_code; callers ask ok() before
    // they rely on the statement.
    Statement(sqlite3* database, const QByteArray& sql) {
        m_code = sqlite3_prepare_v2(database, sql.constData(), static_cast<int>(sql.size()), &m_statement,
                                    nullptr);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Meaningful only before the first step(): that one overwrites m_code with SQLITE_ROW or
    // SQLITE_DONE, and ok() is false from then on.
    bool ok() const { return m_statement != nullptr && m_code == SQLITE_OK; }
    int code() const { return m_code; }

    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because they are gone when
    // this function returns. An empty text is stored as '' and not as NULL, so it satisfies the
    // NOT NULL columns.
    void bind(int index, const QString& text) {
        const QByteArray bytes = text.toUtf8();
        sqlite3_bind_text64(m_statement, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void bind(int index, const std::optional<QString>& text) {
        if (text)
            bind(index, *text);
        else
            sqlite3_bind_null(m_statement, index);
    }
    void bind(int index, std::int64_t number) { sqlite3_bind_int64(m_statement, index, number); }
    // Binds the condition's values from index on; the next free index.
    int bind(int index, const JournalCondition& condition) {
        // The values must stand in the order of the ? marks in the condition's SQL; std::visit
        // picks the bind overload for the type each one holds. With three values from index 1 on,
        // the result is 4, the place of a LIMIT mark after them.
        for (const JournalValue& value : condition.values) {
            std::visit([this, index](const auto& v) { bind(index, v); }, value);
            ++index;
        }
        return index;
    }

    // True for a row; done() tells the end from a failure.
    bool step() {
        m_code = sqlite3_step(m_statement);
        return m_code == SQLITE_ROW;
    }
    bool done() const { return m_code == SQLITE_DONE; }
    // Readies the statement for another run with new values. SQLite keeps bindings across a reset,
    // so they are cleared separately.
    void reset() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    std::int64_t number(int column) const { return sqlite3_column_int64(m_statement, column); }
    // The length is asked after the text because sqlite3_column_text may convert the value, and
    // the byte count has to be that of the converted form. NULL reads as an empty string here;
    // optionalText keeps the two apart.
    QString text(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
    }
    std::optional<QString> optionalText(int column) const {
        if (sqlite3_column_type(m_statement, column) == SQLITE_NULL)
            return std::nullopt;
        return text(column);
    }

    JournalEntry entry() const {
        JournalEntry row;
        row.id = number(0);
        row.uid = text(1);
        row.utcMilliseconds = number(2);
        row.account = text(3);
        row.nickname = text(4);
        row.listServer = text(5);
        row.gameServer = text(6);
        // A kind a later version added reads as a revert nobody can undo, never as another kind.
        row.kind = JournalKindFromKey(text(7)).value_or(JournalKind::Revert);
        row.target = text(8);
        row.summary = text(9);
        row.before = optionalText(10);
        row.after = optionalText(11);
        row.writtenBy = text(12);
        return row;
    }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_code = SQLITE_OK;
};

// sqlite3_exec runs the statements of a text one after another and stops at the first that fails.
// The migrations rely on this, as each is several statements in one string.
int Execute(sqlite3* database, const char* sql) {
    return sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
}

// Made owner-only before SQLite writes a byte into it; the write-ahead log and its index
// take the rights of this file.
void MakeOwnerOnlyFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor >= 0) {
        ::fchmod(descriptor, S_IRUSR | S_IWUSR);
        ::close(descriptor);
    }
    // Side files left by an earlier run already exist and keep the rights they were made with, so
    // they are narrowed here as well.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QByteArray side = name + suffix;
        struct stat status {};
        if (::stat(side.constData(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            ::chmod(side.constData(), S_IRUSR | S_IWUSR);
    }
}

// The message belongs to the connection's most recent call, so it has to be read before close()
// drops the handle.
QString ErrorText(sqlite3* database) {
    return database ? QString::fromUtf8(sqlite3_errmsg(database))
                    : QCoreApplication::translate("Journal", "the file cannot be opened");
}

} // namespace

// No separator is added, so programFolder must end in one: "/opt/a/" gives
// "/opt/a/journal.sqlite".
QString JournalPath(const QString& programFolder) {
    return programFolder + QLatin1String(kJournalFileName);
}

// A file that cannot be opened does not fail the construction: isOpen() is then false and the next
// append tries again. Old rows are removed here only, not when an append reopens the file.
SqliteJournalStore::SqliteJournalStore(SqliteJournalOptions options) : m_options(std::move(options)) {
    if (!open())
        return;
    if (m_options.removeBeforeUtcMilliseconds) {
        // The outbox goes first because its subquery finds the old rows in actions. An entry left
        // behind would point at no row, and since SQLite may give a freed id to a new row,
        // queueing that row would then clash with the old entry. The comparison is strict: a row
        // exactly at the limit stays.
        Statement outbox(m_database, "DELETE FROM shared_outbox WHERE action_id IN"
                                     " (SELECT id FROM actions WHERE at_ms < ?)");
        Statement expired(m_database, "DELETE FROM actions WHERE at_ms < ?");
        if (outbox.ok() && expired.ok()) {
            outbox.bind(1, *m_options.removeBeforeUtcMilliseconds);
            expired.bind(1, *m_options.removeBeforeUtcMilliseconds);
            Execute(m_database, "BEGIN IMMEDIATE");
            outbox.step();
            expired.step();
            Execute(m_database, "COMMIT");
        }
    }
}

SqliteJournalStore::~SqliteJournalStore() {
    close();
}

// sqlite3_close_v2 accepts null, so closing twice does no harm. The null handle is what isOpen(),
// the reads and append take as closed.
void SqliteJournalStore::close() {
    sqlite3_close_v2(m_database);
    m_database = nullptr;
}

// SQLite reads little or nothing of the file while opening it, so damage usually shows only in
// prepareSchema(). After a failed open there may still be a handle to release; open() does that
// through close().
bool SqliteJournalStore::openFile() {
    MakeOwnerOnlyFile(m_options.path);
    const QByteArray name = QFile::encodeName(m_options.path);
    if (sqlite3_open_v2(name.constData(), &m_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_extended_result_codes(m_database, 1);
    // The wait belongs to the connection and not to the file, so it has to be set again on each
    // open.
    sqlite3_busy_timeout(m_database, m_options.busyTimeoutMilliseconds);
    return true;
}

bool SqliteJournalStore::open() {
    int code = openFile() ? prepareSchema() : SQLITE_CANTOPEN;
    // Tried once and not in a loop: if the fresh file fails as well, the second code is reported
    // like any other failure. The connection is closed before the file is renamed under it.
    if (IsDamage(code)) {
        close();
        moveAside();
        code = openFile() ? prepareSchema() : SQLITE_CANTOPEN;
    }
    if (code == SQLITE_OK)
        return true;
    // Reported before close(), since ErrorText needs the handle.
    reportFailure(code == kLaterSchema
                      ? QCoreApplication::translate("Journal", "it was written by a later version of Admora")
                      : ErrorText(m_database));
    close();
    return false;
}

int SqliteJournalStore::prepareSchema() {
    // The journal mode cannot be changed to WAL inside a transaction, so this comes before BEGIN.
    // It is also the first statement to touch the content, so a file that is no database is
    // normally noticed here.
    int code = Execute(m_database, "PRAGMA journal_mode=WAL");
    if (code != SQLITE_OK)
        return sqlite3_extended_errcode(m_database);
    // Durable across a crash of the program; a power cut may lose the last rows, never the file.
    Execute(m_database, "PRAGMA synchronous=NORMAL");
    // The write lock is taken before the version is read. Were it read first, two programs
    // starting together could both see version 1 and both run the second step.
    if (Execute(m_database, "BEGIN IMMEDIATE") != SQLITE_OK)
        return sqlite3_extended_errcode(m_database);
    // The code is read before ROLLBACK, which would replace it. A statement that gave no row
    // without an error leaves SQLITE_OK, which must not be returned as success, so it becomes
    // SQLITE_ERROR.
    const auto fail = [this] {
        const int failed = sqlite3_extended_errcode(m_database);
        Execute(m_database, "ROLLBACK");
        return failed == SQLITE_OK ? SQLITE_ERROR : failed;
    };
    int version = -1;
    {
        Statement read(m_database, "PRAGMA user_version");
        if (!read.ok() || !read.step())
            return fail();
        version = static_cast<int>(read.number(0));
    }
    // A file of no table at all is as new as one just made, whatever version it claims.
    {
        Statement tables(m_database, "SELECT count(*) FROM sqlite_master");
        if (!tables.ok() || !tables.step())
            return fail();
        if (tables.number(0) == 0)
            version = 0;
    }
    // Nothing has been changed yet, so the rollback only gives back the lock and the newer file
    // stays as it was.
    if (version > kSchemaVersion) {
        Execute(m_database, "ROLLBACK");
        return kLaterSchema;
    }
    // A new file starts at 0 and runs both steps; a file of version 1 runs only kMigrations[1]. A
    // negative version is treated as 0 so that it cannot index before the array.
    for (int step = std::max(version, 0); step < kSchemaVersion; ++step)
        if (Execute(m_database, kMigrations[step]) != SQLITE_OK)
            return fail();
    const QByteArray setVersion = "PRAGMA user_version=" + QByteArray::number(kSchemaVersion);
    if (Execute(m_database, setVersion.constData()) != SQLITE_OK ||
        Execute(m_database, "COMMIT") != SQLITE_OK)
        return fail();
    return SQLITE_OK;
}

// Expects the connection to be closed already.
void SqliteJournalStore::moveAside() {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_options.path + QStringLiteral(".damaged-") + stamp;
    // Two damaged files within one second would get the same name; the second one ends in "-2"
    // instead.
    for (int n = 2; QFile::exists(aside); ++n)
        aside = m_options.path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    QFile::rename(m_options.path, aside);
    // The write-ahead log can hold committed rows not yet in the main file, so it goes along under
    // the matching name and is not left beside the new journal. The -shm file is only an index of
    // that log, which SQLite can rebuild, so it is removed.
    QFile::rename(m_options.path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(m_options.path + QStringLiteral("-shm"));
    m_movedAside = aside;
    if (m_options.log)
        m_options.log(QCoreApplication::translate(
                          "Journal", "The journal %1 was damaged; it was moved to %2 and a new one started.")
                          .arg(m_options.path, aside));
}

// Logs the first failure of a run of them. append clears the flag on its next success, so an
// outage gives one message however many rows it costs.
void SqliteJournalStore::reportFailure(const QString& reason) {
    if (m_failureReported)
        return;
    m_failureReported = true;
    if (m_options.log)
        m_options.log(
            QCoreApplication::translate(
                "Journal", "The journal %1 cannot be written (%2): actions go ahead without being recorded.")
                .arg(m_options.path, reason));
}

// One try at writing the row, in a transaction of its own. On failure code holds the SQLite
// reason, by which append decides whether a new file is worth trying, and entry.id is untouched.
bool SqliteJournalStore::appendOnce(JournalEntry& entry, int& code) {
    code = SQLITE_OK;
    Statement insert(m_database,
                     "INSERT INTO actions(uid, at_ms, account, nickname, list_server, game_server,"
                     " kind, target, summary, before_text, after_text, written_by)"
                     " VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    if (!insert.ok()) {
        code = insert.code();
        return false;
    }
    insert.bind(1, entry.uid);
    insert.bind(2, entry.utcMilliseconds);
    insert.bind(3, entry.account);
    insert.bind(4, entry.nickname);
    insert.bind(5, entry.listServer);
    insert.bind(6, entry.gameServer);
    insert.bind(7, JournalKindKey(entry.kind));
    insert.bind(8, entry.target);
    insert.bind(9, entry.summary);
    insert.bind(10, entry.before);
    insert.bind(11, entry.after);
    insert.bind(12, entry.writtenBy);
    if (Execute(m_database, "BEGIN IMMEDIATE") != SQLITE_OK) {
        code = sqlite3_extended_errcode(m_database);
        return false;
    }
    insert.step();
    if (!insert.done()) {
        code = sqlite3_extended_errcode(m_database);
        Execute(m_database, "ROLLBACK");
        return false;
    }
    // Read before the outbox insert, which would set the last rowid itself.
    const std::int64_t id = sqlite3_last_insert_rowid(m_database);
    // In the same transaction as the row: if queueing fails, the row is rolled back too, so no row
    // is kept that the shared journal would never be sent.
    if (m_options.queueForShared) {
        Statement queue(m_database, "INSERT INTO shared_outbox(action_id) VALUES(?)");
        queue.bind(1, id);
        if (!queue.ok() || (queue.step(), !queue.done())) {
            code = sqlite3_extended_errcode(m_database);
            Execute(m_database, "ROLLBACK");
            return false;
        }
    }
    if (Execute(m_database, "COMMIT") != SQLITE_OK) {
        code = sqlite3_extended_errcode(m_database);
        Execute(m_database, "ROLLBACK");
        return false;
    }
    // Set only after the commit, so the caller never holds the id of a row that was rolled back.
    entry.id = id;
    return true;
}

bool SqliteJournalStore::append(JournalEntry& entry) {
    // Chosen once and before the first try, so the retry in a new file writes the row under the
    // same uid. A uid the caller brought is kept.
    if (entry.uid.isEmpty())
        entry.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!m_database && !open())
        return false;
    int code = SQLITE_OK;
    if (appendOnce(entry, code)) {
        m_failureReported = false;
        return true;
    }
    // Only damage is worth a second try in a new file. On a lock that outlasted the wait, or a
    // full disk, the file stays in place and this row is given up.
    if (IsDamage(code)) {
        close();
        moveAside();
        if (open() && appendOnce(entry, code)) {
            m_failureReported = false;
            return true;
        }
    }
    reportFailure(m_database ? ErrorText(m_database)
                             : QCoreApplication::translate("Journal", "the file cannot be opened"));
    return false;
}

// -1 means the count could not be made, which callers must keep apart from 0, no matching rows.
std::int64_t SqliteJournalStore::count(const JournalFilter& filter) {
    if (!m_database)
        return -1;
    const JournalCondition condition = BuildJournalCondition(filter);
    Statement select(m_database, "SELECT count(*) FROM actions WHERE " + condition.sql.toUtf8());
    if (!select.ok())
        return -1;
    select.bind(1, condition);
    return select.step() ? select.number(0) : -1;
}

std::vector<std::int64_t> SqliteJournalStore::ids(const JournalFilter& filter, std::size_t limit) {
    std::vector<std::int64_t> found;
    if (!m_database)
        return found;
    const JournalCondition condition = BuildJournalCondition(filter);
    Statement select(m_database, "SELECT id FROM actions WHERE " + condition.sql.toUtf8() +
                                     " ORDER BY at_ms DESC, id DESC LIMIT ?");
    if (!select.ok())
        return found;
    const int next = select.bind(1, condition);
    // SQLite takes a negative LIMIT as none, so a limit of 0 asks for all matching ids. In
    // pendingShared, by contrast, 0 reaches SQLite as it is and gives no rows.
    select.bind(next, limit == 0 ? std::int64_t{-1} : static_cast<std::int64_t>(limit));
    if (limit != 0)
        found.reserve(limit);
    while (select.step())
        found.push_back(select.number(0));
    return found;
}

// Rows come back in the order of ids, not in the database's, and ids without a row are left out;
// the result can be shorter than the request and must not be paired with it by index.
std::vector<JournalEntry> SqliteJournalStore::rows(const std::vector<std::int64_t>& ids) {
    std::vector<JournalEntry> found;
    if (!m_database || ids.empty())
        return found;
    std::unordered_map<std::int64_t, JournalEntry> byId;
    // SQLite bounds the number of ? marks in one statement, so a long list is asked for in parts:
    // 1,200 ids make queries of 500, 500 and 200.
    constexpr std::size_t kChunk = 500;
    for (std::size_t from = 0; from < ids.size(); from += kChunk) {
        const std::size_t count = std::min(kChunk, ids.size() - from);
        QByteArray marks;
        for (std::size_t i = 0; i < count; ++i)
            marks += i == 0 ? "?" : ",?";
        Statement select(m_database,
                         QByteArray("SELECT ") + kColumns + " FROM actions WHERE id IN (" + marks + ")");
        if (!select.ok())
            return found;
        for (std::size_t i = 0; i < count; ++i)
            select.bind(static_cast<int>(i + 1), ids[from + i]);
        while (select.step()) {
            JournalEntry row = select.entry();
            byId.emplace(row.id, std::move(row));
        }
    }
    found.reserve(byId.size());
    for (const std::int64_t id : ids)
        if (auto it = byId.find(id); it != byId.end())
            found.push_back(std::move(it->second));
    return found;
}

// Hands over one row at a time without collecting them, so a large journal need not fit in memory.
// True means the end was reached or the callback stopped it by returning false; false means a
// failure, possibly after some rows were already handed over.
bool SqliteJournalStore::visit(const JournalFilter& filter, JournalOrder order,
                               const std::function<bool(const JournalEntry&)>& each) {
    if (!m_database)
        return false;
    const JournalCondition condition = BuildJournalCondition(filter);
    // The id follows the same direction as the time, so rows of one millisecond also keep a fixed
    // order and the two orders are exact reverses.
    const QByteArray direction = order == JournalOrder::NewestFirst ? " DESC" : " ASC";
    Statement select(m_database, QByteArray("SELECT ") + kColumns + " FROM actions WHERE " +
                                     condition.sql.toUtf8() + " ORDER BY at_ms" + direction + ", id" +
                                     direction);
    if (!select.ok())
        return false;
    select.bind(1, condition);
    while (select.step())
        if (!each(select.entry()))
            return true;
    return select.done();
}

// Ordered by id, the order of insertion here, and not by at_ms. Rows stay in the outbox until
// markShared removes them, so a second call before that returns the same ones.
std::vector<JournalEntry> SqliteJournalStore::pendingShared(std::size_t limit) {
    std::vector<JournalEntry> pending;
    if (!m_database)
        return pending;
    Statement select(m_database, QByteArray("SELECT ") + kColumns +
                                     " FROM actions WHERE id IN (SELECT action_id FROM shared_outbox)"
                                     " ORDER BY id LIMIT ?");
    if (!select.ok())
        return pending;
    select.bind(1, static_cast<std::int64_t>(limit));
    while (select.step())
        pending.push_back(select.entry());
    return pending;
}

// All ids leave the outbox or none does. An id no longer queued deletes nothing and is not an
// error, so confirming the same rows twice is fine.
bool SqliteJournalStore::markShared(const std::vector<std::int64_t>& ids) {
    if (!m_database)
        return false;
    Statement remove(m_database, "DELETE FROM shared_outbox WHERE action_id = ?");
    if (!remove.ok() || Execute(m_database, "BEGIN IMMEDIATE") != SQLITE_OK)
        return false;
    for (const std::int64_t id : ids) {
        remove.bind(1, id);
        remove.step();
        if (!remove.done()) {
            Execute(m_database, "ROLLBACK");
            return false;
        }
        // A finished statement has to be reset before it takes the next id.
        remove.reset();
    }
    return Execute(m_database, "COMMIT") == SQLITE_OK;
}
