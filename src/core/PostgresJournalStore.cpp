/*
 * Stores journal entries in the journal_actions table of a PostgreSQL server, over a Qt connection
 * registered under a name unique to each store. The methods look that connection up by name, so
 * the constructor registers it and the destructor removes it last. Writes go through appendAll,
 * which runs one transaction and can reopen a closed connection. Filtered reads turn the filter
 * into SQL with placeholders, bind its values in order and read the result columns by position. A
 * failed call leaves its reason in m_lastError.
 */
#include "core/PostgresJournalStore.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <type_traits>
#include <unordered_map>

namespace {

// EntryOf reads these by position, from 0 for id to 12 for written_by, so a column added or moved
// here has to change there too.
const QString kColumns =
    QStringLiteral("id, uid, at_ms, account, nickname, list_server, game_server, kind, target, "
                   "summary, before_text, after_text, written_by");

// Qt sends a null QString as NULL; a text column of the journal is never NULL.
QString Text(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// An absent text goes out as a typed NULL, while a present one goes through Text and is at least
// empty. That keeps "no value" apart from "an empty value" when EntryOf reads the row back.
QVariant Optional(const std::optional<QString>& text) {
    return text ? QVariant(Text(*text)) : QVariant(QMetaType::fromType<QString>());
}

// Binds by position: the values have to be in the order of the placeholders in condition.sql.
// Whatever is not text goes out as qlonglong, since std::int64_t may be a plain long, which
// QVariant's constructors find ambiguous.
void Bind(QSqlQuery& query, const JournalCondition& condition) {
    for (const JournalValue& value : condition.values)
        std::visit(
            [&query](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>)
                    query.addBindValue(v);
                else
                    query.addBindValue(QVariant::fromValue<qlonglong>(v));
            },
            value);
}

JournalEntry EntryOf(const QSqlQuery& query) {
    JournalEntry row;
    row.id = query.value(0).toLongLong();
    row.uid = query.value(1).toString();
    row.utcMilliseconds = query.value(2).toLongLong();
    row.account = query.value(3).toString();
    row.nickname = query.value(4).toString();
    row.listServer = query.value(5).toString();
    row.gameServer = query.value(6).toString();
    // A key that JournalKindFromKey does not map becomes Revert, so the row is still returned.
    row.kind = JournalKindFromKey(query.value(7).toString()).value_or(JournalKind::Revert);
    row.target = query.value(8).toString();
    row.summary = query.value(9).toString();
    if (!query.value(10).isNull())
        row.before = query.value(10).toString();
    if (!query.value(11).isNull())
        row.after = query.value(11).toString();
    row.writtenBy = query.value(12).toString();
    return row;
}

} // namespace

QString SharedJournalName(const SharedJournalSettings& settings) {
    return QStringLiteral("%1@%2:%3/%4")
        .arg(settings.user, settings.host)
        .arg(settings.port)
        .arg(settings.database);
}

PostgresJournalStore::PostgresJournalStore(const SharedJournalSettings& settings, JournalLog log)
    : m_connectionName(QStringLiteral("admora-journal-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_log(std::move(log)) {
    // Qt's connections are per thread and by name: each store has one of its own.
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    database.setHostName(settings.host);
    database.setPort(settings.port);
    database.setDatabaseName(settings.database);
    database.setUserName(settings.user);
    database.setPassword(settings.password);
    database.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(settings.connectTimeoutSeconds));
    // After a failed open the connection stays registered with its settings, which is what lets
    // appendAll open it later.
    if (!database.open()) {
        m_lastError = database.lastError().text();
        if (m_log)
            m_log(QCoreApplication::translate(
                      "Journal", "The shared journal %1 cannot be reached (%2): rows wait here until it can.")
                      .arg(SharedJournalName(settings), m_lastError));
    }
}

PostgresJournalStore::~PostgresJournalStore() {
    {
        // This handle has to be gone before removeDatabase runs, or Qt warns that the connection
        // is still in use; the inner braces end its life in time. The false keeps the lookup from
        // opening a closed connection.
        QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool PostgresJournalStore::isOpen() const {
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

// The new uid is written into the caller's entry before sending, so a retry with that entry after
// a failure carries the same uid and cannot add a second row.
bool PostgresJournalStore::append(JournalEntry& entry) {
    if (entry.uid.isEmpty())
        entry.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return appendAll({entry});
}

// Each entry needs its uid already, as only append fills in a missing one; entries that share a
// uid, even an empty one, end up as one row.
bool PostgresJournalStore::appendAll(const std::vector<JournalEntry>& entries) {
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    if (!database.isOpen() && !database.open()) {
        m_lastError = database.lastError().text();
        return false;
    }
    if (!database.transaction()) {
        m_lastError = database.lastError().text();
        // A connection the server dropped is opened again on the next call.
        database.close();
        return false;
    }
    QSqlQuery insert(database);
    // written_by is left to the server's DEFAULT current_user: no client names the writer.
    insert.prepare(QStringLiteral("INSERT INTO journal_actions(uid, at_ms, account, nickname, list_server,"
                                  " game_server, kind, target, summary, before_text, after_text)"
                                  " VALUES(?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT (uid) DO NOTHING"));
    // The statement is prepared once and run per entry; the binds have to follow the column list
    // of the INSERT.
    for (const JournalEntry& entry : entries) {
        insert.addBindValue(Text(entry.uid));
        insert.addBindValue(QVariant::fromValue<qlonglong>(entry.utcMilliseconds));
        insert.addBindValue(Text(entry.account));
        insert.addBindValue(Text(entry.nickname));
        insert.addBindValue(Text(entry.listServer));
        insert.addBindValue(Text(entry.gameServer));
        insert.addBindValue(JournalKindKey(entry.kind));
        insert.addBindValue(Text(entry.target));
        insert.addBindValue(Text(entry.summary));
        insert.addBindValue(Optional(entry.before));
        insert.addBindValue(Optional(entry.after));
        if (!insert.exec()) {
            m_lastError = insert.lastError().text();
            database.rollback();
            // A refused row leaves the connection open, but a lost one is closed so that the next
            // call opens it anew.
            if (!database.isOpen() || insert.lastError().type() == QSqlError::ConnectionError)
                database.close();
            return false;
        }
    }
    // After a failed commit it can be unknown whether the server kept the rows. Sending them again
    // adds no duplicates, because ON CONFLICT skips the uids already there.
    if (!database.commit()) {
        m_lastError = database.lastError().text();
        database.rollback();
        database.close();
        return false;
    }
    return true;
}

std::int64_t PostgresJournalStore::count(const JournalFilter& filter) {
    const JournalCondition condition = BuildJournalCondition(filter);
    QSqlQuery select(QSqlDatabase::database(m_connectionName, false));
    select.prepare(QStringLiteral("SELECT count(*) FROM journal_actions WHERE ") + condition.sql);
    Bind(select, condition);
    if (!select.exec() || !select.next()) {
        m_lastError = select.lastError().text();
        return -1;
    }
    return select.value(0).toLongLong();
}

// Rows of the same millisecond are ordered by id. A limit of 0 means no limit, and a failed query
// returns an empty list, just like a filter that matches nothing.
std::vector<std::int64_t> PostgresJournalStore::ids(const JournalFilter& filter, std::size_t limit) {
    std::vector<std::int64_t> found;
    const JournalCondition condition = BuildJournalCondition(filter);
    QSqlQuery select(QSqlDatabase::database(m_connectionName, false));
    select.setForwardOnly(true);
    select.prepare(QStringLiteral("SELECT id FROM journal_actions WHERE ") + condition.sql +
                   QStringLiteral(" ORDER BY at_ms DESC, id DESC") +
                   (limit == 0 ? QString() : QStringLiteral(" LIMIT %1").arg(limit)));
    Bind(select, condition);
    if (!select.exec()) {
        m_lastError = select.lastError().text();
        return found;
    }
    while (select.next())
        found.push_back(select.value(0).toLongLong());
    return found;
}

std::vector<JournalEntry> PostgresJournalStore::rows(const std::vector<std::int64_t>& ids) {
    std::vector<JournalEntry> found;
    // PostgreSQL does not accept an empty IN (), so an empty request never becomes a query.
    if (ids.empty())
        return found;
    QStringList marks;
    for (std::size_t i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery select(QSqlDatabase::database(m_connectionName, false));
    select.setForwardOnly(true);
    select.prepare(QStringLiteral("SELECT ") + kColumns +
                   QStringLiteral(" FROM journal_actions WHERE id IN (") + marks.join(QLatin1Char(',')) +
                   QLatin1Char(')'));
    for (const std::int64_t id : ids)
        select.addBindValue(QVariant::fromValue<qlonglong>(id));
    if (!select.exec()) {
        m_lastError = select.lastError().text();
        return found;
    }
    // The server may return the rows in any order; collecting them by id lets the loop below
    // follow the order of ids. An id without a row is left out.
    std::unordered_map<std::int64_t, JournalEntry> byId;
    while (select.next()) {
        JournalEntry row = EntryOf(select);
        byId.emplace(row.id, std::move(row));
    }
    for (const std::int64_t id : ids)
        if (auto it = byId.find(id); it != byId.end())
            found.push_back(std::move(it->second));
    return found;
}

// When each returns false the walk ends early and still counts as success. In forward-only mode
// rows may still be arriving while each runs, so it must not start another query on this store's
// connection.
bool PostgresJournalStore::visit(const JournalFilter& filter, JournalOrder order,
                                 const std::function<bool(const JournalEntry&)>& each) {
    const JournalCondition condition = BuildJournalCondition(filter);
    const QString direction =
        order == JournalOrder::NewestFirst ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QSqlQuery select(QSqlDatabase::database(m_connectionName, false));
    select.setForwardOnly(true);
    select.prepare(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM journal_actions WHERE ") +
                   condition.sql + QStringLiteral(" ORDER BY at_ms") + direction + QStringLiteral(", id") +
                   direction);
    Bind(select, condition);
    if (!select.exec()) {
        m_lastError = select.lastError().text();
        return false;
    }
    while (select.next())
        if (!each(EntryOf(select)))
            break;
    return true;
}
