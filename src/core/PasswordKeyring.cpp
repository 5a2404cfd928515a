/*
 * Reads, writes and deletes passwords in the desktop keyring, with one QtKeychain job per call.
 * Each method sets the job's key from list server and account and passes it to RunJob, which waits
 * in a nested event loop; OutcomeOf then turns the job, or the null left by a timeout, into an
 * Outcome. Timers and other events still run during the wait, so a caller's state may have changed
 * when the call returns.
 */
#include "core/PasswordKeyring.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("org.admora.Admora");

QString KeyOf(const QString& listServer, const QString& account) { return listServer + u'/' + account; }

// Starts the job and waits for its answer. A job that does not answer in time is left
// to delete itself whenever it finishes, since the keyring may still call back into it.
template <typename JobType>
std::unique_ptr<JobType> RunJob(std::unique_ptr<JobType> job, int timeoutMs) {
    // The error and the password are read from the job after it has finished, so it must not
    // delete itself by then.
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(); its quit() would then have come before exec(), and the loop
    // would run until the timeout.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        // The handler refers to finished and loop, which end with this function, while the job may
        // live on.
        QObject::disconnect(job.get(), nullptr, &loop, nullptr);
        job->setAutoDelete(true);
        job.release();
    }
    return job;
}

PasswordKeyring::Outcome OutcomeOf(const QKeychain::Job* job) {
    if (job == nullptr)
        return PasswordKeyring::Outcome::NoKeyring;
    switch (job->error()) {
    case QKeychain::NoError:
        return PasswordKeyring::Outcome::Done;
    case QKeychain::EntryNotFound:
        return PasswordKeyring::Outcome::NotFound;
    default:
        return PasswordKeyring::Outcome::NoKeyring;
    }
}

} // namespace

PasswordKeyring::ReadResult PasswordKeyring::Read(const QString& listServer, const QString& account) const {
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(kService);
    job->setKey(KeyOf(listServer, account));
    job = RunJob(std::move(job), m_timeoutMs);
    ReadResult result{OutcomeOf(job.get()), {}};
    // After a timeout job is null, which OutcomeOf reports as NoKeyring, so it is followed here
    // only when it exists.
    if (result.outcome == Outcome::Done) {
        const QByteArray bytes = job->binaryData();
        result.password.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return result;
}

PasswordKeyring::Outcome PasswordKeyring::Write(const QString& listServer, const QString& account,
                                                const std::string& password) const {
    auto job = std::make_unique<QKeychain::WritePasswordJob>(kService);
    job->setKey(KeyOf(listServer, account));
    job->setBinaryData(QByteArray(password.data(), static_cast<qsizetype>(password.size())));
    return OutcomeOf(RunJob(std::move(job), m_timeoutMs).get());
}

PasswordKeyring::Outcome PasswordKeyring::Forget(const QString& listServer, const QString& account) const {
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(kService);
    job->setKey(KeyOf(listServer, account));
    return OutcomeOf(RunJob(std::move(job), m_timeoutMs).get());
}
