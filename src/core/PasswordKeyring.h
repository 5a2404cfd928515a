#pragma once

// The desktop's Secret Service keyring, through QtKeychain. Passwords are kept per list
// server and account. Every call waits for the keyring's answer in a nested event loop,
// bounded by a timeout, so a keyring that never answers costs that long and no more.

#include "core/Keyring.h"

class PasswordKeyring final : public Keyring {
public:
    explicit PasswordKeyring(int timeoutMs = 5000) : m_timeoutMs(timeoutMs) {}

    ReadResult Read(const QString& listServer, const QString& account) const override;
    Outcome Write(const QString& listServer, const QString& account,
                  const std::string& password) const override;
    Outcome Forget(const QString& listServer, const QString& account) const override;

private:
    int m_timeoutMs;
};
