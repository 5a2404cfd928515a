/*
 * Checks how the user's options are written to a file of key=value lines and read back.
 * LoadOptions starts from the values already in the ClientSettings it is given, so tests set
 * fields beforehand to see which ones the file replaces. SaveOptions writes the whole file anew in
 * a fixed order. Both take an optional credential store: with a null pointer just the options file
 * is involved, with a store the account and password are saved and loaded along with it. Each test
 * works in a TestHome folder of its own.
 */
#include "core/OptionsFile.h"

#include "support/TestHome.h"
#include "core/ClientSettings.h"
#include "core/CredentialStore.h"
#include "core/StoredCredentials.h"
#include "support/BytePrinting.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The fields that several tests compare together. The expected rows are filled by position, and
// four of the members are bools, so a changed order here would compile and quietly swap their
// meaning.
struct Flags {
    std::string nickname;
    bool noMassMessages;
    bool noHtmlInPms;
    bool noHtmlImages;
    bool attachAway;
};

Flags FlagsOf(const ClientSettings& settings) {
    return {settings.Nickname, settings.NoMassMessages, settings.NoHtmlInPms, settings.NoHtmlImages,
            settings.AttachAway};
}

// Compares field by field, so that a failure names the option that differs.
void ExpectFlags(const ClientSettings& settings, const Flags& expected) {
    const Flags actual = FlagsOf(settings);
    EXPECT_EQ(actual.nickname, expected.nickname);
    EXPECT_EQ(actual.noMassMessages, expected.noMassMessages);
    EXPECT_EQ(actual.noHtmlInPms, expected.noHtmlInPms);
    EXPECT_EQ(actual.noHtmlImages, expected.noHtmlImages);
    EXPECT_EQ(actual.attachAway, expected.attachAway);
}

// Without a file nothing is touched, and that includes NoHtmlImages, which stays true here. A file
// that exists but lacks the key turns it off, as the cases of the next test show.
TEST(LoadOptions, MissingFileLeavesEveryFieldAtItsInitialValue) {
    const TestHome home;
    ClientSettings settings;
    LoadOptions(settings, home.folder(), nullptr);
    const ClientSettings initial;
    ExpectFlags(settings, FlagsOf(initial));
    EXPECT_EQ(settings.AccountName, "super");
    EXPECT_EQ(settings.Password, "");
}

// A missing key is not treated alike for all options: nohtmlimages starts as true but becomes
// false when the file lacks it, while attachaway keeps its value when missing or empty. Only
// "true" in any case counts as true, so "true=" and " true" are false. The key runs up to the
// first "=" and is not trimmed, which is why "nickname =y" matches nothing. Where a key appears
// twice the first line decides.
TEST(LoadOptions, ReadsKeysAndValuesByTheFileRules) {
    struct Case {
        const char* name;
        QByteArray content;
        Flags expected;
    };
    // Initial values: nickname "Old", NoHtmlImages true, AttachAway true.
    const Case cases[] = {
        {"only a nickname", "nickname=Bob", {"Bob", false, false, false, true}},
        {"case of key and value", "NoMassMessages=TRUE\r\n", {"Old", true, false, false, true}},
        {"a complete file",
         "nickname=Ann\r\nnomassmessages=true\r\nnohtmlinpms=true\r\nnohtmlimages=false\r\nattachaway="
         "false\r\n",
         {"Ann", true, true, false, false}},
        {"first line of a key wins",
         "NICKNAME=first\r\nnickname=second\r\nnohtmlinpms=true\r\nnohtmlinpms=false",
         {"first", false, true, false, true}},
        {"values are not trimmed",
         "nickname= Bob \r\nnomassmessages= true",
         {" Bob ", false, false, false, true}},
        {"a value may hold =", "nickname=a=b\r\nnohtmlimages=true=", {"a=b", false, false, false, true}},
        {"empty nickname keeps the old one",
         "nickname=\r\nnohtmlimages=True",
         {"Old", false, false, true, true}},
        {"empty attachaway keeps it", "attachaway=", {"Old", false, false, false, true}},
        {"attachaway other than true", "attachaway=yes", {"Old", false, false, false, false}},
        {"the key is the text before the first =",
         " nickname=x\r\nnickname =y\r\nnoise\r\n=z",
         {"Old", false, false, false, true}},
        {"line feeds alone end lines",
         "nickname=Lf\nnohtmlinpms=true\nattachaway=FALSE\n",
         {"Lf", false, true, false, false}},
        {"an empty file", "", {"Old", false, false, false, true}},
        {"Latin-1 bytes pass as they are", "nickname=Ren\xe9\r\n", {"Ren\xe9", false, false, false, true}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TestHome home;
        home.Write(kOptionsFileName, row.content);
        ClientSettings settings;
        // A name no case writes, so a row expecting "Old" shows that the file left the nickname
        // alone.
        settings.Nickname = "Old";
        LoadOptions(settings, home.folder(), nullptr);
        ExpectFlags(settings, row.expected);
    }
}

TEST(SaveOptions, WritesCrLfLinesInOrderReplacingTheOldFile) {
    const TestHome home;
    // The old content is longer than the new, so if the file were overwritten without being cut,
    // some of the x's would remain at the end.
    home.Write(kOptionsFileName, QByteArray(500, 'x'));
    ClientSettings settings;
    settings.Nickname = "Bob \xe9";
    settings.NoMassMessages = true;
    SaveOptions(settings, home.folder(), nullptr);
    // The byte 0xE9 goes out as it is, one byte and not UTF-8, and lines end with CR LF on every
    // platform. All nine keys are written, including those that still have their initial value.
    EXPECT_EQ(
        home.Read(kOptionsFileName).toStdString(),
        "nickname=Bob "
        "\xe9\r\nnomassmessages=true\r\nnohtmlinpms=false\r\nnohtmlimages=true\r\nattachaway="
        "true\r\nnotifications=true\r\ntimestamps=false\r\nrememberpassword=true\r\nreopenservers=false\r\n");

    ClientSettings reloaded;
    // Both are set against what was saved, so they match afterwards only if the load really read
    // them.
    reloaded.NoHtmlImages = false;
    reloaded.AttachAway = false;
    LoadOptions(reloaded, home.folder(), nullptr);
    ExpectFlags(reloaded, FlagsOf(settings));
}

TEST(LoadOptions, NotificationsAndTimeStampsKeepTheirDefaultsInAnOlderFile) {
    struct Case {
        const char* name;
        QByteArray content;
        bool notifications;
        bool timeStamps;
    };
    // The empty values matter here: taken as "not true", an empty notifications line would switch
    // notifications off, yet it counts as missing and the initial true stays.
    const Case cases[] = {
        {"a file from before the keys", "nickname=Bob\r\nattachaway=true\r\n", true, false},
        {"both turned round", "notifications=false\r\ntimestamps=TRUE\r\n", false, true},
        {"empty values keep the defaults", "notifications=\r\ntimestamps=\r\n", true, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TestHome home;
        home.Write(kOptionsFileName, row.content);
        ClientSettings settings;
        LoadOptions(settings, home.folder(), nullptr);
        EXPECT_EQ(settings.DesktopNotifications, row.notifications);
        EXPECT_EQ(settings.TimeStamps, row.timeStamps);
    }
}

TEST(SaveOptions, ANicknameWithLineBreaksStaysOneLineAndAddsNoKey) {
    struct Case {
        const char* name;
        std::string nickname;
        const char* writtenNickname;
    };
    // Line breaks are removed and not replaced, so the two parts of the nickname run together.
    // Written as it is, "Bob\r\nattachaway=false" would put a second key in front of the real
    // attachaway line, and since the first line of a key wins, the nickname would change that
    // option.
    const Case cases[] = {
        {"a key after CR LF", "Bob\r\nattachaway=false", "Bobattachaway=false"},
        {"a key after a lone LF", "Bob\nnomassmessages=true", "Bobnomassmessages=true"},
        {"a key after a lone CR", "Bob\rnohtmlinpms=true", "Bobnohtmlinpms=true"},
        {"a key in front of the nickname", "\nnickname=Eve", "nickname=Eve"},
        {"nothing but line breaks", "\r\n\r\n", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TestHome home;
        ClientSettings settings;
        settings.Nickname = row.nickname;
        SaveOptions(settings, home.folder(), nullptr);
        EXPECT_EQ(home.Read(kOptionsFileName).toStdString(),
                  std::string("nickname=") + row.writtenNickname +
                      "\r\nnomassmessages=false\r\nnohtmlinpms=false\r\nnohtmlimages=true\r\nattachaway="
                      "true\r\nnotifications=true\r\ntimestamps=false\r\nrememberpassword="
                      "true\r\nreopenservers=false\r\n");
        EXPECT_EQ(settings.Nickname, row.nickname) << "the session keeps what was typed";

        ClientSettings reloaded;
        LoadOptions(reloaded, home.folder(), nullptr);
        // "nickname=nickname=Eve" reads back as "nickname=Eve" because the key ends at the first
        // "=". For the nickname of line breaks alone the value is empty and ignored, so this
        // comparison also rests on a new ClientSettings having an empty nickname.
        ExpectFlags(reloaded, {row.writtenNickname, false, false, true, true});
    }
}

// "Remember password" round trip; files from before the check box read as ticked.
TEST(RememberPasswordOption, IsKeptInTheOptionsFileAndTickedWhereAnOldFileLacksIt) {
    struct Case {
        const char* name;
        QByteArray content;
        bool expected;
    };
    // An old file without the key has to give true, so a missing line and an empty value must both
    // leave the initial value in place instead of reading as false.
    const Case cases[] = {
        {"a file from before the check box", "nickname=Bob\r\nattachaway=false\r\n", true},
        {"unticked", "rememberpassword=false\r\n", false},
        {"ticked, any case", "RememberPassword=TRUE\r\n", true},
        {"an empty value is no value", "rememberpassword=\r\n", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TestHome home;
        home.Write(kOptionsFileName, row.content);
        ClientSettings settings;
        LoadOptions(settings, home.folder(), nullptr);
        EXPECT_EQ(settings.RememberPassword, row.expected);
    }

    for (const bool remember : {false, true}) {
        const TestHome home;
        ClientSettings settings;
        settings.RememberPassword = remember;
        SaveOptions(settings, home.folder(), nullptr);
        // The line ends on both sides are part of the search, so a longer key or value that merely
        // contains this text does not match.
        EXPECT_TRUE(
            home.Read(kOptionsFileName)
                .contains(remember ? "\r\nrememberpassword=true\r\n" : "\r\nrememberpassword=false\r\n"));
        ClientSettings reloaded;
        // Starts from the opposite value; otherwise a load that ignored the key would pass for one
        // of the two rounds.
        reloaded.RememberPassword = !remember;
        LoadOptions(reloaded, home.folder(), nullptr);
        EXPECT_EQ(reloaded.RememberPassword, remember);
    }
}

TEST(SaveOptions, AFolderThatCannotBeWrittenIsIgnored) {
    const TestHome home;
    home.Write("plainfile", "x");
    const ClientSettings settings;
    // The folder is really a plain file, so nothing can be created below it. SaveOptions gives the
    // caller no sign of this, and the file in the way must keep its content.
    SaveOptions(settings, home.path("plainfile/"), nullptr);
    EXPECT_EQ(home.Read("plainfile"), "x");
}

// The store is opened in home's folder, so home has to be declared first; it is then also the last
// to be destroyed.
class OptionsAndCredentials : public ::testing::Test {
protected:
    const TestHome home;
    const std::unique_ptr<CredentialStore> store =
        std::make_unique<CredentialStore>(StoredCredentials::Open(home.folder()), nullptr);
};

TEST_F(OptionsAndCredentials, StoredCredentialsAreReadOnlyWhenTheOptionsFileExists) {
    ClientSettings saved;
    saved.AccountName = "stored";
    saved.Password = "hidden";
    // These are written after the fixture opened its store, so the second load below succeeds only
    // if the store sees what was saved since.
    home.SaveCredentials(saved);

    ClientSettings withoutOptions;
    // The credentials are there, but without an options file LoadOptions does not ask for them and
    // the initial account remains.
    LoadOptions(withoutOptions, home.folder(), store.get());
    EXPECT_EQ(withoutOptions.AccountName, "super");
    EXPECT_EQ(withoutOptions.Password, "");

    // One line is enough: what counts is that the file exists, not that it mentions the account.
    home.Write(kOptionsFileName, "nickname=Bob\r\n");
    ClientSettings withOptions;
    LoadOptions(withOptions, home.folder(), store.get());
    EXPECT_EQ(withOptions.AccountName, "stored");
    EXPECT_EQ(withOptions.Password, "hidden");
}

TEST_F(OptionsAndCredentials, SaveOptionsStoresTheCredentialsToo) {
    ClientSettings settings;
    settings.AccountName = "admin";
    settings.Password = "pw";
    // This call also creates the options file, without which the load below would skip the stored
    // credentials.
    SaveOptions(settings, home.folder(), store.get());

    ClientSettings loaded;
    LoadOptions(loaded, home.folder(), store.get());
    EXPECT_EQ(loaded.AccountName, "admin");
    EXPECT_EQ(loaded.Password, "pw");
}

// "Reopen the open servers at the next start": off unless a file says otherwise.
TEST(ReopenServersOption, IsKeptInTheOptionsFileAndOffWhereAFileLacksIt) {
    struct Case {
        const char* name;
        QByteArray content;
        bool expected;
    };
    // Anything but "true" is false, and here a missing key gives false too, the reverse of
    // rememberpassword.
    const Case cases[] = {
        {"a file from before the check box", "nickname=Bob\r\n", false},
        {"ticked", "reopenservers=true\r\n", true},
        {"unticked", "reopenservers=false\r\n", false},
        {"not a truth", "reopenservers=yes\r\n", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TestHome home;
        home.Write(kOptionsFileName, row.content);
        ClientSettings settings;
        LoadOptions(settings, home.folder(), nullptr);
        EXPECT_EQ(settings.ReopenServers, row.expected);
    }
    const TestHome home;
    ClientSettings settings;
    // The round trip uses true because false is the initial value: a key that was never written or
    // never read would go unnoticed with it.
    settings.ReopenServers = true;
    SaveOptions(settings, home.folder(), nullptr);
    ClientSettings reloaded;
    LoadOptions(reloaded, home.folder(), nullptr);
    EXPECT_TRUE(reloaded.ReopenServers);
}

} // namespace
