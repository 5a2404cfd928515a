#pragma once

// A keyring as the stored credentials see it: passwords per list server and account.
// The desktop's one is PasswordKeyring; tests give the credentials one of their own.

#include <QString>
#include <string>

class Keyring {
public:
    virtual ~Keyring() = default;

    enum class Outcome { Done, NotFound, NoKeyring };
    struct ReadResult {
        Outcome outcome = Outcome::NoKeyring;
        std::string password;
    };

    virtual ReadResult Read(const QString& listServer, const QString& account) const = 0;
    virtual Outcome Write(const QString& listServer, const QString& account,
                          const std::string& password) const = 0;
    // NotFound when nothing was kept for them.
    virtual Outcome Forget(const QString& listServer, const QString& account) const = 0;
};
