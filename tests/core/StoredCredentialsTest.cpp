/*
 * Checks that the account, the enciphered password, the last server and the list of open servers
 * share one settings file without disturbing each other. Every test works in a TestHome of its
 * own; most save something, then load it back or look at the raw value or the file's rights. Load
 * fills a ClientSettings that already holds values, so several tests put "typed" in the password
 * first to tell a field that was kept from one that was overwritten. The key comes from the
 * ClientSettings passed in, so saving and loading must use the same one.
 */
#include "core/StoredCredentials.h"

#include "support/TestHome.h"
#include "core/ClientSettings.h"
#include "core/DesCipher.h"
#include "core/ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions UnixPermissionsOf(const QString& path) {
    // Owner, group and other only; Qt adds its "user" bits on top.
    return QFile::permissions(path) &
           (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

TEST(StoredCredentials, TheFileIsOwnerOnlyFromCreationAndAfterEverySave) {
    const TestHome home;
    // A loose umask must not leak into the file's rights.
    const mode_t oldMask = umask(0);
    // With a umask of 0 nothing is taken from the rights a file is created with, so they must be
    // narrow from the start. The umask belongs to the whole process and is put back before the
    // first assertion, which could leave the test early.
    auto store = StoredCredentials::Open(home.folder());
    umask(oldMask);
    ASSERT_TRUE(store);
    const QString path = home.path(kSettingsFileName);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(UnixPermissionsOf(path), kOwnerOnly);

    ClientSettings settings;
    settings.Password = "pw";
    store->Save(settings);
    EXPECT_EQ(UnixPermissionsOf(path), kOwnerOnly);

    // Widened to 0644 by hand: opening the store must bring it back to 0600 without any save.
    QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(StoredCredentials::Open(home.folder()));
    EXPECT_EQ(UnixPermissionsOf(path), kOwnerOnly);
}

TEST(StoredCredentials, TheLastServerLivesBesideThemOwnerOnlyWithEveryByteKept) {
    const TestHome home;
    EXPECT_EQ(LoadLastServer(home.folder()), "");
    ClientSettings settings;
    settings.Password = "pw";
    // The credentials go in first, so the password loaded further down shows that saving the last
    // server kept them.
    home.SaveCredentials(settings);
    // The byte \xe9 alone is not valid UTF-8, and quotes, commas and brackets have a meaning in
    // ini files, so the caption returns unchanged only if it is encoded and escaped properly.
    const std::string caption = "Ren\xe9's \"best\", [new] server";
    const mode_t oldMask = umask(0);
    SaveLastServer(home.folder(), caption);
    umask(oldMask);
    EXPECT_EQ(LoadLastServer(home.folder()), caption);
    EXPECT_EQ(UnixPermissionsOf(home.path(kSettingsFileName)), kOwnerOnly);
    ClientSettings loaded;
    home.LoadCredentials(loaded);
    EXPECT_EQ(loaded.Password, "pw");

    // Made owner-only when it is the first thing the file holds, too.
    const TestHome fresh;
    const mode_t looseMask = umask(0);
    SaveLastServer(fresh.folder(), "Alpha");
    umask(looseMask);
    EXPECT_EQ(UnixPermissionsOf(fresh.path(kSettingsFileName)), kOwnerOnly);
    EXPECT_EQ(LoadLastServer(fresh.folder()), "Alpha");
    // A folder that is not there costs nothing.
    SaveLastServer(fresh.path("missing/"), "Alpha");
    // The save before this neither fails nor leaves anything to load.
    EXPECT_EQ(LoadLastServer(fresh.path("missing/")), "");
}

TEST(StoredCredentials, TheOpenServersLiveBesideThemInTheirOrderWithEveryByteKept) {
    const TestHome home;
    EXPECT_TRUE(LoadOpenServers(home.folder()).empty());
    ClientSettings settings;
    settings.Password = "pw";
    home.SaveCredentials(settings);
    SaveLastServer(home.folder(), "Alpha");
    // The names are not in alphabetical order, so a list that came back sorted would fail. "Alpha"
    // is also the last server, which must stay a separate value.
    const std::vector<std::string> open = {"Quarv Classic", "Ren\xe9's \"best\", [new] server", "Alpha"};
    const mode_t oldMask = umask(0);
    SaveOpenServers(home.folder(), open);
    umask(oldMask);
    EXPECT_EQ(LoadOpenServers(home.folder()), open);
    EXPECT_EQ(UnixPermissionsOf(home.path(kSettingsFileName)), kOwnerOnly);
    EXPECT_EQ(LoadLastServer(home.folder()), "Alpha");
    ClientSettings loaded;
    home.LoadCredentials(loaded);
    EXPECT_EQ(loaded.Password, "pw");

    // A shorter list leaves nothing of the longer one behind.
    SaveOpenServers(home.folder(), {"Beta"});
    EXPECT_EQ(LoadOpenServers(home.folder()), std::vector<std::string>{"Beta"});
    SaveOpenServers(home.folder(), {});
    EXPECT_TRUE(LoadOpenServers(home.folder()).empty());
}

TEST(StoredCredentials, SavesTheAccountAndTheEncipheredPasswordUnderTheAdmoraGroup) {
    const TestHome home;
    ClientSettings settings;
    settings.AccountName = "Ren\xe9, \"the\" admin";
    settings.Password = "s3cret pass";
    home.SaveCredentials(settings);

    // Looks at the raw bytes of the file, so a readable password anywhere in it would be found.
    EXPECT_FALSE(home.Read(kSettingsFileName).contains("s3cret"));
    EXPECT_EQ(home.SettingsValue("Admora/accountname"), QString::fromLatin1("Ren\xe9, \"the\" admin"));
    const std::string stored = home.SettingsValue("Admora/password").toStdString();
    // The length is the same for any password, as the empty one below shows, so it does not give
    // away how long the password is.
    EXPECT_EQ(stored.size(), kCipherTextChars);
    EXPECT_EQ(DecipherText(stored, "m3Q#v7Lp"), "s3cret pass");

    ClientSettings loaded;
    home.LoadCredentials(loaded);
    EXPECT_EQ(loaded.AccountName, settings.AccountName);
    EXPECT_EQ(loaded.Password, settings.Password);
}

// An empty password still becomes a full-length cipher text. That sets it apart from an empty
// value in the file, which keeps the field as it was: here "typed" has to be replaced by "".
TEST(StoredCredentials, AnEmptyPasswordIsStoredAsWell) {
    const TestHome home;
    home.SaveCredentials(ClientSettings{});
    EXPECT_EQ(home.SettingsValue("Admora/password").size(), kCipherTextChars);

    ClientSettings loaded;
    loaded.Password = "typed";
    home.LoadCredentials(loaded);
    EXPECT_EQ(loaded.Password, "");
}

TEST(StoredCredentials, UsesTheCredentialsKeyOfTheSettings) {
    const TestHome home;
    ClientSettings settings;
    settings.CredentialsKey = "AnotherK";
    settings.Password = "pw";
    home.SaveCredentials(settings);
    EXPECT_EQ(DecipherText(home.SettingsValue("Admora/password").toStdString(), "AnotherK"), "pw");

    // Its key is still the default, so loading must not bring back the password saved under the
    // other key.
    ClientSettings defaultKey;
    home.LoadCredentials(defaultKey);
    EXPECT_NE(defaultKey.Password, "pw");
}

TEST(StoredCredentials, EveryCipherTextSurvivesTheSettingsFile) {
    // Cipher texts are made of " " to "/": leading and trailing spaces, commas and
    // quotes all come up among a few hundred random paddings.
    const TestHome home;
    const auto store = StoredCredentials::Open(home.folder());
    ASSERT_TRUE(store);
    // The padding is random, so these flags record whether the awkward characters came up at all;
    // without them the loop could pass having met none.
    bool sawEdgeSpace = false;
    bool sawComma = false;
    for (int i = 0; i < 300; ++i) {
        ClientSettings settings;
        settings.Password = "pw" + std::to_string(i);
        store->Save(settings);
        // Read through the settings file, so the flags judge the text after it was written and
        // parsed again.
        const QString stored = home.SettingsValue("Admora/password");
        sawEdgeSpace = sawEdgeSpace || stored.startsWith(' ') || stored.endsWith(' ');
        sawComma = sawComma || stored.contains(',');
        ClientSettings loaded;
        store->Load(loaded);
        ASSERT_EQ(loaded.Password, settings.Password) << stored.toStdString();
    }
    EXPECT_TRUE(sawEdgeSpace);
    EXPECT_TRUE(sawComma);
}

TEST(StoredCredentials, MissingOrDamagedValuesGiveTheDocumentedResults) {
    struct Case {
        const char* name;
        QByteArray file;
        std::string expectedAccount;
        // "?" marks a value that only has to decipher to something short, never fail.
        std::string expectedPassword;
    };
    // "super" is the account name a new ClientSettings starts with, so it marks an untouched
    // field, as "typed" does for the password. A stored value that cannot be deciphered loads as
    // "###" instead of keeping the typed one.
    const Case cases[] = {
        {"nothing stored keeps the fields", "", "super", "typed"},
        {"empty values keep the fields", "[Admora]\naccountname=\npassword=\n", "super", "typed"},
        {"a short password value", "[Admora]\naccountname=bob\npassword=abc\n", "bob", "###"},
        {"48 characters of garbage", "[Admora]\npassword=" + QByteArray(48, 'z') + "\n", "super", "?"},
        {"unquoted commas are part of the value", "[Admora]\npassword=a,b\n", "super", "###"},
        {"not an ini file at all", "\xff\xfe\x00garbage\n=\n[[[\n", "super", "typed"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TestHome home;
        home.Write(kSettingsFileName, row.file);
        auto store = StoredCredentials::Open(home.folder());
        ClientSettings settings;
        settings.Password = "typed";
        // Opening may give no store for a damaged file; the fields then have to keep their
        // starting values.
        if (store)
            store->Load(settings);
        EXPECT_EQ(settings.AccountName, row.expectedAccount);
        if (row.expectedPassword == "?")
            EXPECT_LE(settings.Password.size(), kMaxCipherTextLength);
        else
            EXPECT_EQ(settings.Password, row.expectedPassword);
    }
}

TEST(StoredCredentials, AStoreThatCannotBeOpenedIsNone) {
    const TestHome home;
    // A plain file where a folder is expected, a folder that does not exist, and a folder bearing
    // the settings file's name must each give no store instead of a broken one.
    home.Write("notafolder", "x");
    EXPECT_FALSE(StoredCredentials::Open(home.path("notafolder/")));
    EXPECT_FALSE(StoredCredentials::Open(home.path("missing/")));

    const TestHome directoryInTheWay;
    ASSERT_TRUE(QDir(directoryInTheWay.folder()).mkdir(kSettingsFileName));
    EXPECT_FALSE(StoredCredentials::Open(directoryInTheWay.folder()));
}

TEST(StoredCredentials, KeepsOtherSettingsOfTheFile) {
    const TestHome home;
    // This value is there before the first save, so a save that wrote the file anew with only its
    // own group would lose it.
    home.Write(kSettingsFileName, "[Settings]\ncredentialskey=AnotherK\n");
    home.SaveCredentials(ClientSettings{});
    EXPECT_EQ(home.SettingsValue("Settings/credentialskey"), "AnotherK");
}

} // namespace
