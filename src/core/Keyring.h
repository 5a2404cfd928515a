#pragma once

// A keyring as the stored credentials see it: passwords per list server and account.
// The desktop's one is PasswordKeyring; tests give the credentials one of their own.
// A keyring may take long to answer (it may be asking the user to unlock it), so every
// call returns at once and its answer comes later from the event loop, never from
// inside the call, and not at all once the caller's context object is gone.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class Keyring {
public:
    virtual ~Keyring() = default;

    enum class Outcome { Done, NotFound, NoKeyring };
    struct ReadResult {
        Outcome outcome = Outcome::NoKeyring;
        std::string password;
    };
    using ReadAnswer = std::function<void(const ReadResult&)>;
    using Answer = std::function<void(Outcome)>;

    virtual void Read(const QString& listServer, const QString& account, const QObject* context,
                      ReadAnswer answer) const = 0;
    virtual void Write(const QString& listServer, const QString& account, const std::string& password,
                       const QObject* context, Answer answer) const = 0;
    // NotFound when nothing was kept for them.
    virtual void Forget(const QString& listServer, const QString& account, const QObject* context,
                        Answer answer) const = 0;
};
