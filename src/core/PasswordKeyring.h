#pragma once

// The desktop's Secret Service keyring, through QtKeychain. Passwords are kept per list
// server and account. Every call waits for the keyring's answer in a nested event loop,
// bounded by a timeout, so a keyring that never answers costs that long and no more.

#include <QString>
#include <optional>
#include <string>

class PasswordKeyring final {
public:
    explicit PasswordKeyring(int timeoutMs = 5000) : m_timeoutMs(timeoutMs) {}

    enum class Outcome { Done, NotFound, NoKeyring };
    struct ReadResult {
        Outcome outcome = Outcome::NoKeyring;
        std::string password;
    };

    ReadResult Read(const QString& listServer, const QString& account) const;
    Outcome Write(const QString& listServer, const QString& account, const std::string& password) const;
    // NotFound when nothing was kept for them.
    Outcome Forget(const QString& listServer, const QString& account) const;

private:
    int m_timeoutMs;
};
