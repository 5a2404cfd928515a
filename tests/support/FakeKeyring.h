#pragma once

// A keyring in memory, keyed like the desktop's by list server and account; one that
// does not answer stands for a session without a keyring. Like the desktop's, it answers
// from the event loop; held, it keeps its answers until Release, as a keyring that is
// asking the user to unlock it does.

#include "core/Keyring.h"

#include <QPointer>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class FakeKeyring final : public Keyring {
public:
    using Key = std::pair<QString, QString>;

    void Read(const QString& listServer, const QString& account, const QObject* context,
              ReadAnswer answer) const override;
    void Write(const QString& listServer, const QString& account, const std::string& password,
               const QObject* context, Answer answer) const override;
    void Forget(const QString& listServer, const QString& account, const QObject* context,
                Answer answer) const override;

    // Delivers the held answers, each as the keyring stood when it was asked.
    void Release();
    // Runs the event loop until no answer is on its way (held ones excepted).
    static void Settle();

    bool answers = true;
    bool held = false;
    // What the keyring holds; mutable as the real one changes behind a const handle.
    mutable std::map<Key, std::string> passwords;
    mutable int calls = 0;

private:
    void Deliver(const QObject* context, std::function<void()> answer) const;

    mutable std::vector<std::pair<QPointer<const QObject>, std::function<void()>>> m_held;
};
