#pragma once

// A thin owner of one SQLite connection and its prepared statements. Every value from
// outside goes in through Bind; no statement text is ever built from client input.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class DatabaseError final : public std::runtime_error {
    using runtime_error::runtime_error;
};

class TStatement final {
public:
    TStatement(sqlite3* database, std::string_view sql);
    ~TStatement();
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    // Parameters count from 1, as in SQLite.
    TStatement& Bind(int index, std::string_view text);
    TStatement& Bind(int index, std::int64_t value);
    // True while a row is there.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    std::string Text(int column) const;
    std::int64_t Integer(int column) const;

private:
    sqlite3* m_database;
    sqlite3_stmt* m_statement = nullptr;
};

class TDatabase final {
public:
    explicit TDatabase(const std::string& path);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    TStatement Prepare(std::string_view sql) { return TStatement(m_database, sql); }
    void Execute(std::string_view sql);
    std::int64_t changes() const;

private:
    sqlite3* m_database = nullptr;
};
