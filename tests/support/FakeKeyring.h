#pragma once

// A keyring in memory, keyed like the desktop's by list server and account; one that
// does not answer stands for a session without a keyring.

#include "core/Keyring.h"

#include <map>
#include <utility>

class FakeKeyring final : public Keyring {
public:
    using Key = std::pair<QString, QString>;

    ReadResult Read(const QString& listServer, const QString& account) const override;
    Outcome Write(const QString& listServer, const QString& account,
                  const std::string& password) const override;
    Outcome Forget(const QString& listServer, const QString& account) const override;

    bool answers = true;
    // What the keyring holds; mutable as the real one changes behind a const handle.
    mutable std::map<Key, std::string> passwords;
    mutable int calls = 0;
};
