/*
 * Drives the login dialog through its widgets and checks what it leaves behind: the shared
 * ClientSettings, the files in a temporary home folder, a fake keyring and the recorded message
 * boxes and exit codes. A test usually prepares the home folder, builds the dialog with MakeFrame,
 * types or clicks, and then reads the results back. A second dialog on fresh settings stands for
 * the next program start, so whatever it shows has to come from the folder or the keyring. Keyring
 * answers arrive later, so tests must call Settle or Release before looking at their effect.
 */
#include "ui/login/LoginDialog.h"

#include "support/TestHome.h"
#include "core/ClientSettings.h"
#include "core/OptionsFile.h"
#include "core/ProgramSettings.h"
#include "core/StoredCredentials.h"
#include "LoginTestSupport.h"
#include "support/FakeKeyring.h"
#include "support/FakeUiServices.h"
#include "support/RowPrinting.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace {

using RowPrinting::PrintTo;

// Looks through the whole widget tree by object name, so renaming a control in the dialog breaks
// the tests here. ASSERT_NE needs a function returning void; EXPECT_NE records the failure and the
// null still goes back to the caller.
template <typename Control> Control* Find(const QWidget& dialog, const char* name) {
    auto* control = dialog.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

QLineEdit* NicknameEdit(const QWidget& dialog) {
    return Find<QLineEdit>(dialog, "nicknameEdit");
}
QLineEdit* AccountEdit(const QWidget& dialog) {
    return Find<QLineEdit>(dialog, "accountEdit");
}
QLineEdit* PasswordEdit(const QWidget& dialog) {
    return Find<QLineEdit>(dialog, "passwordEdit");
}
QPushButton* OkButton(const QWidget& dialog) {
    return Find<QPushButton>(dialog, "okButton");
}
QPushButton* CancelButton(const QWidget& dialog) {
    return Find<QPushButton>(dialog, "cancelButton");
}
QCheckBox* RememberPasswordBox(const QWidget& dialog) {
    return Find<QCheckBox>(dialog, "rememberPasswordBox");
}
QLabel* PasswordPlaceLabel(const QWidget& dialog) {
    return Find<QLabel>(dialog, "passwordPlaceLabel");
}

class LoginDialogTest : public ::testing::Test {
protected:
    // The dialog works on the fixture's own settings, services and folder, so a test can read the
    // outcome there after OK. Without a keyring argument it runs as on a desktop that has none.
    std::unique_ptr<LoginDialog> MakeFrame(const LoginOverrides& overrides = {},
                                           const Keyring* keyring = nullptr) {
        return std::make_unique<LoginDialog>(settings, services, home.folder(), overrides, keyring);
    }

    // The fields come prefilled, so the old text is cleared first. Key clicks take the path of
    // real typing, which QLineEdit reports as an edit by the user; setText does not do that.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Fills the store through a separate ClientSettings, so the fixture's settings do not know the
    // values and a dialog can get them from the folder alone.
    void StoreCredentials(const std::string& account, const std::string& password) {
        ClientSettings stored;
        stored.AccountName = account;
        stored.Password = password;
        home.SaveCredentials(stored);
    }

    // Declared first and so destroyed last: the folder outlives the other members, and dialogs
    // held in a test's locals are gone before it.
    TestHome home;
    ClientSettings settings;
    FakeUiServices services;
};

TEST_F(LoginDialogTest, ANewUserSeesTheDialogWithSuperAndAnEmptyPassword) {
    const auto frame = MakeFrame();
    EXPECT_EQ(frame->windowTitle(), "Start Quarv Server Admora");
    // Taller than 143 by the check box and the words on where the password is kept.
    EXPECT_EQ(frame->width(), 457);
    EXPECT_GE(frame->height(), 143);
    const Qt::WindowFlags flags = frame->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    const auto* optionsBox = Find<QGroupBox>(*frame, "optionsBox");
    EXPECT_EQ(optionsBox->title(), "Options");
    EXPECT_EQ(OkButton(*frame)->text(), "&OK");
    EXPECT_EQ(CancelButton(*frame)->text(), "&Cancel");
    EXPECT_EQ(PasswordEdit(*frame)->echoMode(), QLineEdit::Password);

    // Each field is paired with the caption the user should see beside it.
    const std::pair<QLineEdit*, const char*> fields[] = {{NicknameEdit(*frame), "Nickname:"},
                                                         {AccountEdit(*frame), "Account name:"},
                                                         {PasswordEdit(*frame), "Password:"}};
    for (const auto& [edit, caption] : fields) {
        EXPECT_TRUE(optionsBox->isAncestorOf(edit)) << caption;
        const auto labels = optionsBox->findChildren<QLabel*>();
        // The label is found by its buddy, not by its text. This proves that the caption belongs
        // to this field, which is also what makes a label's shortcut key reach the right one.
        const auto label =
            std::find_if(labels.begin(), labels.end(), [edit](QLabel* l) { return l->buddy() == edit; });
        // Has to stop the test here, because the iterator is dereferenced on the next line.
        ASSERT_NE(label, labels.end()) << caption;
        EXPECT_EQ((*label)->text(), caption);
    }
    EXPECT_EQ(NicknameEdit(*frame)->text(), "super");
    EXPECT_EQ(AccountEdit(*frame)->text(), "super");
    EXPECT_EQ(PasswordEdit(*frame)->text(), "");
}

TEST_F(LoginDialogTest, OkSavesWhatWasTypedAndHandsOverToTheServerList) {
    const auto frame = MakeFrame();
    frame->show();
    // The spy must be in place before the click, since it counts only what is emitted after it was
    // made.
    QSignalSpy confirmed(frame.get(), &LoginDialog::loginConfirmed);
    Type(NicknameEdit(*frame), " Nick ");
    Type(AccountEdit(*frame), "boss");
    Type(PasswordEdit(*frame), "pa ss");
    // Key clicks know ASCII only; the Latin-1 byte comes in as pasted text.
    PasswordEdit(*frame)->insert(QString::fromLatin1("\xe9"));
    QTest::mouseClick(OkButton(*frame), Qt::LeftButton);

    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(services.exitCodes.empty());
    // The spaces around the nickname survive OK; this field is not trimmed.
    EXPECT_EQ(settings.Nickname, " Nick ");
    EXPECT_EQ(settings.AccountName, "boss");
    // The character is held as the single byte E9. In UTF-8 it would be the two bytes C3 A9, and
    // this comparison would fail.
    EXPECT_EQ(settings.Password, "pa ss\xe9");
    // The whole file is compared, so a new option, another order, a changed default or a different
    // line ending shows up here.
    EXPECT_EQ(home.Read(kOptionsFileName).toStdString(),
              "nickname= Nick "
              "\r\nnomassmessages=false\r\nnohtmlinpms=false\r\nnohtmlimages=true\r\nattachaway=true\r\n"
              "notifications=true\r\ntimestamps=false\r\nrememberpassword=true\r\nreopenservers=false\r\n");
    // The typed password must not be readable in the settings file, although LoadCredentials below
    // gets it back unchanged.
    EXPECT_FALSE(home.Read(kSettingsFileName).contains("pa ss"));

    ClientSettings stored;
    home.LoadCredentials(stored);
    EXPECT_EQ(stored.AccountName, "boss");
    EXPECT_EQ(stored.Password, "pa ss\xe9");
}

// The rows run in order on one dialog and build on each other: a refused row expects the address
// that the last accepted row left behind, so moving a row changes what the later ones must expect.
TEST_F(LoginDialogTest, TheListServerIsTypedInTheDialogAndKeptForTheNextStart) {
    // The host and port are the settings expected after OK, whether or not the typed text was
    // taken.
    struct Case {
        const char* name;
        QString typed;
        bool taken;
        std::string host;
        std::string port;
    };
    // Row two names no port and so keeps 15000 from row one. In row three the brackets mark where
    // the IPv6 address ends, giving host ::1 and port 14922. The last three rows are refused,
    // 70000 because a port ends at 65535, and they leave ::1 and 14922 standing.
    const Case cases[] = {
        {"host and port", "list.example:15000", true, "list.example", "15000"},
        {"a host keeps the port", " other.example ", true, "other.example", "15000"},
        {"IPv6 in brackets", "[::1]:14922", true, "::1", "14922"},
        {"no port after the colon", "list.example:", false, "::1", "14922"},
        {"a port out of range", "list.example:70000", false, "::1", "14922"},
        {"nothing", "", false, "::1", "14922"},
    };
    const auto frame = MakeFrame();
    QLineEdit* edit = Find<QLineEdit>(*frame, "listServerEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "127.0.0.1:14922") << "today's default";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted OK hides the dialog, so it is shown again before each row.
        frame->show();
        // Emptied for each row, so that the count below belongs to this row alone.
        services.boxes.clear();
        edit->setText(c.typed);
        QTest::mouseClick(OkButton(*frame), Qt::LeftButton);
        EXPECT_EQ(frame->isVisible(), !c.taken);
        EXPECT_EQ(services.boxes.size(), c.taken ? 0u : 1u);
        EXPECT_EQ(settings.ListServerHost, c.host);
        EXPECT_EQ(settings.ListServerPort, c.port);
    }
    // Read back from the folder into empty settings: the last accepted address was saved, and the
    // refused rows after it did not overwrite it.
    ClientSettings nextStart;
    LoadProgramSettings(nextStart, home.folder());
    EXPECT_EQ(nextStart.ListServerHost, "::1");
    EXPECT_EQ(nextStart.ListServerPort, "14922");
    // The settings hold ::1 without brackets. The field must put them back, or the address's own
    // colons could not be told from the one before the port.
    ClientSettings shown;
    shown.ListServerHost = "::1";
    EXPECT_EQ(LoginDialog(shown, services, home.folder(), {}, nullptr).findChild<QLineEdit*>("listServerEdit")->text(),
              "[::1]:14922");
}

TEST_F(LoginDialogTest, ASecondStartShowsTheStoredValues) {
    {
        const auto first = MakeFrame();
        Type(NicknameEdit(*first), "Nick");
        Type(AccountEdit(*first), "boss");
        Type(PasswordEdit(*first), "secret");
        first->onOkClicked();
    }
    // Fresh settings know nothing of the first dialog, which is already destroyed, so the three
    // values can only come from the home folder.
    ClientSettings freshSettings;
    const LoginDialog second(freshSettings, services, home.folder());
    EXPECT_EQ(NicknameEdit(second)->text(), "Nick");
    EXPECT_EQ(AccountEdit(second)->text(), "boss");
    EXPECT_EQ(PasswordEdit(second)->text(), "secret");
}

TEST_F(LoginDialogTest, ABlankNicknameBecomesTheAccountNameAtCreationAndOnOk) {
    // Blank means more than empty: spaces, tabs and control characters count as blank too.
    for (const char* blank : {"", "   ", "\t \x01"}) {
        SCOPED_TRACE(testing::PrintToString(blank));
        ClientSettings runSettings;
        // Written anew in each round, because the OK of the round before stored the nickname
        // "typed".
        home.Write(kOptionsFileName, QByteArray("nickname=") + blank + "\r\n");
        StoreCredentials("stored", "");
        LoginDialog frame(runSettings, services, home.folder());
        EXPECT_EQ(NicknameEdit(frame)->text(), "stored");

        // setText puts the blank in as it is; sent as a key, a tab would move the focus instead of
        // entering text.
        NicknameEdit(frame)->setText(QString::fromLatin1(blank));
        // The account changes after the dialog was filled, so OK must take the nickname from the
        // field's present text, "typed", and not from the "stored" it began with.
        Type(AccountEdit(frame), "typed");
        frame.onOkClicked();
        EXPECT_EQ(runSettings.Nickname, "typed");
        EXPECT_TRUE(home.Read(kOptionsFileName).startsWith("nickname=typed\r\n"));
    }
}

TEST_F(LoginDialogTest, CommandLineValuesReplaceWhatTheDialogLoads) {
    // With a blank stored nickname, the result shows the order of the steps: the command line's
    // account replaces "stored" first, and the nickname is then taken from it, giving "cli".
    home.Write(kOptionsFileName, "nickname=\r\n");
    StoreCredentials("stored", "storedpw");
    LoginOverrides overrides;
    overrides.accountName = "cli";
    overrides.password = "clipw";
    const auto frame = MakeFrame(overrides);
    EXPECT_EQ(NicknameEdit(*frame)->text(), "cli");
    EXPECT_EQ(AccountEdit(*frame)->text(), "cli");
    EXPECT_EQ(PasswordEdit(*frame)->text(), "clipw");

    // A nickname from the command line wins over the one derived from the account name.
    overrides.nickname = "Nick";
    ClientSettings runSettings;
    const LoginDialog withNickname(runSettings, services, home.folder(), overrides);
    EXPECT_EQ(NicknameEdit(withNickname)->text(), "Nick");
}

TEST_F(LoginDialogTest, CancelAndClosingEndTheApplication) {
    const auto frame = MakeFrame();
    frame->show();
    QTest::mouseClick(CancelButton(*frame), Qt::LeftButton);
    EXPECT_EQ(services.exitCodes, std::vector<int>{0});
    // ExitApplication is only recorded here, so the test runs on after Cancel and closing the
    // dialog adds a second exit code of 0.
    frame->close();
    EXPECT_EQ(services.exitCodes, (std::vector<int>{0, 0}));
    // Neither way out writes the options.
    EXPECT_TRUE(home.Read(kOptionsFileName).isEmpty());
}

TEST_F(LoginDialogTest, WithoutAStoreTheOptionsStillWork) {
    // A folder standing where the settings file belongs keeps the store from being opened,
    // whatever rights the user running the test has.
    ASSERT_TRUE(QDir(home.folder()).mkdir(kSettingsFileName));
    home.Write(kOptionsFileName, "nickname=Bob\r\n");
    const auto frame = MakeFrame();
    EXPECT_EQ(NicknameEdit(*frame)->text(), "Bob");
    // The account falls back to its default, while the nickname still comes from the options file,
    // which does not depend on the store.
    EXPECT_EQ(AccountEdit(*frame)->text(), "super");
    Type(NicknameEdit(*frame), "Ann");
    frame->onOkClicked();
    EXPECT_TRUE(home.Read(kOptionsFileName).startsWith("nickname=Ann\r\n"));
}

TEST_F(LoginDialogTest, EnterIsOkAndEscapeIsCancel) {
    const auto frame = MakeFrame();
    frame->show();
    QSignalSpy confirmed(frame.get(), &LoginDialog::loginConfirmed);
    EXPECT_TRUE(OkButton(*frame)->isDefault());
    // The key goes to a field and not to the button: Return has to reach OK from where the user is
    // typing.
    QTest::keyClick(PasswordEdit(*frame), Qt::Key_Return);
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(services.exitCodes.empty());

    // Return has hidden the dialog, so it is shown again for the second key.
    frame->show();
    QTest::keyClick(NicknameEdit(*frame), Qt::Key_Escape);
    EXPECT_EQ(services.exitCodes, std::vector<int>{0});
    // Still one: Escape ended the run without confirming the login a second time.
    EXPECT_EQ(confirmed.count(), 1);
}

// The fake keyring files a password under the list server and the account name together. This is
// the address a new dialog starts with, so the entries match as long as a test leaves that field
// alone.
const QString kListServer = QStringLiteral("127.0.0.1:14922");

TEST_F(LoginDialogTest, RememberPasswordIsTickedAtFirstAndSaysWhereThePasswordGoes) {
    FakeKeyring keyring;
    const auto frame = MakeFrame({}, &keyring);
    const auto* optionsBox = Find<QGroupBox>(*frame, "optionsBox");
    QCheckBox* remember = RememberPasswordBox(*frame);
    EXPECT_TRUE(optionsBox->isAncestorOf(remember));
    EXPECT_EQ(remember->text(), "Remember password");
    EXPECT_TRUE(remember->isChecked());
    // The label can carry the path of the home folder, which must not be read as markup.
    EXPECT_EQ(PasswordPlaceLabel(*frame)->textFormat(), Qt::PlainText);
    // The keyring has not answered yet; its answer comes through the event loop, which Settle lets
    // run.
    EXPECT_EQ(PasswordPlaceLabel(*frame)->text(), "Looking for the keyring\u2026");
    FakeKeyring::Settle();
    EXPECT_EQ(PasswordPlaceLabel(*frame)->text(), "The password is kept in the desktop's keyring.");

    // Unticking changes the label at once, but the settings keep the old value until OK.
    remember->click();
    EXPECT_EQ(PasswordPlaceLabel(*frame)->text(), "The password is not kept.");
    EXPECT_TRUE(settings.RememberPassword) << "only OK takes the box";
}

// The label follows the keyring's answers: one that stops answering moves the password
// to the file at the next OK, and that is said at once, in the label and for the log.
TEST_F(LoginDialogTest, WithoutAKeyringTheLabelNamesTheOwnerOnlyFile) {
    // The folder ends with a separator that the label leaves out, so /tmp/x/ is shown as /tmp/x,
    // in the platform's own notation.
    const QString folder = QDir::toNativeSeparators(home.folder()).chopped(1);
    const QString fileText = "No keyring answered: the password is kept in an owner-only file in " + folder + ".";
    const auto withoutKeyring = MakeFrame();
    EXPECT_EQ(PasswordPlaceLabel(*withoutKeyring)->text(), fileText);

    FakeKeyring keyring;
    const auto frame = MakeFrame({}, &keyring);
    QSignalSpy reported(frame.get(), &LoginDialog::passwordPlaceReported);
    FakeKeyring::Settle();
    EXPECT_EQ(PasswordPlaceLabel(*frame)->text(), "The password is kept in the desktop's keyring.");
    // The keyring was found and then stops answering, so the refusal meets the save that OK starts
    // and not the first look at it.
    keyring.answers = false;
    Type(PasswordEdit(*frame), "secret");
    frame->onOkClicked();
    FakeKeyring::Settle();
    const QString refusedText =
        "The keyring refused the password: it is kept in an owner-only file in " + folder + ".";
    EXPECT_EQ(PasswordPlaceLabel(*frame)->text(), refusedText);
    // One report in all: the spy was already listening when the keyring was found, and that good
    // news was not reported.
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.front().front().toString(), refusedText);
    // Nothing is lost by the refusal: the password can be read back from the home folder.
    ClientSettings stored;
    home.LoadCredentials(stored);
    EXPECT_EQ(stored.Password, "secret");
}

// A keyring that thinks long (asking the user to unlock it) never holds the dialog up:
// it is there at once, OK before the answer goes on with the password when it comes, and
// a password the user typed meanwhile is never replaced.
TEST_F(LoginDialogTest, TheKeyringsPasswordFillsTheDialogWhenItComes) {
    home.Write(kOptionsFileName, "nickname=Nick\r\n");
    ClientSettings stored;
    stored.AccountName = "boss";
    // Puts the account name into the store without a password, so the field starts empty and the
    // keyring is the one place that has it.
    StoredCredentials::Open(home.folder())->Save(stored, StoredCredentials::Password::Left);
    FakeKeyring keyring;
    keyring.passwords[{kListServer, QStringLiteral("boss")}] = "kept";
    // From here on the keyring keeps its answers back until Release.
    keyring.held = true;
    {
        const auto frame = MakeFrame({}, &keyring);
        QSignalSpy confirmed(frame.get(), &LoginDialog::loginConfirmed);
        frame->show();
        EXPECT_EQ(PasswordEdit(*frame)->text(), "");
        EXPECT_EQ(PasswordPlaceLabel(*frame)->text(), "Looking for the keyring\u2026");
        frame->onOkClicked();
        EXPECT_EQ(confirmed.count(), 0) << "the password is on its way";
        // The answer fills the field and completes the OK that was waiting for it, without a
        // second click.
        keyring.Release();
        EXPECT_EQ(PasswordEdit(*frame)->text(), "kept");
        EXPECT_EQ(confirmed.count(), 1);
        EXPECT_EQ(settings.Password, "kept");
        EXPECT_EQ(PasswordPlaceLabel(*frame)->text(), "The password is kept in the desktop's keyring.");
        // Answers whatever the OK itself asked of the keyring, before the dialog goes away with
        // the block.
        keyring.Release();
    }
    {
        ClientSettings typedRun;
        const LoginDialog frame(typedRun, services, home.folder(), {}, &keyring);
        Type(PasswordEdit(frame), "typed");
        // The keyring now answers "kept", too late to replace what was typed.
        keyring.Release();
        EXPECT_EQ(PasswordEdit(frame)->text(), "typed");
    }
    {
        ClientSettings givenRun;
        LoginOverrides overrides;
        overrides.password = "given";
        LoginDialog frame(givenRun, services, home.folder(), overrides, &keyring);
        QSignalSpy confirmed(&frame, &LoginDialog::loginConfirmed);
        // OK before the keyring has answered, as in the first block, but here the password is
        // known and the login is confirmed at once.
        frame.onOkClicked();
        EXPECT_EQ(confirmed.count(), 1) << "a password from the command line waits for nothing";
        keyring.Release();
        EXPECT_EQ(PasswordEdit(frame)->text(), "given");
        EXPECT_EQ(givenRun.Password, "given");
    }
}

TEST_F(LoginDialogTest, OkMovesAPasswordOfTheFileToTheKeyring) {
    home.Write(kOptionsFileName, "nickname=Nick\r\n");
    StoreCredentials("boss", "old");
    FakeKeyring keyring;
    const auto frame = MakeFrame({}, &keyring);
    EXPECT_EQ(PasswordEdit(*frame)->text(), "old");
    // The password is not typed again: OK alone moves what was loaded from the file.
    frame->onOkClicked();
    FakeKeyring::Settle();
    EXPECT_EQ(keyring.passwords.at({kListServer, QStringLiteral("boss")}), "old");
    // The password has left the file, so it is not kept in two places; the account name stays in
    // the store.
    EXPECT_FALSE(StoredCredentials::Open(home.folder())->HoldsPassword());
    EXPECT_EQ(home.SettingsValue("Admora/accountname"), "boss");

    ClientSettings nextRun;
    const LoginDialog second(nextRun, services, home.folder(), {}, &keyring);
    // The password now comes from the keyring, so it is in the field only after the answer.
    FakeKeyring::Settle();
    EXPECT_EQ(AccountEdit(second)->text(), "boss");
    EXPECT_EQ(PasswordEdit(second)->text(), "old");
}

TEST_F(LoginDialogTest, UntickedTheNextStartHasNoPasswordAndTheBoxStaysUnticked) {
    home.Write(kOptionsFileName, "nickname=Nick\r\n");
    StoreCredentials("boss", "old");
    FakeKeyring keyring;
    // Both places hold a password at the start, and OK with the box unticked has to clear both.
    keyring.passwords[{kListServer, QStringLiteral("boss")}] = "kept";
    {
        const auto frame = MakeFrame({}, &keyring);
        RememberPasswordBox(*frame)->click();
        frame->onOkClicked();
        FakeKeyring::Settle();
        EXPECT_FALSE(settings.RememberPassword);
        EXPECT_EQ(settings.Password, "old") << "the session still logs in with it";
    }
    // The line breaks on both sides make this match the whole line and not the end of a longer
    // one.
    EXPECT_TRUE(home.Read(kOptionsFileName).contains("\r\nrememberpassword=false\r\n"));
    EXPECT_TRUE(keyring.passwords.empty());
    EXPECT_FALSE(StoredCredentials::Open(home.folder())->HoldsPassword());

    // Counts from zero again, so that only the second start's use of the keyring is measured.
    keyring.calls = 0;
    ClientSettings nextRun;
    const LoginDialog second(nextRun, services, home.folder(), {}, &keyring);
    FakeKeyring::Settle();
    EXPECT_FALSE(RememberPasswordBox(second)->isChecked());
    EXPECT_EQ(AccountEdit(second)->text(), "boss");
    EXPECT_EQ(PasswordEdit(second)->text(), "");
    EXPECT_EQ(PasswordPlaceLabel(second)->text(), "The password is not kept.");
    EXPECT_EQ(keyring.calls, 0) << "a password that is not remembered needs no keyring";
}

// The dialog starts at its size and grows where a large font needs more room.
TEST_F(LoginDialogTest, EveryCaptionShowsWholeAtALargerFont) {
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        // Must exist before the dialog, which takes its font when it is made, and is destroyed
        // after it.
        const ScaledApplicationFont font(scale);
        const auto frame = MakeFrame();
        frame->show();
        EXPECT_GE(frame->width(), 457);
        EXPECT_GE(frame->height(), 143);
        // Compared with an empty list rather than tested for emptiness, so a failure prints the
        // captions that are cut.
        EXPECT_EQ(CutCaptions(*frame), QStringList());
    }
}

// A field pasted with its line break keeps only its first line, untrimmed; what the
// servers' code page cannot carry is refused, and the dialog stays with the typing.
struct PastedLogin {
    const char* name;
    QString nickname;
    QString account;
    QString password;
    bool accepted;
    // The bytes OK is to leave in the settings, in the servers' code page. Refused rows leave
    // these empty, as the test returns before comparing them.
    std::string wantNickname;
    std::string wantAccount;
    std::string wantPassword;
};

class LoginDialogFields : public LoginDialogTest, public ::testing::WithParamInterface<PastedLogin> {};

TEST_P(LoginDialogFields, OkTakesTheFirstLineOfEachField) {
    const PastedLogin& row = GetParam();
    const auto frame = MakeFrame();
    frame->show();
    QSignalSpy confirmed(frame.get(), &LoginDialog::loginConfirmed);
    // setText hands over the line breaks as a paste would; typed keys could not put them there.
    NicknameEdit(*frame)->setText(row.nickname);
    AccountEdit(*frame)->setText(row.account);
    PasswordEdit(*frame)->setText(row.password);
    frame->onOkClicked();
    EXPECT_EQ(confirmed.count(), row.accepted ? 1 : 0);
    EXPECT_EQ(frame->isVisible(), !row.accepted);
    // A refusal gives one warning, and the password field keeps the text exactly as entered, so
    // the user can correct it.
    if (!row.accepted) {
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].title, "Warning");
        EXPECT_EQ(PasswordEdit(*frame)->text(), row.password);
        return;
    }
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_EQ(settings.Nickname, row.wantNickname);
    EXPECT_EQ(settings.AccountName, row.wantAccount);
    EXPECT_EQ(settings.Password, row.wantPassword);
}

// Row two cuts " Nick \r\nsecond" at its line break and keeps both spaces. In Windows-1252 the
// euro sign is the byte 80 and the long dash 97, so both can be sent. The arrow U+2192 has no byte
// there and is refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, LoginDialogFields,
    ::testing::Values(
        PastedLogin{"PasswordWithItsLineFeed", "Nick", "boss", "secret\n", true, "Nick", "boss", "secret"},
        PastedLogin{"EveryFieldTwoLines", " Nick \r\nsecond", "boss\n52", " pw \rnext", true, " Nick ",
                    "boss", " pw "},
        PastedLogin{"WindowsWesternCharacters", QStringLiteral("\u20ACuro"), "boss",
                    QStringLiteral("pw\u2014x"), true, "\x80uro", "boss", "pw\x97x"},
        PastedLogin{"UnsendableCharacter", "Nick", "boss", QStringLiteral("pw\u2192"), false, "", "", ""}),
    [](const ::testing::TestParamInfo<PastedLogin>& info) { return std::string(info.param.name); });

} // namespace
