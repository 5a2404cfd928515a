#pragma once

// The journal of this run: the own file, what the windows record into, the shared
// journal's uploader when the options name one, and the opener the Journal window reads
// with. Its log lines reach the main window's log on the window thread, whichever
// thread wrote them.

#include "core/JournalSettings.h"
#include "core/SessionJournal.h"

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class Clock;
class Keyring;
class SharedJournalUploader;

class ProgramJournal final : public QObject {
    Q_OBJECT

public:
    ProgramJournal(const QString& programFolder, const Clock& clock, const Keyring* keyring, JournalLog log,
                   QObject* parent = nullptr);
    ~ProgramJournal() override;

    // What one session records into, stamped with profile: who is logged in where when a
    // row is written. Every session's rows go to the one file.
    ActionJournal& addSession(std::function<JournalProfile()> profile);
    // Each call a reader of its own: the shared journal while it can be reached, else the own file.
    JournalOpener readerOpener() const;

signals:
    // A row was written: an open Journal window shows it.
    void recorded();

private:
    void startSharing(const QString& password);

    JournalConfiguration m_configuration;
    SqliteJournalOptions m_localOptions;
    std::unique_ptr<SqliteJournalStore> m_store;
    const Clock& m_clock;
    std::vector<std::unique_ptr<SessionJournal>> m_sessions;
    std::unique_ptr<SharedJournalUploader> m_uploader;
    JournalLog m_log;
    // Read by the readers' threads, set once the keyring has answered.
    struct Shared {
        std::mutex lock;
        std::optional<SharedJournalSettings> settings;
    };
    std::shared_ptr<Shared> m_shared;
};
