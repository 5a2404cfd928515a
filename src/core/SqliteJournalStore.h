#pragma once

// The journal in one SQLite file of the program folder, written by the client and by
// admora-cli at once: write-ahead log, a bounded wait for the other's lock, owner-only
// files whatever the umask. A damaged file is moved aside and a new one started; one
// made by a later schema version is left alone and not written.

#include "core/JournalStore.h"

#include <QString>
#include <cstdint>
#include <optional>

struct sqlite3;

inline constexpr char kJournalFileName[] = "journal.sqlite";

struct SqliteJournalOptions {
    QString path;
    JournalLog log;
    // How long a write waits for another writer's lock before the row is given up.
    int busyTimeoutMilliseconds = 1000;
    // Rows older than this are removed when the store opens (the start of a program).
    std::optional<std::int64_t> removeBeforeUtcMilliseconds;
    // Each appended row also waits in the outbox for the shared journal.
    bool queueForShared = false;
};

class SqliteJournalStore final : public JournalStore {
public:
    // The schema this build writes; older files are brought up to it on open.
    static constexpr int kSchemaVersion = 2;

    explicit SqliteJournalStore(SqliteJournalOptions options);
    ~SqliteJournalStore() override;
    SqliteJournalStore(const SqliteJournalStore&) = delete;
    SqliteJournalStore& operator=(const SqliteJournalStore&) = delete;

    bool isOpen() const { return m_database != nullptr; }
    // The file a damaged journal was moved to on this open, if one was.
    const QString& movedAsidePath() const { return m_movedAside; }

    bool append(JournalEntry& entry) override;
    std::int64_t count(const JournalFilter& filter) override;
    std::vector<std::int64_t> ids(const JournalFilter& filter, std::size_t limit) override;
    std::vector<JournalEntry> rows(const std::vector<std::int64_t>& ids) override;
    bool visit(const JournalFilter& filter, JournalOrder order,
               const std::function<bool(const JournalEntry&)>& each) override;

    // The outbox of the shared journal: rows not yet confirmed there, oldest first.
    std::vector<JournalEntry> pendingShared(std::size_t limit);
    bool markShared(const std::vector<std::int64_t>& ids);

private:
    bool open();
    bool openFile();
    void close();
    // SQLITE_OK, or why the file cannot serve: damaged, locked, from a later schema.
    int prepareSchema();
    void moveAside();
    bool appendOnce(JournalEntry& entry, int& code);
    void reportFailure(const QString& reason);

    SqliteJournalOptions m_options;
    sqlite3* m_database = nullptr;
    QString m_movedAside;
    bool m_failureReported = false;
};

// "journal.sqlite" in the program folder.
QString JournalPath(const QString& programFolder);
