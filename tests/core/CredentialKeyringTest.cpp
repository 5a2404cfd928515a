/*
 * Drives CredentialStore through two program runs that share a home folder and a keyring, so the
 * second run sees just what the first left behind. The keyring answers through the event loop, so
 * checks that depend on an answer come after WaitUntil. The order matters: the first run must have
 * emptied the file before the second can show that its password came from the keyring.
 */
#include "support/TestHome.h"
#include "core/ClientSettings.h"
#include "core/CredentialStore.h"
#include "core/PasswordKeyring.h"
#include "core/StoredCredentials.h"
#include "PrivateKeyring.h"
#include "support/KeyringAnswers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

// Until the store has had every answer it asked for.
template <typename Done>
void WaitUntil(Done done) {
    // After 30 seconds the wait ends without a word; the expectations that follow it report what
    // did not happen.
    const QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The login's own path to the keyring, against a real daemon: an old file password
// moves in, the next run reads it from there, and not remembering forgets it.
TEST_F(PrivateKeyring, TheLoginsPasswordMovesToTheKeyringAndIsForgottenThere) {
    const TestHome home;
    const PasswordKeyring keyring;
    ClientSettings old;
    old.AccountName = "boss";
    // The byte \xe4 is no valid UTF-8 here, so the round trip also shows that such a password
    // comes back byte for byte.
    old.Password = "old p\xe4ss";
    StoredCredentials::Open(home.folder())->Save(old);

    ClientSettings first;
    CredentialStore firstRun(StoredCredentials::Open(home.folder()), &keyring);
    firstRun.Load(first);
    EXPECT_FALSE(firstRun.LookingForPassword()) << "the file's password is the newer one";
    EXPECT_EQ(first.Password, old.Password);
    firstRun.Save(first);
    // The file is opened anew at each turn to see what is on disk, not what a store remembers.
    WaitUntil([&] { return !StoredCredentials::Open(home.folder())->HoldsPassword(); });
    EXPECT_EQ(firstRun.Place(true, first), PasswordPlace::Keyring);
    EXPECT_FALSE(StoredCredentials::Open(home.folder())->HoldsPassword());
    const QString listServer = QStringLiteral("127.0.0.1:14922");
    EXPECT_EQ(keyring_answers::ReadNow(keyring, listServer, QStringLiteral("boss")).password, old.Password);

    ClientSettings second;
    CredentialStore secondRun(StoredCredentials::Open(home.folder()), &keyring);
    std::optional<std::string> lookedUp;
    QObject::connect(&secondRun, &CredentialStore::passwordLookedUp,
                     [&lookedUp](const std::string&, const std::optional<std::string>& password) {
                         // An answer without a password becomes "none", so the wait ends in that
                         // case too and the comparison below fails at once.
                         lookedUp = password.value_or("none");
                     });
    secondRun.Load(second);
    EXPECT_EQ(second.AccountName, "boss");
    WaitUntil([&] { return lookedUp.has_value(); });
    EXPECT_EQ(lookedUp, old.Password);
    second.RememberPassword = false;
    secondRun.Save(second);
    WaitUntil([&] {
        return keyring_answers::ReadNow(keyring, listServer, QStringLiteral("boss")).outcome ==
               Keyring::Outcome::NotFound;
    });
    EXPECT_EQ(keyring_answers::ReadNow(keyring, listServer, QStringLiteral("boss")).outcome,
              Keyring::Outcome::NotFound);
    EXPECT_FALSE(StoredCredentials::Open(home.folder())->HoldsPassword());
}

} // namespace
