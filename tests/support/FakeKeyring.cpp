/*
 * Serves passwords from a map and counts each call before anything else, so calls also grows while
 * the keyring does not answer.
 */
#include "support/FakeKeyring.h"

Keyring::ReadResult FakeKeyring::Read(const QString& listServer, const QString& account) const {
    ++calls;
    if (!answers)
        return {};
    const auto kept = passwords.find({listServer, account});
    if (kept == passwords.end())
        return {Outcome::NotFound, {}};
    return {Outcome::Done, kept->second};
}

Keyring::Outcome FakeKeyring::Write(const QString& listServer, const QString& account,
                                    const std::string& password) const {
    ++calls;
    if (!answers)
        return Outcome::NoKeyring;
    // A second write for the same pair replaces the first password.
    passwords[{listServer, account}] = password;
    return Outcome::Done;
}

Keyring::Outcome FakeKeyring::Forget(const QString& listServer, const QString& account) const {
    ++calls;
    if (!answers)
        return Outcome::NoKeyring;
    // erase returns how many entries went, 0 or 1 in a map.
    return passwords.erase({listServer, account}) > 0 ? Outcome::Done : Outcome::NotFound;
}
