#include "core/PasswordKeyring.h"

#include <gtest/gtest.h>

namespace {

const QString kServer = QStringLiteral("listserver.example:14922");

// A program of its own: once a process has spoken to a session bus, the bus stays its bus.
TEST(NoKeyring, EveryCallSaysSoInsteadOfWaitingForEver) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/admora-test-bus");
    const PasswordKeyring keyring(2000);
    EXPECT_EQ(keyring.Write(kServer, QStringLiteral("super"), "secret"), PasswordKeyring::Outcome::NoKeyring);
    EXPECT_EQ(keyring.Read(kServer, QStringLiteral("super")).outcome, PasswordKeyring::Outcome::NoKeyring);
}

} // namespace
