/*
 * Runs the server program as a child process around one temporary data folder that lives as long
 * as the object. Start builds the command line, forks, and reads the ports from the child's stdout
 * through a pipe; when no password was given it then takes the made-up one from the data folder.
 * Stop ends the child and closes the pipe, leaving both members at -1, so it can be called again
 * or after a half-finished Start. Restart is Stop and Start over the same folder, while Control
 * writes command lines into that folder's pipe.
 */
#include "support/SandboxProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string, and after the
// call it holds the folder's real name.
std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "admora-sandbox-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

// Polls because waitpid has no time limit of its own. A child that is already reaped (ECHILD)
// counts as gone; success here also reaps it, so no zombie stays.
bool WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

SandboxProcess::SandboxProcess(SandboxSettings settings) : m_settings(std::move(settings)) {
    m_dataDir = MakeTemporaryFolder();
    try {
        // The destructor does not run for an object whose constructor throws, so a failed start
        // has to end the child and remove the folder here.
        Start();
    } catch (...) {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
        throw;
    }
}

SandboxProcess::~SandboxProcess() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
}

void SandboxProcess::Restart() {
    Stop();
    Start();
}

void SandboxProcess::Start() {
    std::vector<std::string> arguments = {
        QUARV_SANDBOX_PATH,
        "--data",
        m_dataDir.string(),
        "--list-port",
        "0",
        "--game-port",
        "0",
        "--npc-port",
        "0",
        "--bots",
        std::to_string(m_settings.bots),
        "--bot-interval",
        std::to_string(m_settings.botIntervalMilliseconds),
        "--worlds",
        std::to_string(m_settings.worlds),
    };
    // The file is written again on each Start, so a restarted server is given the same password.
    if (m_settings.giveStaffPassword) {
        arguments.push_back("--staff-password-file");
        arguments.push_back(WriteGivenPasswordFile().string());
    }
    arguments.insert(arguments.end(), m_settings.extraArguments.begin(), m_settings.extraArguments.end());
    // These pointers lead into the strings of arguments, which must not change from here on;
    // execve needs the null at the end.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int fds[2];
    // Close-on-exec keeps both pipe ends out of the server. The copy dup2 makes on stdout does not
    // carry the flag, so that one survives execve.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // A test that dies or is killed must not leave its server behind, holding the
        // test runner's output pipe open.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent id shows that case.
        if (getppid() != parent)
            _exit(127);
        dup2(fds[1], STDOUT_FILENO);
        execve(argv[0], argv.data(), environ);
        // _exit skips the exit handlers and stdio buffers copied from the test runner. A failed
        // execve closes the pipe, which ReadListeningLine reports as an early end.
        _exit(127);
    }
    // Saved first, since close may overwrite errno.
    const int forkError = errno;
    // With the parent's write end closed, read returns 0 once the child is gone.
    close(fds[1]);
    m_stdoutFd = fds[0];
    if (m_pid < 0) {
        m_pid = -1;
        throw std::system_error(forkError, std::generic_category(), "fork " + arguments[0]);
    }
    ReadListeningLine();
    if (!m_settings.giveStaffPassword)
        ReadStaffPasswordFile();
}

std::filesystem::path SandboxProcess::WriteGivenPasswordFile() const {
    const std::filesystem::path path = m_dataDir / "given-staff-password.txt";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "open " + path.string());
    const std::string line = m_staffPassword + "\n";
    const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    close(fd);
    if (!written)
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

void SandboxProcess::ReadStaffPasswordFile() {
    std::ifstream file(m_dataDir / "staff-password.txt");
    std::string account;
    if (!std::getline(file, account) || !std::getline(file, m_staffPassword))
        throw std::runtime_error("quarv-sandbox wrote no staff password file");
}

void SandboxProcess::ReadListeningLine() {
    const auto deadline = std::chrono::steady_clock::now() + m_settings.startTimeout;
    std::string received;
    // One read may bring only part of the line, so pieces are gathered up to the newline. A poll
    // that times out or is interrupted goes back to the deadline check.
    while (received.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error("quarv-sandbox did not report its ports in time");
        pollfd waiting{m_stdoutFd, POLLIN, 0};
        if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[256];
        const ssize_t count = read(m_stdoutFd, buffer, sizeof buffer);
        if (count <= 0)
            throw std::runtime_error("quarv-sandbox ended before it listened: " + received);
        received.append(buffer, static_cast<std::size_t>(count));
    }
    int game = 0;
    int npc = 0;
    int used = 0;
    // %n stores the characters consumed and is not counted in the result, hence 3. "listening
    // list=5000 game=5001 npc=5002" leaves used at 38, where the text for world 2 begins.
    if (std::sscanf(received.c_str(), "listening list=%d game=%d npc=%d%n", &m_listPort, &game, &npc,
                    &used) != 3)
        throw std::runtime_error("quarv-sandbox printed an unexpected line: " + received);
    m_gamePorts = {game};
    m_npcPorts = {npc};
    for (int world = 2; world <= m_settings.worlds; ++world) {
        const std::string format =
            " game" + std::to_string(world) + "=%d npc" + std::to_string(world) + "=%d%n";
        int more = 0;
        if (std::sscanf(received.c_str() + used, format.c_str(), &game, &npc, &more) != 2)
            throw std::runtime_error("quarv-sandbox did not report world " + std::to_string(world) + ": " +
                                     received);
        used += more;
        m_gamePorts.push_back(game);
        m_npcPorts.push_back(npc);
    }
}

void SandboxProcess::Control(const std::string& line) const {
    const std::filesystem::path path = m_dataDir / "control";
    // Without O_NONBLOCK, opening a pipe that nobody reads would hang the test; with it the open
    // fails and throws.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "open " + path.string());
    const std::string text = line + "\n";
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!written)
        throw std::runtime_error("cannot write to " + path.string());
}

void SandboxProcess::DropStaffConnectionsOf(int world) const {
    Control("drop " + std::to_string(world));
}

void SandboxProcess::KickStaffOf(int world) const {
    Control("kick " + std::to_string(world));
}

void SandboxProcess::DropStaffConnections() const {
    // The check matters: m_pid is -1 after Stop, and kill with -1 signals every process the user
    // may signal.
    if (m_pid > 0)
        kill(m_pid, SIGUSR1);
}

void SandboxProcess::Stop() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        if (!WaitForExit(m_pid, std::chrono::seconds(5))) {
            kill(m_pid, SIGKILL);
            // SIGKILL cannot be caught or ignored, so this wait without a limit comes to an end.
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
    if (m_stdoutFd >= 0) {
        close(m_stdoutFd);
        m_stdoutFd = -1;
    }
}
