#include "Database.h"

#include <sqlite3.h>

namespace {
// SQLite keeps only the message of the latest call on the connection, so this must come right
// after the failed one.
[[noreturn]] void Fail(sqlite3* database, const std::string& what) {
    throw DatabaseError(what + ": " + sqlite3_errmsg(database));
}
}  // namespace

Statement::Statement(sqlite3* database, std::string_view sql) : m_database(database) {
    if (sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) != SQLITE_OK)
        Fail(database, "prepare");
}

Statement::~Statement() { sqlite3_finalize(m_statement); }

Statement& Statement::Bind(int index, std::string_view text) {
    // Stored as text for LIKE and the comparisons; SQLite keeps the 8-bit bytes as they are.
    if (sqlite3_bind_text64(m_statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        Fail(m_database, "bind");
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        Fail(m_database, "bind");
    return *this;
}

bool Statement::Step() {
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        Fail(m_database, "step");
    return false;
}

void Statement::Run() {
    while (Step()) {
    }
}

std::string Statement::Text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

std::int64_t Statement::Integer(int column) const { return sqlite3_column_int64(m_statement, column); }

Database::Database(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &m_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string message = m_database ? sqlite3_errmsg(m_database) : "out of memory";
        sqlite3_close(m_database);
        throw DatabaseError("open " + path + ": " + message);
    }
    Execute("PRAGMA foreign_keys = ON");
}

Database::~Database() { sqlite3_close(m_database); }

void Database::Execute(std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_database, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown";
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

std::int64_t Database::changes() const { return sqlite3_changes(m_database); }
