/*
 * Reads, writes and deletes keyring passwords without blocking the caller. Each method builds a
 * job for one key and passes it to Start, which runs it later from the event loop, sets a timer
 * against it and calls back at most once. The callback turns the finished job, or null after a
 * timeout, into an outcome for the caller. The caller therefore needs a running event loop and a
 * context object that lives until the answer.
 */
#include "core/PasswordKeyring.h"

#include <QPointer>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

// Shared by the three kinds of job. Passwords are stored under this name, so after a change the
// ones saved before would no longer be found.
const QString kService = QStringLiteral("org.admora.Admora");

QString KeyOf(const QString& listServer, const QString& account) { return listServer + u'/' + account; }

// A missing entry is kept apart from the other errors because the keyring did answer. Every other
// error, such as a refused access, counts as having no keyring.
Keyring::Outcome OutcomeOf(const QKeychain::Job& job) {
    switch (job.error()) {
    case QKeychain::NoError:
        return Keyring::Outcome::Done;
    case QKeychain::EntryNotFound:
        return Keyring::Outcome::NotFound;
    default:
        return Keyring::Outcome::NoKeyring;
    }
}

// Starts the job; the first of its answer and the timeout is handed on, once, and only
// while the caller's context lives. The job deletes itself whenever the keyring is done
// with it, since the keyring may still call back into it after the timeout.
template <typename JobType>
void Start(JobType* job, int timeoutMs, const QObject* context,
           std::function<void(const JobType*)> deliver) {
    // Shared by the two connections below, so it lives as long as either of them. A null from
    // stands for the timeout.
    struct Pending {
        QPointer<const QObject> context;
        std::function<void(const JobType*)> deliver;
        bool answered = false;
        void Answer(const JobType* from) {
            if (answered)
                return;
            // Set before deliver runs, so a second signal that arrives while the callback is still
            // busy is dropped too.
            answered = true;
            // A null context ends here as well: the answer would never be delivered.
            if (!context.isNull())
                deliver(from);
        }
    };
    auto pending = std::make_shared<Pending>(Pending{context, std::move(deliver)});
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, job, [pending, job] { pending->Answer(job); });
    // The timer is a child of the job, so it goes when the job deletes itself and cannot fire
    // afterwards.
    auto* timer = new QTimer(job);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, job, [pending] { pending->Answer(nullptr); });
    timer->start(timeoutMs);
    // Started from the event loop, so that no answer ever comes from inside the call.
    QTimer::singleShot(0, job, [job] { job->start(); });
}

} // namespace

void PasswordKeyring::Read(const QString& listServer, const QString& account, const QObject* context,
                           ReadAnswer answer) const {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(KeyOf(listServer, account));
    Start<QKeychain::ReadPasswordJob>(job, m_timeoutMs, context,
                                      [answer = std::move(answer)](const QKeychain::ReadPasswordJob* done) {
                                          ReadResult result;
                                          // After a timeout done is null, and the result keeps the
                                          // outcome that ReadResult starts with.
                                          if (done != nullptr)
                                              result.outcome = OutcomeOf(*done);
                                          if (result.outcome == Outcome::Done) {
                                              const QByteArray bytes = done->binaryData();
                                              // Copied by length, so a zero byte inside the
                                              // password does not cut it short.
                                              result.password.assign(bytes.constData(),
                                                                     static_cast<std::size_t>(bytes.size()));
                                          }
                                          answer(result);
                                      });
}

void PasswordKeyring::Write(const QString& listServer, const QString& account, const std::string& password,
                            const QObject* context, Answer answer) const {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(KeyOf(listServer, account));
    // Stored as bytes because Read fetches bytes. QByteArray makes its own copy here, so the
    // caller's string need not outlive the call.
    job->setBinaryData(QByteArray(password.data(), static_cast<qsizetype>(password.size())));
    Start<QKeychain::WritePasswordJob>(job, m_timeoutMs, context,
                                       [answer = std::move(answer)](const QKeychain::WritePasswordJob* done) {
                                           answer(done != nullptr ? OutcomeOf(*done) : Outcome::NoKeyring);
                                       });
}

// Deleting an entry that does not exist is answered NotFound, not Done.
void PasswordKeyring::Forget(const QString& listServer, const QString& account, const QObject* context,
                             Answer answer) const {
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(KeyOf(listServer, account));
    Start<QKeychain::DeletePasswordJob>(job, m_timeoutMs, context,
                                        [answer = std::move(answer)](const QKeychain::DeletePasswordJob* done) {
                                            answer(done != nullptr ? OutcomeOf(*done) : Outcome::NoKeyring);
                                        });
}
