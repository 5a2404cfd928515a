/*
 * Runs the command-line client as a child process and keeps the test's own event loop turning
 * while it waits, so that servers living in the test can answer. Start creates the process and has
 * to come before the waiting methods and Finish, which use it. Output that a wait has read is gone
 * from the process, so it gathers in m_out, and Finish puts it in front of what is left.
 */
#include "CliProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <csignal>

namespace {

// Bounds that hold on a loaded two-core machine: a run logs in twice and waits a second.
constexpr int kRunLimitMs = 90000;

} // namespace

CliProcess::CliProcess() : m_environment(QProcessEnvironment::systemEnvironment()) {
    // Values from the shell that runs the tests must not reach the child, or results would depend
    // on the machine.
    m_environment.remove(QStringLiteral("ADMORA_PASSWORD"));
    m_environment.remove(QStringLiteral("ADMORA_HOME"));
    // No desktop keyring here, and none is waited for.
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                         QStringLiteral("unix:path=/nonexistent/bus"));
}

void CliProcess::Start(const QStringList& arguments) {
    // A new process for each start, while the home folder stays: one object can run several
    // commands that find each other's files. The gathered output is emptied so that a wait cannot
    // match an earlier run.
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(m_environment);
    m_process->setWorkingDirectory(m_home.path());
    m_out.clear();
    m_process->start(QStringLiteral(ADMORA_CLI_PATH), QStringList{"--home", m_home.path()} + arguments);
    m_process->waitForStarted();
}

bool CliProcess::WaitForOutput(const QByteArray& part, const std::function<void()>& tick) {
    return waitForOutput(part, kRunLimitMs, tick);
}

bool CliProcess::WaitForOutputFor(const QByteArray& part, int limitMs) {
    return waitForOutput(part, limitMs, {});
}

bool CliProcess::waitForOutput(const QByteArray& part, int limitMs, const std::function<void()>& tick) {
    const QDeadlineTimer deadline(limitMs);
    while (!deadline.hasExpired()) {
        // Read before the state is looked at, so that the last words of a child that has just
        // ended still count. The search covers all output so far, so a part that arrives in two
        // pieces is found.
        m_out += m_process->readAllStandardOutput();
        if (m_out.contains(part))
            return true;
        if (m_process->state() == QProcess::NotRunning)
            return false;
        // Waiting on the process alone would leave the test's sockets and timers unserved, so the
        // two short waits take turns.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_process->waitForReadyRead(10);
        if (tick)
            tick();
    }
    return false;
}

CliResult CliProcess::Finish(int signal, const std::function<void()>& tick) {
    if (signal != 0)
        ::kill(static_cast<pid_t>(m_process->processId()), signal);
    const QDeadlineTimer deadline(kRunLimitMs);
    while (m_process->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_process->waitForFinished(10);
        if (tick)
            tick();
    }
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished();
        return {-1, m_out, m_process->readAllStandardError()};
    }
    CliResult result;
    // An exit code means something only after a normal exit; a child ended by a signal gives -1,
    // which no exit status can be.
    result.status = m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
    result.out = m_out + m_process->readAllStandardOutput();
    result.err = m_process->readAllStandardError();
    return result;
}

CliResult CliProcess::Run(const QStringList& arguments, const std::function<void()>& tick) {
    Start(arguments);
    return Finish(0, tick);
}
