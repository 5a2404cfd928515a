#include "core/PasswordKeyring.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A D-Bus session of its own with a real keyring daemon in it, unlocked with a test
// password, in a throwaway home: nothing of the machine's own keyring is touched.
class PrivateKeyring : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        const QString home = m_home.path();
        QDir(home).mkpath(QStringLiteral("run"));
        QFile::setPermissions(home + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner);
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/run")).toLocal8Bit());

        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_bus.waitForStarted()) << "dbus-daemon is not installed";
        ASSERT_TRUE(m_bus.waitForReadyRead(10000));
        const QByteArray address = m_bus.readLine().trimmed();
        ASSERT_FALSE(address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                         QStringLiteral("--components=secrets")});
        ASSERT_TRUE(m_keyring.waitForStarted()) << "gnome-keyring-daemon is not installed";
        m_keyring.write("keyring-test-password");
        m_keyring.closeWriteChannel();
        // The daemon takes its name on the bus a moment after it starts.
        QDeadlineTimer deadline(10000);
        while (PasswordKeyring(1000).Read(QStringLiteral("probe"), QStringLiteral("probe")).outcome ==
                   PasswordKeyring::Outcome::NoKeyring &&
               !deadline.hasExpired())
            QThread::msleep(50);
        ASSERT_FALSE(deadline.hasExpired()) << "the keyring daemon never answered";
    }

    void TearDown() override {
        for (QProcess* process : {&m_keyring, &m_bus}) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

private:
    QTemporaryDir m_home;
    QProcess m_bus;
    QProcess m_keyring;
};

const QString kServer = QStringLiteral("listserver.example:14922");

TEST_F(PrivateKeyring, StoresReadsAndForgetsAPasswordPerServerAndAccount) {
    const PasswordKeyring keyring;
    EXPECT_EQ(keyring.Read(kServer, QStringLiteral("super")).outcome, PasswordKeyring::Outcome::NotFound);

    const std::string password("p\xE4ss w\x80rd\0!", 12);
    ASSERT_EQ(keyring.Write(kServer, QStringLiteral("super"), password), PasswordKeyring::Outcome::Done);
    ASSERT_EQ(keyring.Write(QStringLiteral("other:1"), QStringLiteral("super"), "elsewhere"),
              PasswordKeyring::Outcome::Done);

    const PasswordKeyring::ReadResult read = keyring.Read(kServer, QStringLiteral("super"));
    EXPECT_EQ(read.outcome, PasswordKeyring::Outcome::Done);
    EXPECT_EQ(read.password, password);
    EXPECT_EQ(keyring.Read(kServer, QStringLiteral("Super")).outcome, PasswordKeyring::Outcome::NotFound);

    EXPECT_EQ(keyring.Forget(kServer, QStringLiteral("super")), PasswordKeyring::Outcome::Done);
    EXPECT_EQ(keyring.Read(kServer, QStringLiteral("super")).outcome, PasswordKeyring::Outcome::NotFound);
    EXPECT_EQ(keyring.Read(QStringLiteral("other:1"), QStringLiteral("super")).password, "elsewhere");
}

} // namespace
