// From launch to the first list-server contact: the real program, started with the
// command line of an unattended login (--connect, the password from a file), on the
// offscreen platform, against a list server that only accepts. Ours: a session bus on
// which no keyring answers, either because none is there or because the keyring's name
// is owned by a peer that never replies (as a keyring waiting for its unlock prompt
// does). The floor: the same start without any session bus, where the keyring's
// absence is known at once. The program must not wait for the keyring before it
// speaks to the list server.

#include "RatioReporter.h"
#include "SideBySide.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kContactTimeoutMs = 60000;

// A loopback port that only accepts, standing for the list server.
class Listener final {
public:
    Listener() {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(m_socket, 4) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
    }
    ~Listener() { close(m_socket); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int port() const { return m_port; }
    bool AcceptOne() const {
        pollfd waiting{m_socket, POLLIN, 0};
        if (poll(&waiting, 1, kContactTimeoutMs) != 1)
            return false;
        const int peer = accept(m_socket, nullptr, nullptr);
        if (peer < 0)
            return false;
        close(peer);
        return true;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

// Owns the keyring's name on the bus and takes every call without ever answering it.
class SilentKeyring final : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
    QString introspect(const QString&) const override { return {}; }
};

// A session bus of the benchmark's own, with no keyring of the machine's in it.
class PrivateBus final {
public:
    explicit PrivateBus(const QString& folder) {
        const QString config = folder + QStringLiteral("/bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write("<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                       QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
            std::abort();
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateBus() {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return m_address; }

    // From now on, the keyring's name is taken and nothing answers for it.
    void TakeTheKeyringsName() {
        QDBusConnection connection = QDBusConnection::connectToBus(m_address, QStringLiteral("silent-keyring"));
        if (!connection.isConnected() ||
            !connection.registerVirtualObject(QStringLiteral("/"), &m_silent, QDBusConnection::SubPath) ||
            !connection.registerService(QStringLiteral("org.freedesktop.secrets")))
            std::abort();
    }

private:
    QProcess m_daemon;
    QString m_address;
    SilentKeyring m_silent;
};

class Launch final {
public:
    Launch() {
        if (!m_home.isValid())
            std::abort();
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_home.path() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile password(m_home.path() + QStringLiteral("/password"));
        if (!password.open(QIODevice::WriteOnly))
            std::abort();
        password.write("secret\n");
    }

    QString folder() const { return m_home.path(); }

    // Seconds from the launch to the list server's accept; the program is ended then.
    double SecondsToContact(const QString& busAddress) const {
        const Listener listServer;
        const std::string home = m_home.path().toStdString();
        const std::vector<std::string> arguments{ADMORA_PROGRAM,
                                                 "--home",
                                                 home + "/admora",
                                                 "--list-server",
                                                 "127.0.0.1:" + std::to_string(listServer.port()),
                                                 "--account",
                                                 "bench",
                                                 "--password-file",
                                                 home + "/password",
                                                 "--connect",
                                                 "Bench"};
        std::vector<std::string> environment;
        const std::vector<std::string> replaced{"DBUS_SESSION_BUS_ADDRESS=", "DISPLAY=", "WAYLAND_DISPLAY=",
                                                "QT_QPA_PLATFORM=", "HOME=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=",
                                                "XDG_DATA_HOME=", "XDG_CURRENT_DESKTOP="};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable(*entry);
            if (std::none_of(replaced.begin(), replaced.end(),
                             [&variable](const std::string& name) { return variable.starts_with(name); }))
                environment.push_back(variable);
        }
        environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress.toStdString());
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        environment.push_back("HOME=" + home);
        environment.push_back("XDG_RUNTIME_DIR=" + home + "/run");
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : environment)
            envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), envp.data()) != 0)
            std::abort();
        const bool contacted = listServer.AcceptOne();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        posix_spawn_file_actions_destroy(&quiet);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return contacted ? spent.count() : static_cast<double>(kContactTimeoutMs) / 1000.0;
    }

private:
    QTemporaryDir m_home;
};

const QString kNoBus = QStringLiteral("unix:path=/nonexistent/admora-bench-bus");

template <bool Silent> void BM_StartUpWithoutAKeyringOverNoBus(benchmark::State& state) {
    const Launch launch;
    PrivateBus bus(launch.folder());
    if (Silent)
        bus.TakeTheKeyringsName();
    MeasureFastestSideBySide(state, [&] { return launch.SecondsToContact(bus.address()); },
                             [&] { return launch.SecondsToContact(kNoBus); });
}

BENCHMARK(BM_StartUpWithoutAKeyringOverNoBus<false>)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpWithoutAKeyringOverNoBus<true>)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    return RunWithRatios(
        argc, argv,
        {
            {"BM_StartUpWithoutAKeyringOverNoBus<false>",
             "start-up to the list server, bus without a keyring / no bus", 2.0},
            {"BM_StartUpWithoutAKeyringOverNoBus<true>",
             "start-up to the list server, keyring that never answers / no bus", 2.0},
        });
}
