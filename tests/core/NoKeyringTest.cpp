#include "core/PasswordKeyring.h"

#include "support/KeyringAnswers.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

const QString kServer = QStringLiteral("listserver.example:14922");

// A program of its own: once a process has spoken to a session bus, the bus stays its bus.
TEST(NoKeyring, EveryCallSaysSoInsteadOfWaitingForEver) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/admora-test-bus");
    const PasswordKeyring keyring(2000);
    EXPECT_EQ(keyring_answers::WriteNow(keyring, kServer, QStringLiteral("super"), "secret"),
              PasswordKeyring::Outcome::NoKeyring);
    EXPECT_EQ(keyring_answers::ReadNow(keyring, kServer, QStringLiteral("super")).outcome,
              PasswordKeyring::Outcome::NoKeyring);
}

// The call returns before any answer, and the answer comes from the event loop.
TEST(NoKeyring, NoAnswerComesFromInsideTheCall) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/admora-test-bus");
    const PasswordKeyring keyring(2000);
    const QObject context;
    bool answered = false;
    keyring.Read(kServer, QStringLiteral("super"), &context, [&answered](const Keyring::ReadResult&) { answered = true; });
    EXPECT_FALSE(answered);
    const Keyring::ReadResult late = keyring_answers::ReadNow(keyring, kServer, QStringLiteral("super"));
    EXPECT_EQ(late.outcome, Keyring::Outcome::NoKeyring);
    EXPECT_TRUE(answered);
}

} // namespace
