#include "support/TestHome.h"
#include "core/ClientSettings.h"
#include "core/CredentialStore.h"
#include "core/PasswordKeyring.h"
#include "core/StoredCredentials.h"
#include "PrivateKeyring.h"

#include <gtest/gtest.h>

namespace {

// The login's own path to the keyring, against a real daemon: an old file password
// moves in, the next run reads it from there, and not remembering forgets it.
TEST_F(PrivateKeyring, TheLoginsPasswordMovesToTheKeyringAndIsForgottenThere) {
    const TestHome home;
    const PasswordKeyring keyring;
    ClientSettings old;
    old.AccountName = "boss";
    old.Password = "old p\xe4ss";
    StoredCredentials::Open(home.folder())->Save(old);

    ClientSettings first;
    CredentialStore firstRun(StoredCredentials::Open(home.folder()), &keyring);
    firstRun.Load(first);
    EXPECT_EQ(first.Password, old.Password);
    firstRun.Save(first);
    EXPECT_EQ(firstRun.Place(true, first), PasswordPlace::Keyring);
    EXPECT_FALSE(StoredCredentials::Open(home.folder())->HoldsPassword());
    const QString listServer = QStringLiteral("127.0.0.1:14922");
    EXPECT_EQ(keyring.Read(listServer, QStringLiteral("boss")).password, old.Password);

    ClientSettings second;
    CredentialStore secondRun(StoredCredentials::Open(home.folder()), &keyring);
    secondRun.Load(second);
    EXPECT_EQ(second.AccountName, "boss");
    EXPECT_EQ(second.Password, old.Password);
    second.RememberPassword = false;
    secondRun.Save(second);
    EXPECT_EQ(keyring.Read(listServer, QStringLiteral("boss")).outcome, Keyring::Outcome::NotFound);
    EXPECT_FALSE(StoredCredentials::Open(home.folder())->HoldsPassword());
}

} // namespace
