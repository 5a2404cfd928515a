/*
 * Checks how a command-line login is put together from the request's options, the account and
 * password kept in the program folder, a password from the environment and a keyring. Each test
 * lays out a temporary program folder, passes it to ResolveLogin and looks at the result, which
 * holds either a login or the text of a refusal. ResolveLogin turns the resolver's signal into a
 * return value by letting the fake keyring settle until the answer comes.
 */
#include "app/cli/CliLogin.h"

#include "app/cli/CliCommandLine.h"
#include "core/StoredCredentials.h"
#include "support/FakeKeyring.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

CliLoginResult ResolveLogin(const CliRequest& request, const QString& folder, const QString& environment,
                            const Keyring* keyring) {
    LoginResolver resolver(request, folder, environment, keyring);
    std::optional<CliLoginResult> result;
    // Connected before start(), so that an answer given within start() itself is caught too.
    QObject::connect(&resolver, &LoginResolver::resolved, [&result](const CliLoginResult& r) { result = r; });
    resolver.start();
    // Stops at the first answer and gives up after 100 rounds, so that a resolver that never
    // answers fails the test instead of hanging it.
    for (int round = 0; !result && round < 100; ++round)
        FakeKeyring::Settle();
    EXPECT_TRUE(result) << "no answer";
    // Without an answer the caller gets a default result, so its own checks fail normally rather
    // than reading an empty optional.
    return result.value_or(CliLoginResult{});
}

// A program folder as the client leaves it: a nickname in the options file, the account
// and its password kept by "Remember password" in the owner-only file.
class ClientFolder {
public:
    ClientFolder() {
        writeFile("controlconfig.txt", "nickname=Keeper\r\nrememberpassword=true\r\n");
        ClientSettings settings;
        settings.AccountName = "boss";
        settings.Password = "stored-pw";
        StoredCredentials::Open(folder())->Save(settings);
    }
    // Ends in a slash because file names are simply appended to it, as writeFile does.
    QString folder() const { return m_dir.path() + '/'; }
    // Returns the full path, ready to go into a request. The file is closed, and so flushed, when
    // the function returns, before a resolver reads it.
    QString writeFile(const QString& name, const QByteArray& content) const {
        QFile file(folder() + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

private:
    QTemporaryDir m_dir;
};

TEST(CliLogin, TheClientsDefaultsComeFromTheProgramFolder) {
    const ClientFolder home;
    const CliLoginResult result = ResolveLogin(CliRequest{}, home.folder(), {}, nullptr);
    ASSERT_TRUE(result.login) << result.refusal.toStdString();
    EXPECT_EQ(result.login->settings.AccountName, "boss");
    EXPECT_EQ(result.login->settings.Nickname, "Keeper");
    EXPECT_EQ(result.login->settings.Password, "stored-pw");
    EXPECT_EQ(result.login->passwordSource, CliPasswordSource::Stored);
}

TEST(CliLogin, ThePasswordComesFromTheFirstSourceThatHasOne) {
    const ClientFolder home;
    // The blanks at both ends must survive and the second line must not: the login is expected to
    // hold " file pw ", without the line feed.
    const QString passwordFile = home.writeFile("pw.txt", " file pw \nsecond line\n");
    struct Case {
        const char* name;
        bool withFile;
        QString environment;
        std::string password;
        CliPasswordSource source;
    };
    // The rows go down the order of precedence. The folder holds "stored-pw" in each of them, and
    // the first also has "env-pw" in the environment, so a resolver that asked the sources in
    // another order would return a different password.
    const Case cases[] = {
        {"the file, untrimmed, its first line", true, "env-pw", " file pw ", CliPasswordSource::File},
        {"the environment before the stored one", false, "env-pw", "env-pw", CliPasswordSource::Environment},
        {"an empty environment is no password", false, "", "stored-pw", CliPasswordSource::Stored},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CliRequest request;
        if (row.withFile)
            request.passwordFile = passwordFile;
        FakeKeyring keyring;
        const CliLoginResult result = ResolveLogin(request, home.folder(), row.environment, &keyring);
        ASSERT_TRUE(result.login) << result.refusal.toStdString();
        EXPECT_EQ(result.login->settings.Password, row.password);
        EXPECT_EQ(result.login->passwordSource, row.source);
        // A password given on the command line or in the environment never waits on a keyring.
        if (row.source != CliPasswordSource::Stored) {
            EXPECT_EQ(keyring.calls, 0);
        }
    }
}

TEST(CliLogin, APasswordTheKeyringKeepsComesWithItsAnswer) {
    const ClientFolder home;
    ClientSettings kept;
    kept.AccountName = "boss";
    // After this save the file yields no password any more: the second half of the test, where the
    // keyring does not answer, expects a refusal and not "stored-pw".
    StoredCredentials::Open(home.folder())->Save(kept, StoredCredentials::Password::Left);
    FakeKeyring keyring;
    // The key is the list server's address and the account. Neither the request nor the options
    // file names a list server, so this address is the default one.
    keyring.passwords[{"127.0.0.1:14922", "boss"}] = "keyring-pw";
    const CliLoginResult result = ResolveLogin(CliRequest{}, home.folder(), {}, &keyring);
    ASSERT_TRUE(result.login) << result.refusal.toStdString();
    EXPECT_EQ(result.login->settings.Password, "keyring-pw");

    // Folder and request stay the same; with the keyring silent, no source is left, and the
    // refusal has to say so.
    keyring.answers = false;
    const CliLoginResult none = ResolveLogin(CliRequest{}, home.folder(), {}, &keyring);
    EXPECT_FALSE(none.login);
    EXPECT_TRUE(none.refusal.contains("No password")) << none.refusal.toStdString();
}

TEST(CliLogin, AnotherAccountTakesOnlyItsOwnPassword) {
    const ClientFolder home;
    CliRequest request;
    // Differs from the stored "boss", so "stored-pw" must not be used for it; the refusal names
    // the account that lacks a password.
    request.accountName = "helper";
    // Host and port together form the first half of the keyring key below, "lists.example:15000".
    request.listServer = HostAndPort{"lists.example", std::string("15000")};

    // The stored password is the stored account's.
    const CliLoginResult none = ResolveLogin(request, home.folder(), {}, nullptr);
    EXPECT_FALSE(none.login);
    EXPECT_TRUE(none.refusal.contains("helper")) << none.refusal.toStdString();

    FakeKeyring keyring;
    keyring.passwords[{"lists.example:15000", "helper"}] = "helper-pw";
    const CliLoginResult kept = ResolveLogin(request, home.folder(), {}, &keyring);
    ASSERT_TRUE(kept.login) << kept.refusal.toStdString();
    EXPECT_EQ(kept.login->settings.AccountName, "helper");
    EXPECT_EQ(kept.login->settings.Password, "helper-pw");
}

TEST(CliLogin, ANicknameGivenWinsAndABlankOneIsTheAccount) {
    const ClientFolder home;
    CliRequest request;
    request.nickname = "Night Watch";
    // The folder's options file says "Keeper", so this shows the request winning over it. The
    // password "pw" is given only so that the login resolves.
    EXPECT_EQ(ResolveLogin(request, home.folder(), "pw", nullptr).login->settings.Nickname, "Night Watch");

    // A folder with neither options file nor stored account leaves no nickname to find, so the
    // account name has to stand in.
    const QTemporaryDir empty;
    request = {};
    request.accountName = "helper";
    const CliLoginResult fresh = ResolveLogin(request, empty.path() + '/', "pw", nullptr);
    ASSERT_TRUE(fresh.login);
    EXPECT_EQ(fresh.login->settings.Nickname, "helper");
}

TEST(CliLogin, APasswordThatCannotGoIsRefusedWithItsReason) {
    const ClientFolder home;
    struct Case {
        const char* name;
        QString passwordFile;
        QString environment;
        QString reason;
    };
    // The folder's stored password would do in each row, yet each expects a refusal: a source that
    // was given but cannot be used does not fall through to the next one. U+2603 is refused
    // because Windows-1252 has no byte for it.
    const Case cases[] = {
        {"a password file that cannot be read", home.folder() + "missing.txt", {}, "missing.txt"},
        {"a line break in the environment", {}, "one\ntwo", "line break"},
        {"a character the wire cannot hold", {}, QStringLiteral("\u2603"), "U+2603"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CliRequest request;
        // Empty in the last two rows, which counts as no file given; otherwise they would not get
        // as far as the environment.
        request.passwordFile = row.passwordFile;
        const CliLoginResult result = ResolveLogin(request, home.folder(), row.environment, nullptr);
        EXPECT_FALSE(result.login);
        EXPECT_TRUE(result.refusal.contains(row.reason)) << result.refusal.toStdString();
    }
}

} // namespace
