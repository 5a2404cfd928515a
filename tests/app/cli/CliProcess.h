#pragma once

// admora-cli as the shell runs it: a child process with its own program folder and
// environment, no keyring, and the test's event loop running meanwhile, so that fake
// servers in the test answer it.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

struct CliResult {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

class CliProcess final {
public:
    CliProcess();

    QString home() const { return m_home.path(); }
    QProcessEnvironment& environment() { return m_environment; }

    // Runs admora-cli --home HOME with the arguments; tick runs between rounds of the event
    // loop while it runs, and sendSignal (when set) is sent to it once started lets go.
    CliResult Run(const QStringList& arguments, const std::function<void()>& tick = {});
    // Starts it and returns at once; Finish waits for its end, after sending signal if not 0.
    void Start(const QStringList& arguments);
    // Whether standard output has come to hold part, within the run's limit or limitMs.
    bool WaitForOutput(const QByteArray& part, const std::function<void()>& tick = {});
    bool WaitForOutputFor(const QByteArray& part, int limitMs);
    CliResult Finish(int signal = 0, const std::function<void()>& tick = {});

private:
    bool waitForOutput(const QByteArray& part, int limitMs, const std::function<void()>& tick);

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    std::unique_ptr<class QProcess> m_process;
    QByteArray m_out;
};
