/*
 * Copies journal rows from the local SQLite store to the shared PostgreSQL one on a thread of its
 * own. A poke only posts a call to the worker, which opens both stores on first use, sends what is
 * pending and reports the count back to its owner. Rows stay pending locally until the shared
 * store has taken them, so an outage loses none. The opener at the end picks which of the two
 * stores a reader gets.
 */
#include "core/SharedJournal.h"

#include <QCoreApplication>
#include <QTimer>

// Sends batch after batch until nothing is pending: 250 rows with a batch of 100 go as 100, 100
// and 50, and a fourth, empty read returns 250. A failure in either store gives -1, even if
// earlier batches went through; those stay marked and are not counted. Marking comes after the
// append, since the other order could lose rows.
int UploadPendingRows(SqliteJournalStore& local, PostgresJournalStore& shared, std::size_t batch) {
    int sent = 0;
    for (;;) {
        const std::vector<JournalEntry> pending = local.pendingShared(batch);
        if (pending.empty())
            return sent;
        if (!shared.appendAll(pending))
            return -1;
        std::vector<std::int64_t> ids;
        ids.reserve(pending.size());
        for (const JournalEntry& entry : pending)
            ids.push_back(entry.id);
        // Should this fail, the rows go again next time and the shared journal drops them by uid.
        if (!local.markShared(ids))
            return -1;
        sent += static_cast<int>(pending.size());
    }
}

class SharedJournalUploader::Worker final : public QObject {
public:
    Worker(SqliteJournalOptions localOptions, SharedJournalSettings settings, JournalLog log, int retry,
           SharedJournalUploader* owner)
        : m_localOptions(std::move(localOptions)), m_settings(std::move(settings)), m_log(std::move(log)),
          m_owner(owner) {
        m_localOptions.log = m_log;
        // Without the cutoff, this connection asks for no removal of old rows when it opens.
        m_localOptions.removeBeforeUtcMilliseconds.reset();
        m_retry.setInterval(retry);
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, [this] { upload(); });
    }

    void upload() {
        m_retry.stop();
        if (!m_local)
            m_local = std::make_unique<SqliteJournalStore>(m_localOptions);
        // The store gets an empty log because outages are reported below, once each.
        if (!m_shared)
            m_shared = std::make_unique<PostgresJournalStore>(m_settings, JournalLog());
        const int sent = UploadPendingRows(*m_local, *m_shared);
        if (sent < 0) {
            // Said once per outage, not at every retry.
            if (m_reachable && m_log)
                m_log(QCoreApplication::translate(
                          "Journal",
                          "The shared journal %1 cannot be reached (%2): rows wait here until it can.")
                          .arg(SharedJournalName(m_settings), m_shared->lastError()));
            m_reachable = false;
            m_retry.start();
            return;
        }
        // m_reachable starts true, so a first failure is reported while a first success passes
        // silently.
        if (!m_reachable && m_log)
            m_log(QCoreApplication::translate("Journal", "The shared journal %1 can be reached again.")
                      .arg(SharedJournalName(m_settings)));
        m_reachable = true;
        // Queued to the owner, so the signal is emitted on the owner's thread and not on this one;
        // a run that sent nothing emits none.
        if (sent > 0)
            QMetaObject::invokeMethod(
                m_owner, [owner = m_owner, sent] { emit owner->rowsSent(sent); }, Qt::QueuedConnection);
    }

    void drop() {
        m_retry.stop();
        m_shared.reset();
        m_local.reset();
    }

private:
    SqliteJournalOptions m_localOptions;
    SharedJournalSettings m_settings;
    JournalLog m_log;
    SharedJournalUploader* m_owner;
    QTimer m_retry;
    bool m_reachable = true;
    std::unique_ptr<SqliteJournalStore> m_local;
    std::unique_ptr<PostgresJournalStore> m_shared;
};

SharedJournalUploader::SharedJournalUploader(SqliteJournalOptions localOptions,
                                             SharedJournalSettings settings, JournalLog log,
                                             int retryMilliseconds)
    : m_worker(
          new Worker(std::move(localOptions), std::move(settings), std::move(log), retryMilliseconds, this)) {
    // Works only because the worker was created without a parent; Qt refuses to move an object
    // that has one.
    m_worker->moveToThread(&m_thread);
    Worker* worker = m_worker;
    // Both connections close on the thread that opened them.
    connect(
        &m_thread, &QThread::finished, worker, [worker] { worker->drop(); }, Qt::DirectConnection);
    m_thread.setObjectName(QStringLiteral("shared journal"));
    m_thread.start();
    // Sends rows left pending by an earlier run without waiting for a new one.
    poke();
}

// An upload under way is finished first, as quit takes effect only back in the event loop. After
// wait the worker's connections are closed and nothing else runs on it, so it can be deleted from
// here.
SharedJournalUploader::~SharedJournalUploader() {
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

void SharedJournalUploader::poke() {
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->upload(); }, Qt::QueuedConnection);
}

// The choice is made anew at each call of the opener: the shared store if it opens, else the local
// one. The settings are captured by value, so the opener may outlive its creator.
JournalOpener SharedJournalOpener(SharedJournalSettings settings, SqliteJournalOptions localOptions) {
    localOptions.removeBeforeUtcMilliseconds.reset();
    return [settings, localOptions]() -> std::unique_ptr<JournalStore> {
        auto shared = std::make_unique<PostgresJournalStore>(settings);
        if (shared->isOpen())
            return shared;
        return std::make_unique<SqliteJournalStore>(localOptions);
    };
}
