/*
 * Writes, reads and forgets passwords through a keyring inside the PrivateKeyring fixture, showing
 * that an entry is found by server and account together. A second server holding the same account
 * name is stored alongside, so a forget that reached too far would show in the last read.
 */
#include "core/PasswordKeyring.h"

#include "PrivateKeyring.h"
#include "support/KeyringAnswers.h"

#include <gtest/gtest.h>

namespace {

using keyring_answers::ForgetNow;
using keyring_answers::ReadNow;
using keyring_answers::WriteNow;

const QString kServer = QStringLiteral("listserver.example:14922");

TEST_F(PrivateKeyring, StoresReadsAndForgetsAPasswordPerServerAndAccount) {
    const PasswordKeyring keyring;
    EXPECT_EQ(ReadNow(keyring, kServer, QStringLiteral("super")).outcome, PasswordKeyring::Outcome::NotFound);

    // The explicit length keeps the zero byte in the middle. It also counts the literal's closing
    // zero, 11 characters plus 1, so the password ends in a zero byte too.
    const std::string password("p\xE4ss w\x80rd\0!", 12);
    ASSERT_EQ(WriteNow(keyring, kServer, QStringLiteral("super"), password), PasswordKeyring::Outcome::Done);
    ASSERT_EQ(WriteNow(keyring, QStringLiteral("other:1"), QStringLiteral("super"), "elsewhere"),
              PasswordKeyring::Outcome::Done);

    const PasswordKeyring::ReadResult read = ReadNow(keyring, kServer, QStringLiteral("super"));
    EXPECT_EQ(read.outcome, PasswordKeyring::Outcome::Done);
    EXPECT_EQ(read.password, password);
    EXPECT_EQ(ReadNow(keyring, kServer, QStringLiteral("Super")).outcome, PasswordKeyring::Outcome::NotFound);

    EXPECT_EQ(ForgetNow(keyring, kServer, QStringLiteral("super")), PasswordKeyring::Outcome::Done);
    EXPECT_EQ(ReadNow(keyring, kServer, QStringLiteral("super")).outcome, PasswordKeyring::Outcome::NotFound);
    EXPECT_EQ(ReadNow(keyring, QStringLiteral("other:1"), QStringLiteral("super")).password, "elsewhere");
}

} // namespace
