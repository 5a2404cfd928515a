/*
 * Gives each test a D-Bus session bus and an unlocked keyring daemon, and kills both afterwards.
 * The order of set-up matters: the environment is pointed into the temporary home first, then the
 * bus starts, and its address goes into the environment before the keyring daemon starts, because
 * a child process inherits the variables as they are at that moment. Set-up ends by writing a
 * probe password and forgetting it again, so a test begins with a keyring known to take writes.
 */
#include "PrivateKeyring.h"

#include "core/PasswordKeyring.h"
#include "support/KeyringAnswers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

void PrivateKeyring::SetUp() {
    ASSERT_TRUE(m_home.isValid());
    const QString home = m_home.path();
    QDir(home).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/run")).toLocal8Bit());

    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    ASSERT_TRUE(m_bus.waitForStarted()) << "dbus-daemon is not installed";
    ASSERT_TRUE(m_bus.waitForReadyRead(10000));
    // The bus prints its address as one line on standard output; trimming removes the line end,
    // which would otherwise become part of the variable.
    const QByteArray address = m_bus.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    m_keyring.start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    ASSERT_TRUE(m_keyring.waitForStarted()) << "gnome-keyring-daemon is not installed";
    m_keyring.write("keyring-test-password");
    // The daemon reads the password up to the end of its input, so the channel must be closed; a
    // newline would count as part of the password.
    m_keyring.closeWriteChannel();
    // The daemon takes its name on the bus a moment after it starts.
    QDeadlineTimer deadline(10000);
    // Both waiting loops share the one deadline, so time spent here is missing from the write
    // loop.
    while (keyring_answers::ReadNow(PasswordKeyring(1000), QStringLiteral("probe"), QStringLiteral("probe")).outcome ==
               PasswordKeyring::Outcome::NoKeyring &&
           !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_FALSE(deadline.hasExpired()) << "the keyring daemon never answered";
    // Its login collection, unlocked by the password above, can come a moment after the name:
    // until then a write finds no keyring.
    while (keyring_answers::WriteNow(PasswordKeyring(1000), QStringLiteral("probe"), QStringLiteral("probe"), "probe") !=
               PasswordKeyring::Outcome::Done &&
           !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_FALSE(deadline.hasExpired()) << "the keyring daemon never took a password";
    ASSERT_EQ(keyring_answers::ForgetNow(PasswordKeyring(1000), QStringLiteral("probe"), QStringLiteral("probe")),
              PasswordKeyring::Outcome::Done);
}

void PrivateKeyring::TearDown() {
    // The daemon goes first, while the bus it is connected to still runs.
    for (QProcess* process : {&m_keyring, &m_bus}) {
        process->kill();
        process->waitForFinished(5000);
    }
}
