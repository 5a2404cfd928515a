/*
 * Writes, reads and forgets passwords through the keyring, with server and account together as the
 * key. The first read expects nothing, so the fixture has to start without an entry for that pair.
 */
#include "core/PasswordKeyring.h"

#include "PrivateKeyring.h"

#include <gtest/gtest.h>

namespace {

const QString kServer = QStringLiteral("listserver.example:14922");

TEST_F(PrivateKeyring, StoresReadsAndForgetsAPasswordPerServerAndAccount) {
    const PasswordKeyring keyring;
    EXPECT_EQ(keyring.Read(kServer, QStringLiteral("super")).outcome, PasswordKeyring::Outcome::NotFound);

    // The length is given because a plain C string would end at the inner zero byte. It also takes
    // in the literal's closing zero, so the password must come back with bytes of every kind.
    const std::string password("p\xE4ss w\x80rd\0!", 12);
    ASSERT_EQ(keyring.Write(kServer, QStringLiteral("super"), password), PasswordKeyring::Outcome::Done);
    ASSERT_EQ(keyring.Write(QStringLiteral("other:1"), QStringLiteral("super"), "elsewhere"),
              PasswordKeyring::Outcome::Done);

    const PasswordKeyring::ReadResult read = keyring.Read(kServer, QStringLiteral("super"));
    EXPECT_EQ(read.outcome, PasswordKeyring::Outcome::Done);
    EXPECT_EQ(read.password, password);
    // Account names are told apart by case.
    EXPECT_EQ(keyring.Read(kServer, QStringLiteral("Super")).outcome, PasswordKeyring::Outcome::NotFound);

    EXPECT_EQ(keyring.Forget(kServer, QStringLiteral("super")), PasswordKeyring::Outcome::Done);
    EXPECT_EQ(keyring.Read(kServer, QStringLiteral("super")).outcome, PasswordKeyring::Outcome::NotFound);
    EXPECT_EQ(keyring.Read(QStringLiteral("other:1"), QStringLiteral("super")).password, "elsewhere");
}

} // namespace
