#pragma once

// The sandbox server as a child process: a fresh data folder of its own, free loopback
// ports, a known staff password. Integration tests talk to it over the ports it reports.

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

struct SandboxSettings {
    int bots = 0;
    int botIntervalMilliseconds = 200;
    // False: the server makes the staff password up on its first start; it is read from its file.
    bool giveStaffPassword = true;
    std::vector<std::string> extraArguments;
    std::chrono::milliseconds startTimeout{15000};
};

class SandboxProcess final {
public:
    // Throws std::runtime_error when the server does not report its ports in time.
    explicit SandboxProcess(SandboxSettings settings = {});
    ~SandboxProcess();
    SandboxProcess(const SandboxProcess&) = delete;
    SandboxProcess& operator=(const SandboxProcess&) = delete;

    // Stops the server and starts it again on the same data folder (new ports).
    void Restart();
    // Stops the server; the data folder stays until destruction.
    void Stop();
    bool running() const { return m_pid > 0; }
    // SIGUSR1: the server drops every game and NPC connection without a disconnect text.
    void DropStaffConnections() const;

    int listPort() const { return m_listPort; }
    int gamePort() const { return m_gamePort; }
    int npcPort() const { return m_npcPort; }
    const std::string& staffAccount() const { return m_staffAccount; }
    const std::string& staffPassword() const { return m_staffPassword; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    // The served folder, inside the data folder.
    std::filesystem::path filesDir() const { return m_dataDir / "files"; }

private:
    void Start();
    void ReadListeningLine();
    void ReadStaffPasswordFile();
    // The known password goes in through a file, never on the command line.
    std::filesystem::path WriteGivenPasswordFile() const;

    SandboxSettings m_settings;
    std::filesystem::path m_dataDir;
    std::string m_staffAccount = "super";
    std::string m_staffPassword = "sandbox-test-password";
    pid_t m_pid = -1;
    int m_stdoutFd = -1;
    int m_listPort = 0;
    int m_gamePort = 0;
    int m_npcPort = 0;
};
