#pragma once

// The journal the whole staff team shares, in a PostgreSQL database. Every staff member
// logs in with a role of their own that may only insert and read; the server writes who
// wrote each row. A row is known by its uid, so sending it again adds nothing.

#include "core/JournalStore.h"

#include <QString>

struct SharedJournalSettings {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    // From the keyring; never logged or stored in the clear.
    QString password;
    int connectTimeoutSeconds = 5;

    bool isSet() const { return !host.isEmpty() && !database.isEmpty() && !user.isEmpty(); }
};

class PostgresJournalStore final : public JournalStore {
public:
    // Connects at once; isOpen says whether it did. One connection, of this thread.
    explicit PostgresJournalStore(const SharedJournalSettings& settings, JournalLog log = {});
    ~PostgresJournalStore() override;
    PostgresJournalStore(const PostgresJournalStore&) = delete;
    PostgresJournalStore& operator=(const PostgresJournalStore&) = delete;

    bool isOpen() const;
    // Why the last call failed, as the server or the driver says it.
    const QString& lastError() const { return m_lastError; }

    bool append(JournalEntry& entry) override;
    // Each row once, in one transaction: all of them or none. A row the server holds
    // already (by its uid) counts as sent.
    bool appendAll(const std::vector<JournalEntry>& entries);
    std::int64_t count(const JournalFilter& filter) override;
    std::vector<std::int64_t> ids(const JournalFilter& filter, std::size_t limit) override;
    std::vector<JournalEntry> rows(const std::vector<std::int64_t>& ids) override;
    bool visit(const JournalFilter& filter, JournalOrder order,
               const std::function<bool(const JournalEntry&)>& each) override;

private:
    QString m_connectionName;
    QString m_lastError;
    JournalLog m_log;
};

// The database name a failed connection or a rejected row names in the log: never the
// password.
QString SharedJournalName(const SharedJournalSettings& settings);
