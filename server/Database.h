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

class Statement final {
public:
    Statement(sqlite3* database, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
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

class Database final {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement Prepare(std::string_view sql) { return Statement(m_database, sql); }
    void Execute(std::string_view sql);
    std::int64_t changes() const;

private:
    sqlite3* m_database = nullptr;
};
