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
    // Game servers, each with a world of its own.
    int worlds = 1;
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
    // World k (from 1) alone, through the control pipe: its connections dropped without a
    // word, or its staff told they were kicked.
    void DropStaffConnectionsOf(int world) const;
    void KickStaffOf(int world) const;

    int listPort() const { return m_listPort; }
    // world: from 1.
    int gamePort(int world = 1) const { return m_gamePorts.at(static_cast<std::size_t>(world - 1)); }
    int npcPort(int world = 1) const { return m_npcPorts.at(static_cast<std::size_t>(world - 1)); }
    const std::string& staffAccount() const { return m_staffAccount; }
    const std::string& staffPassword() const { return m_staffPassword; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    // The served folder, inside the data folder.
    std::filesystem::path filesDir() const { return m_dataDir / "files"; }

private:
    void Start();
    void ReadListeningLine();
    void ReadStaffPasswordFile();
    void Control(const std::string& line) const;
    // The known password goes in through a file, never on the command line.
    std::filesystem::path WriteGivenPasswordFile() const;

    SandboxSettings m_settings;
    std::filesystem::path m_dataDir;
    std::string m_staffAccount = "super";
    std::string m_staffPassword = "sandbox-test-password";
    pid_t m_pid = -1;
    int m_stdoutFd = -1;
    int m_listPort = 0;
    std::vector<int> m_gamePorts;
    std::vector<int> m_npcPorts;
};
