/*
 * Drives the login dialog as a user would and checks what it shows, saves and reports. The dialog
 * loads the options file and the stored credentials while it is constructed, so a test prepares
 * the home folder first. It then fills Edit9 with the nickname, Edit7 with the account and Edit8
 * with the password, and presses OK or Cancel. Results are read from the settings, the files, the
 * LoginConfirmed signal and the calls recorded by FakeUiServices. A further run is a new
 * AppContext with fresh settings on the same folder.
 */
#include "AppTestFiles.h"
#include "core/ClientSettings.h"
#include "core/OptionsFile.h"
#include "core/ProgramSettings.h"
#include "support/FakeUiServices.h"
#include "ui/common/AppContext.h"
#include "ui/login/LoginDialog.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class StartFrameTest : public ::testing::Test {
protected:
    std::unique_ptr<LoginDialog> MakeFrame(const LoginOverrides& overrides = {}) {
        return std::make_unique<LoginDialog>(context, overrides);
    }

    // Clears first, because key clicks add to the text already there, such as the "super" of a new
    // user.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Uses settings of its own, so that the fixture's stay at their defaults and a stored value
    // seen in the dialog must have been loaded.
    void StoreCredentials(const std::string& account, const std::string& password) {
        ClientSettings stored;
        stored.AccountName = account;
        stored.Password = password;
        home.SaveCredentials(stored);
    }

    TestHome home;
    ClientSettings settings;
    FakeUiServices services;
    // Declared last, as it is built from the members above.
    AppContext context{settings, services, home.folder(), {}};
};

TEST_F(StartFrameTest, ANewUserSeesTheDialogWithSuperAndAnEmptyPassword) {
    const auto frame = MakeFrame();
    EXPECT_EQ(frame->windowTitle(), "Start Quarv Server Admora");
    EXPECT_EQ(frame->size(), QSize(457, 143));
    const Qt::WindowFlags flags = frame->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    EXPECT_EQ(frame->GroupBox1->title(), "Options");
    EXPECT_EQ(frame->Label9->text(), "Nickname:");
    EXPECT_EQ(frame->Label7->text(), "Account name:");
    EXPECT_EQ(frame->Label8->text(), "Password:");
    EXPECT_EQ(frame->OKButton->text(), "&OK");
    EXPECT_EQ(frame->CancelButton->text(), "&Cancel");
    EXPECT_EQ(frame->Edit8->echoMode(), QLineEdit::Password);

    // No nickname is stored, so the field takes the account name, which itself starts as "super".
    EXPECT_EQ(frame->Edit9->text(), "super");
    EXPECT_EQ(frame->Edit7->text(), "super");
    EXPECT_EQ(frame->Edit8->text(), "");
    for (const QWidget* control : {static_cast<QWidget*>(frame->Edit9), static_cast<QWidget*>(frame->Edit7),
                                   static_cast<QWidget*>(frame->Edit8)})
        EXPECT_TRUE(frame->GroupBox1->isAncestorOf(control));
}

TEST_F(StartFrameTest, OkSavesWhatWasTypedAndHandsOverToTheServerList) {
    const auto frame = MakeFrame();
    frame->show();
    QSignalSpy confirmed(frame.get(), &LoginDialog::LoginConfirmed);
    Type(frame->Edit9, " Nick ");
    Type(frame->Edit7, "boss");
    Type(frame->Edit8, "pa ss");
    // Key clicks know ASCII only; the Latin-1 byte comes in as pasted text.
    frame->Edit8->insert(QString::fromLatin1("\xe9"));
    QTest::mouseClick(frame->OKButton, Qt::LeftButton);

    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_FALSE(frame->isVisible());
    // Closing the dialog asks for the end of the program, as the cancel test shows. OK also makes
    // it disappear, but must not send that request.
    EXPECT_TRUE(services.exitCodes.empty());
    EXPECT_EQ(settings.Nickname, " Nick ");
    EXPECT_EQ(settings.AccountName, "boss");
    EXPECT_EQ(settings.Password, "pa ss\xe9");
    EXPECT_EQ(home.Read(kOptionsFileName).toStdString(),
              "nickname= Nick "
              "\r\nnomassmessages=false\r\nnohtmlinpms=false\r\nnohtmlimages=true\r\nattachaway=true\r\n");
    // Part of the typed password must not stand readable in the settings file, although
    // LoadCredentials below gets it back in full.
    EXPECT_FALSE(home.Read(kSettingsFileName).contains("pa ss"));

    ClientSettings stored;
    home.LoadCredentials(stored);
    EXPECT_EQ(stored.AccountName, "boss");
    EXPECT_EQ(stored.Password, "pa ss\xe9");
}

TEST_F(StartFrameTest, ASecondStartShowsTheStoredValues) {
    {
        const auto first = MakeFrame();
        Type(first->Edit9, "Nick");
        Type(first->Edit7, "boss");
        Type(first->Edit8, "secret");
        first->OKButtonClick();
    }
    // The first dialog is gone and these settings are new, so the three values have to come from
    // the home folder.
    ClientSettings freshSettings;
    AppContext secondRun{freshSettings, services, home.folder(), {}};
    const LoginDialog second(secondRun);
    EXPECT_EQ(second.Edit9->text(), "Nick");
    EXPECT_EQ(second.Edit7->text(), "boss");
    EXPECT_EQ(second.Edit8->text(), "secret");
}

// Blank covers spaces, tabs and the control character \x01 as well as an empty text. The rule
// applies twice: at creation the field shows "stored", and on OK the account name of that moment
// counts, so the nickname becomes "typed".
TEST_F(StartFrameTest, ABlankNicknameBecomesTheAccountNameAtCreationAndOnOk) {
    for (const char* blank : {"", "   ", "\t \x01"}) {
        SCOPED_TRACE(testing::PrintToString(blank));
        ClientSettings runSettings;
        AppContext run{runSettings, services, home.folder(), {}};
        // Both files are written anew in each round, because OK in the round before has replaced
        // their values.
        home.Write(kOptionsFileName, QByteArray("nickname=") + blank + "\r\n");
        StoreCredentials("stored", "");
        LoginDialog frame(run);
        EXPECT_EQ(frame.Edit9->text(), "stored");

        // Creation has filled the field with "stored", so it has to be made blank again for the
        // second half.
        frame.Edit9->setText(QString::fromLatin1(blank));
        Type(frame.Edit7, "typed");
        frame.OKButtonClick();
        EXPECT_EQ(runSettings.Nickname, "typed");
        EXPECT_TRUE(home.Read(kOptionsFileName).startsWith("nickname=typed\r\n"));
    }
}

TEST_F(StartFrameTest, CommandLineValuesReplaceWhatTheDialogLoads) {
    home.Write(kOptionsFileName, "nickname=\r\n");
    StoreCredentials("stored", "storedpw");
    LoginOverrides overrides;
    overrides.accountName = "cli";
    overrides.password = "clipw";
    const auto frame = MakeFrame(overrides);
    // The options file has an empty nickname, so the account name steps in. Seeing "cli" and not
    // "stored" proves that the command line is applied before that replacement.
    EXPECT_EQ(frame->Edit9->text(), "cli");
    EXPECT_EQ(frame->Edit7->text(), "cli");
    EXPECT_EQ(frame->Edit8->text(), "clipw");

    overrides.nickname = "Nick";
    ClientSettings runSettings;
    AppContext run{runSettings, services, home.folder(), {}};
    const LoginDialog withNickname(run, overrides);
    EXPECT_EQ(withNickname.Edit9->text(), "Nick");
}

TEST_F(StartFrameTest, CancelAndClosingEndTheApplication) {
    const auto frame = MakeFrame();
    frame->show();
    QTest::mouseClick(frame->CancelButton, Qt::LeftButton);
    EXPECT_EQ(services.exitCodes, std::vector<int>{0});
    frame->close();
    // The fake only records the request to exit, so the dialog is still there after Cancel and
    // closing it adds a second 0.
    EXPECT_EQ(services.exitCodes, (std::vector<int>{0, 0}));
    // Neither way out may save the options.
    EXPECT_TRUE(home.Read(kOptionsFileName).isEmpty());
}

TEST_F(StartFrameTest, WithoutAStoreTheOptionsStillWork) {
    // A folder takes the name of the settings file, so no credentials can be kept under it. The
    // account falls back to "super", while the options file beside it is still read and written.
    ASSERT_TRUE(QDir(home.folder()).mkdir(kSettingsFileName));
    home.Write(kOptionsFileName, "nickname=Bob\r\n");
    const auto frame = MakeFrame();
    EXPECT_EQ(frame->Edit9->text(), "Bob");
    EXPECT_EQ(frame->Edit7->text(), "super");
    Type(frame->Edit9, "Ann");
    frame->OKButtonClick();
    EXPECT_TRUE(home.Read(kOptionsFileName).startsWith("nickname=Ann\r\n"));
}

// A field pasted with its line break keeps only its first line, untrimmed; what the
// servers' code page cannot carry is refused, and the dialog stays with the typing.
struct PastedLogin {
    const char* name;
    QString nickname;
    QString account;
    QString password;
    // When false, the test returns before it looks at the want fields, so such a row leaves them
    // empty.
    bool accepted;
    std::string wantNickname;
    std::string wantAccount;
    std::string wantPassword;
};

class StartFrameFields : public StartFrameTest, public ::testing::WithParamInterface<PastedLogin> {};

TEST_P(StartFrameFields, OkTakesTheFirstLineOfEachField) {
    const PastedLogin& row = GetParam();
    const auto frame = MakeFrame();
    frame->show();
    QSignalSpy confirmed(frame.get(), &LoginDialog::LoginConfirmed);
    // Set directly, because Type sends key clicks, which cannot carry the line breaks and wider
    // characters of the rows.
    frame->Edit9->setText(row.nickname);
    frame->Edit7->setText(row.account);
    frame->Edit8->setText(row.password);
    frame->OKButtonClick();
    EXPECT_EQ(confirmed.count(), row.accepted ? 1 : 0);
    EXPECT_EQ(frame->isVisible(), !row.accepted);
    if (!row.accepted) {
        // ASSERT, because the next line reads the first box.
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].title, "Warning");
        EXPECT_EQ(frame->Edit8->text(), row.password);
        return;
    }
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_EQ(settings.Nickname, row.wantNickname);
    EXPECT_EQ(settings.AccountName, row.wantAccount);
    EXPECT_EQ(settings.Password, row.wantPassword);
}

// The name of a row becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores. In EveryFieldTwoLines, " Nick \r\nsecond" is cut at the CR and gives "
// Nick " with both spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, StartFrameFields,
    ::testing::Values(
        PastedLogin{"PasswordWithItsLineFeed", "Nick", "boss", "secret\n", true, "Nick", "boss", "secret"},
        PastedLogin{"EveryFieldTwoLines", " Nick \r\nsecond", "boss\n52", " pw \rnext", true, " Nick ",
                    "boss", " pw "},
        PastedLogin{"WindowsWesternCharacters", QStringLiteral("\u20ACuro"), "boss",
                    QStringLiteral("pw\u2014x"), true, "\x80uro", "boss", "pw\x97x"},
        PastedLogin{"UnsendableCharacter", "Nick", "boss", QStringLiteral("pw\u2192"), false, "", "", ""}),
    [](const ::testing::TestParamInfo<PastedLogin>& info) { return std::string(info.param.name); });

} // namespace
