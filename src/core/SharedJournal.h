#pragma once

// The way rows reach the shared journal: each is first committed to the local file with
// an outbox entry, then sent from the outbox on a thread of its own, and taken out of it
// only once the shared journal has committed it. A row sent again after a lost answer
// is known there by its uid and not added twice; an outage only makes the outbox longer.

#include "core/PostgresJournalStore.h"
#include "core/SqliteJournalStore.h"

#include <QObject>
#include <QThread>
#include <memory>

// The rows of the outbox sent oldest first, batch by batch until it is empty: how many
// went, or -1 when the shared journal did not take them (they stay in the outbox).
int UploadPendingRows(SqliteJournalStore& local, PostgresJournalStore& shared, std::size_t batch = 200);

class SharedJournalUploader final : public QObject {
    Q_OBJECT

public:
    // localOptions: the client's own journal file (its outbox); retryMilliseconds: how
    // soon an unreachable shared journal is tried again.
    SharedJournalUploader(SqliteJournalOptions localOptions, SharedJournalSettings settings, JournalLog log,
                          int retryMilliseconds = 10'000);
    ~SharedJournalUploader() override;

    // Rows were queued: send them now rather than at the next retry.
    void poke();

signals:
    // On the uploader's thread's behalf, delivered to the thread that made it.
    void rowsSent(int rows);

private:
    class Worker;
    QThread m_thread;
    Worker* m_worker;
};

// The reader of the journal when a shared one is set: the shared journal while it can
// be reached, else the client's own file (its own rows only).
JournalOpener SharedJournalOpener(SharedJournalSettings settings, SqliteJournalOptions localOptions);
