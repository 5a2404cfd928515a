#pragma once

// The desktop's Secret Service keyring, through QtKeychain. Passwords are kept per list
// server and account. A call that has no answer after the timeout is answered NoKeyring
// and its late answer dropped, so a keyring that never answers is taken for none.

#include "core/Keyring.h"

class PasswordKeyring final : public Keyring {
public:
    // D-Bus gives up on a reply after 25 s; a keyring asking the user to unlock it may
    // take about as long.
    explicit PasswordKeyring(int timeoutMs = 25000) : m_timeoutMs(timeoutMs) {}

    void Read(const QString& listServer, const QString& account, const QObject* context,
              ReadAnswer answer) const override;
    void Write(const QString& listServer, const QString& account, const std::string& password,
               const QObject* context, Answer answer) const override;
    void Forget(const QString& listServer, const QString& account, const QObject* context,
                Answer answer) const override;

private:
    int m_timeoutMs;
};
