#pragma once

// Where the journal is and how long it keeps its rows, from the settings file of the
// program folder ([Journal] in admora.ini), and the options that open it.

#include "core/PostgresJournalStore.h"
#include "core/SqliteJournalStore.h"

#include <QString>
#include <cstdint>

struct JournalConfiguration {
    int retentionDays = kDefaultJournalRetentionDays;
    // Set when the options name a shared journal; its password is not here but in the keyring.
    SharedJournalSettings shared;
};

// "retentiondays" (1 to 36,500, else the default), "sharedhost", "sharedport",
// "shareddatabase", "shareduser".
JournalConfiguration LoadJournalConfiguration(const QString& programFolder);

// The own journal file, its rows older than the retention removed at this open, its
// outbox filled while a shared journal is set.
SqliteJournalOptions LocalJournalOptions(const QString& programFolder,
                                         const JournalConfiguration& configuration,
                                         std::int64_t nowUtcMilliseconds, JournalLog log);

// The keyring keeps the shared journal's password under this in place of a list server,
// with the database user as the account: "postgresql://HOST:PORT/DATABASE".
QString SharedJournalKeyringServer(const SharedJournalSettings& settings);
