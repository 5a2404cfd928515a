/*
 * Opens the run's own journal file, gives each session a recorder into that one store, and starts
 * the shared journal's uploader once the keyring has answered. Sessions can record before that
 * answer; a row written meanwhile pokes no uploader. Readers get an opener that looks at the
 * shared settings anew at each call.
 */
#include "app/ProgramJournal.h"

#include "core/Clock.h"
#include "core/Keyring.h"
#include "core/SharedJournal.h"

#include <QPointer>

ProgramJournal::ProgramJournal(const QString& programFolder, const Clock& clock, const Keyring* keyring,
                               JournalLog log, QObject* parent)
    : QObject(parent), m_configuration(LoadJournalConfiguration(programFolder)), m_clock(clock),
      m_shared(std::make_shared<Shared>()) {
    QPointer<ProgramJournal> self(this);
    // The uploader's thread writes lines too; the log is the window thread's.
    m_log = [self, log = std::move(log)](const QString& line) {
        if (!self.isNull())
            QMetaObject::invokeMethod(
                self.data(), [log, line] { log(line); }, Qt::QueuedConnection);
    };
    // m_log must be set by now: the options take it along, and the store and later the uploader
    // are made from them.
    m_localOptions = LocalJournalOptions(programFolder, m_configuration, clock.UtcMillisecondsNow(), m_log);
    m_store = std::make_unique<SqliteJournalStore>(m_localOptions);
    // Later opens of the file (the readers, the uploader) leave old rows to this one.
    m_localOptions.removeBeforeUtcMilliseconds.reset();
    if (!m_configuration.shared.isSet())
        return;
    // With no keyring, sharing starts at once without a password; a failed read ends the same way.
    if (keyring == nullptr) {
        startSharing(QString());
        return;
    }
    keyring->Read(SharedJournalKeyringServer(m_configuration.shared), m_configuration.shared.user, this,
                  [this](const Keyring::ReadResult& result) {
                      startSharing(result.outcome == Keyring::Outcome::Done
                                       ? QString::fromStdString(result.password)
                                       : QString());
                  });
}

ProgramJournal::~ProgramJournal() = default;

ActionJournal& ProgramJournal::addSession(std::function<JournalProfile()> profile) {
    auto journal = std::make_unique<SessionJournal>(m_store.get(), m_clock, std::move(profile));
    journal->setRecordedCallback([this] {
        if (m_uploader)
            m_uploader->poke();
        emit recorded();
    });
    // The recorders are held by pointer, so the returned reference stays good when the vector
    // grows.
    m_sessions.push_back(std::move(journal));
    return *m_sessions.back();
}

void ProgramJournal::startSharing(const QString& password) {
    SharedJournalSettings shared = m_configuration.shared;
    shared.password = password;
    {
        const std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->settings = shared;
    }
    m_uploader = std::make_unique<SharedJournalUploader>(m_localOptions, shared, m_log);
}

JournalOpener ProgramJournal::readerOpener() const {
    // The state is captured by its shared pointer, so an opener taken before the password came
    // still finds the settings later.
    return [shared = m_shared, local = m_localOptions]() -> std::unique_ptr<JournalStore> {
        std::optional<SharedJournalSettings> settings;
        {
            // Copied out under the lock, so that the opening itself runs without it.
            const std::lock_guard<std::mutex> guard(shared->lock);
            settings = shared->settings;
        }
        if (settings)
            return SharedJournalOpener(*settings, local)();
        SqliteJournalOptions reader = local;
        reader.log = {};
        return std::make_unique<SqliteJournalStore>(reader);
    };
}
