/*
 * Works the options dialog through its own widgets and checks what leaving it does to three
 * places: the settings in memory, the options file on disk and the messages sent to the game.
 * Store has to come before show(), because the controls take their values over when the dialog is
 * shown; Leave then sets the controls and presses Close. Held and Saved read the result back from
 * memory and from disk, so both can be compared with one expected Options. The tables run their
 * cases in one session and count on SentToGame giving just what went out since it was last asked.
 */
#include "ChatWindowSession.h"
#include "core/OptionsFile.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <QAccessible>
#include <QCheckBox>
#include <functional>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The four boxes and the nickname, as the settings hold them or as the user leaves them.
struct Options {
    bool noMassMessages;
    bool noHtmlInPms;
    bool noHtmlImages;
    bool attachAway;
    std::string nickname;
};

// Lets EXPECT_EQ compare whole states. A field added to Options has to be added here too, or a
// difference in it goes unnoticed.
bool operator==(const Options& a, const Options& b) {
    return a.noMassMessages == b.noMassMessages && a.noHtmlInPms == b.noHtmlInPms &&
           a.noHtmlImages == b.noHtmlImages && a.attachAway == b.attachAway && a.nickname == b.nickname;
}

// GoogleTest finds this by its argument type when a comparison fails. The boxes print as four
// digits in the order of the fields: {false, false, true, true, "Keeper"} becomes {0011 "Keeper"}.
void PrintTo(const Options& options, std::ostream* out) {
    *out << "{" << options.noMassMessages << options.noHtmlInPms << options.noHtmlImages << options.attachAway
         << " \"" << options.nickname << "\"}";
}

class OptionsDialogTest : public ChatWindowSession {
protected:
    // Looks a control up by object name and type together, and gives null when no child has both.
    // Callers use the result unchecked, so the names have to match the dialog's.
    template <typename Control> Control* Part(const char* name) {
        return optionsFrame.findChild<Control*>(QLatin1String(name));
    }

    // Changes the settings in memory only; an open dialog gets them at its next show().
    void Store(const Options& options) {
        settings.NoMassMessages = options.noMassMessages;
        settings.NoHtmlInPms = options.noHtmlInPms;
        settings.NoHtmlImages = options.noHtmlImages;
        settings.AttachAway = options.attachAway;
        settings.Nickname = options.nickname;
    }

    // The values are matched to the fields by position, and four of them are bools, so a swapped
    // pair would compile without a word.
    Options Held() const {
        return {settings.NoMassMessages, settings.NoHtmlInPms, settings.NoHtmlImages, settings.AttachAway,
                settings.Nickname};
    }

    Options Saved() const {
        ClientSettings saved;
        // Starts from the opposite of the value in memory, so a match can only come from the file.
        // With AttachAway held as true, saved begins as false, and a load that brings nothing
        // makes the comparison fail.
        saved.AttachAway = !settings.AttachAway;
        LoadOptions(saved, context.programFolder, nullptr);
        return {saved.NoMassMessages, saved.NoHtmlInPms, saved.NoHtmlImages, saved.AttachAway, saved.Nickname};
    }

    void Leave(const Options& options) {
        Part<QCheckBox>("ignoreMassMessagesBox")->setChecked(options.noMassMessages);
        Part<QCheckBox>("noHtmlBox")->setChecked(options.noHtmlInPms);
        Part<QCheckBox>("noImagesBox")->setChecked(options.noHtmlImages);
        Part<QCheckBox>("awayOnCloseBox")->setChecked(options.attachAway);
        // Latin-1 turns each byte into one character, so a nickname holding "\xe9" reaches the
        // line as one letter.
        Part<QLineEdit>("nicknameEdit")->setText(QString::fromLatin1(options.nickname));
        QTest::mouseClick(Part<QPushButton>("closeButton"), Qt::LeftButton);
    }

    // The expected message for a changed nickname. It begins with a space where the messages for
    // the other two attributes begin with "A" or "U".
    static std::string Nickname(const std::string& name) { return ' ' + EncodeStr1(name); }
};

TEST_F(OptionsDialogTest, TheDialogIsMadeAsItsFormSays) {
    // The layout places the controls once the dialog is shown.
    optionsFrame.show();
    EXPECT_EQ(optionsFrame.windowTitle(), "Options");
    EXPECT_EQ(optionsFrame.size(), QSize(353, 340));
    EXPECT_EQ(Part<QGroupBox>("playerListOptionsGroup")->title(), " Player list options");
    EXPECT_EQ(Part<QCheckBox>("ignoreMassMessagesBox")->text(), "Ignore mass messages");
    EXPECT_EQ(Part<QCheckBox>("noHtmlBox")->text(), "Don't use HTML for PMs");
    EXPECT_EQ(Part<QCheckBox>("noImagesBox")->text(), "No images in PMs");
    EXPECT_EQ(Part<QLabel>("nicknameLabel")->text(), "Nickname:");
    EXPECT_EQ(Part<QCheckBox>("awayOnCloseBox")->text(), "Go in away mode when closing playerlist");
    EXPECT_EQ(Part<QPushButton>("closeButton")->text(), "&Close");
    // Each control has to start strictly higher than the one after it in this list; y() is only
    // meaningful once the layout has run, hence the show() at the top.
    const std::vector<const QWidget*> topDown = {Part<QCheckBox>("ignoreMassMessagesBox"), Part<QCheckBox>("noHtmlBox"),
                                                 Part<QCheckBox>("noImagesBox"), Part<QLineEdit>("nicknameEdit"), Part<QCheckBox>("awayOnCloseBox")};
    for (std::size_t i = 1; i < topDown.size(); ++i)
        EXPECT_LT(topDown[i - 1]->y(), topDown[i]->y());
}

TEST_F(OptionsDialogTest, ShowingTakesTheSettingsAndFocusesTheFirstBox) {
    // The second case is the opposite of the first in all four boxes, so a dialog that kept its
    // old state on the second show would fail. The byte "\xe9" is one Latin-1 letter and not valid
    // UTF-8 on its own, which pins the decoding.
    const Options cases[] = {{true, false, true, false, "Keeper"}, {false, true, false, true, "Caf\xe9"}};
    for (const Options& c : cases) {
        Store(c);
        optionsFrame.show();
        EXPECT_EQ(Part<QCheckBox>("ignoreMassMessagesBox")->isChecked(), c.noMassMessages);
        EXPECT_EQ(Part<QCheckBox>("noHtmlBox")->isChecked(), c.noHtmlInPms);
        EXPECT_EQ(Part<QCheckBox>("noImagesBox")->isChecked(), c.noHtmlImages);
        EXPECT_EQ(Part<QCheckBox>("awayOnCloseBox")->isChecked(), c.attachAway);
        EXPECT_EQ(Part<QLineEdit>("nicknameEdit")->text(), QString::fromLatin1(c.nickname));
        // The control that gets the focus whenever the window is active.
        EXPECT_EQ(optionsFrame.focusWidget(), Part<QCheckBox>("ignoreMassMessagesBox"));
        // The user left the dialog from the nickname line.
        Part<QLineEdit>("nicknameEdit")->setFocus();
        // Not close(), since that is the way out that saves the options.
        optionsFrame.hide();
    }
}

// A message is expected only where the dialog's value differs from the stored one. "A" carries the
// mass message option and "U" the away state, followed by "!" for on or a space for off. When
// everything changes, the order is "A", nickname, "U". A cleared or blank nickname becomes
// "keeper", which differs from the stored "Keeper" and so is sent as well.
TEST_F(OptionsDialogTest, CloseSavesTheOptionsAndSendsWhatChangedOfTheOwnAttributes) {
    // A row's before goes into the settings and its left into the controls; after is expected both
    // in memory and on disk, and sent lists the messages in order.
    struct Case {
        const char* what;
        Options before;
        Options left;
        Options after;
        std::vector<std::string> sent;
    };
    // At login the away option put the status box on "Away" (index 1).
    const Case cases[] = {
        {"no change", {false, false, true, true, "Keeper"}, {false, false, true, true, "Keeper"},
         {false, false, true, true, "Keeper"}, {}},
        {"mass messages ignored", {false, false, true, true, "Keeper"}, {true, false, true, true, "Keeper"},
         {true, false, true, true, "Keeper"}, {"A!"}},
        {"mass messages taken", {true, false, true, true, "Keeper"}, {false, false, true, true, "Keeper"},
         {false, false, true, true, "Keeper"}, {"A "}},
        {"HTML options are only saved", {false, false, true, true, "Keeper"}, {false, true, false, true, "Keeper"},
         {false, true, false, true, "Keeper"}, {}},
        {"a new nickname", {false, false, true, true, "Keeper"}, {false, false, true, true, "Boss"},
         {false, false, true, true, "Boss"}, {Nickname("Boss")}},
        {"a nickname as typed", {false, false, true, true, "Keeper"}, {false, false, true, true, " Boss "},
         {false, false, true, true, " Boss "}, {Nickname(" Boss ")}},
        {"a cleared nickname", {false, false, true, true, "Keeper"}, {false, false, true, true, ""},
         {false, false, true, true, "keeper"}, {Nickname("keeper")}},
        {"a blank nickname", {false, false, true, true, "Keeper"}, {false, false, true, true, " \t "},
         {false, false, true, true, "keeper"}, {Nickname("keeper")}},
        {"a pasted second line", {false, false, true, true, "Keeper"}, {false, false, true, true, "Boss\nX"},
         {false, false, true, true, "Boss"}, {Nickname("Boss")}},
        {"away mode off", {false, false, true, true, "Keeper"}, {false, false, true, false, "Keeper"},
         {false, false, true, false, "Keeper"}, {"U "}},
        {"away mode on, list hidden", {false, false, true, false, "Keeper"}, {false, false, true, true, "Keeper"},
         {false, false, true, true, "Keeper"}, {"U!"}},
        {"everything", {false, false, true, true, "Keeper"}, {true, true, false, false, "Boss"},
         {true, true, false, false, "Boss"}, {"A!", Nickname("Boss"), "U "}},
    };
    // One session serves all rows, so the status box carries over from row to row. Each row starts
    // with the away value that the row above ended with: the last three turn it off, on and off
    // again. A new row has to keep that chain.
    StartSession();
    for (const Case& c : cases) {
        Store(c.before);
        optionsFrame.show();
        Leave(c.left);
        EXPECT_FALSE(optionsFrame.isVisible()) << c.what;
        EXPECT_EQ(Held(), c.after) << c.what;
        EXPECT_EQ(Saved(), c.after) << c.what;
        EXPECT_EQ(SentToGame(TO_GAME_SET_OWN_ATTRIBUTES), c.sent) << c.what;
        // Otherwise the next row's Saved() could read this row's file and pass without a save. The
        // folder and the name are joined as they are, so the folder ends with its own separator.
        QFile::remove(context.programFolder + kOptionsFileName);
    }
}

// Counterpart of the "away mode on, list hidden" row above: there the same tick sends "U!", here
// the visible player list makes it "U " and puts the status box on index 0.
TEST_F(OptionsDialogTest, AwayModeOnWhileThePlayerListIsShownKeepsThePlayerOnline) {
    StartSession();
    // The final check for index 0 would prove nothing if the box stood there from the start.
    ASSERT_EQ(playerStats.statusBox()->currentIndex(), 1);
    // Set directly, so that ticking the box below is a change from off to on.
    settings.AttachAway = false;
    playerStats.show();
    optionsFrame.show();
    Part<QCheckBox>("awayOnCloseBox")->setChecked(true);
    QTest::mouseClick(Part<QPushButton>("closeButton"), Qt::LeftButton);
    EXPECT_EQ(playerStats.statusBox()->currentIndex(), 0);
    EXPECT_EQ(SentToGame(TO_GAME_SET_OWN_ATTRIBUTES), std::vector<std::string>{"U "});
}

// A failed save may neither keep the dialog open nor hold back the new values and their messages.
// Saved() is left out, as there is no file to read.
TEST_F(OptionsDialogTest, AnOptionsFileThatCannotBeWrittenStillLetsTheChangesGoOut) {
    StartSession();
    // A folder in the file's place: no file can be written there.
    ASSERT_TRUE(QDir(context.programFolder).mkdir(kOptionsFileName));
    Store({false, false, true, true, "Keeper"});
    optionsFrame.show();
    Leave({true, false, true, true, "Boss"});
    EXPECT_FALSE(optionsFrame.isVisible());
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its own arguments.
    EXPECT_EQ(Held(), (Options{true, false, true, true, "Boss"}));
    EXPECT_EQ(SentToGame(TO_GAME_SET_OWN_ATTRIBUTES), (std::vector<std::string>{"A!", Nickname("Boss")}));
}

TEST_F(OptionsDialogTest, EnterEscapeAndTheTitleBarEachSaveAsCloseDoes) {
    struct Case {
        const char* what;
        std::function<void(OptionsDialog&)> leave;
    };
    // The keys go to a child control, as they do when the user types, and have to travel up from
    // there to the dialog. close() stands for the title bar's button.
    const Case cases[] = {
        {"Enter", [](OptionsDialog& dialog) {
             QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("nicknameEdit")), Qt::Key_Return);
         }},
        {"Escape", [](OptionsDialog& dialog) {
             QTest::keyClick(dialog.findChild<QCheckBox*>(QStringLiteral("ignoreMassMessagesBox")), Qt::Key_Escape);
         }},
        {"the title bar", [](OptionsDialog& dialog) { dialog.close(); }},
    };
    StartSession();
    for (const Case& c : cases) {
        Store({false, false, true, true, "Keeper"});
        optionsFrame.show();
        // One option that the server hears of and one that is only saved: the single "A!" expected
        // below also shows that no way out applies the changes twice.
        Part<QCheckBox>("ignoreMassMessagesBox")->setChecked(true);
        Part<QCheckBox>("noHtmlBox")->setChecked(true);
        c.leave(optionsFrame);
        EXPECT_FALSE(optionsFrame.isVisible()) << c.what;
        EXPECT_EQ(Held(), (Options{true, true, true, true, "Keeper"})) << c.what;
        EXPECT_EQ(Saved(), Held()) << c.what;
        EXPECT_EQ(SentToGame(TO_GAME_SET_OWN_ATTRIBUTES), std::vector<std::string>{"A!"}) << c.what;
        QFile::remove(context.programFolder + kOptionsFileName);
    }
}

// The check belongs to closing itself and not to the Close button, so even close() is refused: the
// dialog stays, one warning appears and the old nickname remains in the settings.
TEST_F(OptionsDialogTest, ANicknameThatCannotGoKeepsTheDialogOpenWhicheverWayItIsLeft) {
    StartSession();
    Store({false, false, true, true, "Keeper"});
    optionsFrame.show();
    Part<QLineEdit>("nicknameEdit")->setText(QString(300, QLatin1Char('n')));
    // Boxes from the session's start must not count towards the single warning expected below.
    services.boxes.clear();
    optionsFrame.close();
    EXPECT_TRUE(optionsFrame.isVisible());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_EQ(Held().nickname, "Keeper");
    // close() would be refused again while the 300 letters are in the line.
    optionsFrame.hide();
}

TEST_F(OptionsDialogTest, WithoutAConnectionTheOptionsAreSavedAndGoOutWithTheNextLogin) {
    Store({false, false, true, true, "Keeper"});
    optionsFrame.show();
    Leave({true, false, true, true, "Boss"});
    EXPECT_FALSE(optionsFrame.isVisible());
    // The text after << is evaluated only when the check fails, which means there is a box, so
    // front() never meets an empty list.
    EXPECT_TRUE(services.boxes.empty()) << services.boxes.front().text.toStdString();
    EXPECT_EQ(Held(), (Options{true, false, true, true, "Boss"}));
    EXPECT_EQ(Saved(), Held());

    StartSession();
    const ReceivedLine* login = game.Find(TO_GAME_SET_OWN_ATTRIBUTES);
    ASSERT_NE(login, nullptr);
    // At login the attributes travel in one payload, while the dialog sends a message for each.
    // Only its beginning is compared, because more may follow the nickname.
    EXPECT_TRUE(login->payload.starts_with("A!" + Nickname("Boss"))) << login->payload;
}

// The captions of the three small dialogs are read whole, in the font the desktop gives them.
TEST_F(OptionsDialogTest, NoCaptionOfTheSmallDialogsIsCut) {
    // The list type is spelled out because the three frames are of different classes and share
    // only the base QWidget.
    for (QWidget* dialog : std::initializer_list<QWidget*>{&optionsFrame, &sendFrame, &warpFrame}) {
        dialog->show();
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            // A wrapping label may be narrower than its hint, since it breaks its text into lines
            // instead of cutting it.
            if (!label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        }
        for (const QCheckBox* box : dialog->findChildren<QCheckBox*>())
            EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
        dialog->hide();
    }
}

} // namespace

TEST_F(OptionsDialogTest, NotificationsTimeStampsAndReopeningAreTheClientsOwnAndOnlySaved) {
    StartSession();
    Store({false, false, true, true, "Keeper"});
    // Chosen so that each of the three options is changed below: notifications from on to off,
    // time stamps and reopening from off to on.
    settings.DesktopNotifications = true;
    settings.TimeStamps = false;
    optionsFrame.show();
    EXPECT_EQ(Part<QGroupBox>("clientOptionsGroup")->title(), " Client options");
    QCheckBox* notifications = Part<QCheckBox>("notificationsBox");
    QCheckBox* timeStamps = Part<QCheckBox>("timeStampsBox");
    QCheckBox* reopen = Part<QCheckBox>("reopenServersBox");
    EXPECT_TRUE(notifications->isChecked());
    EXPECT_FALSE(timeStamps->isChecked());
    EXPECT_FALSE(reopen->isChecked()) << "off until the user ticks it";
    const QAccessibleInterface* reopenAccess = QAccessible::queryAccessibleInterface(reopen);
    ASSERT_NE(reopenAccess, nullptr);
    EXPECT_FALSE(reopenAccess->text(QAccessible::Name).isEmpty());
    notifications->setChecked(false);
    timeStamps->setChecked(true);
    reopen->setChecked(true);
    // The same five values as stored above, so any message sent would have to come from the three
    // client options.
    Leave({false, false, true, true, "Keeper"});

    EXPECT_FALSE(settings.DesktopNotifications);
    EXPECT_TRUE(settings.TimeStamps);
    EXPECT_TRUE(settings.ReopenServers);
    // A fresh object, so the values checked below come from loading and not from the settings in
    // use.
    ClientSettings saved;
    LoadOptions(saved, context.programFolder, nullptr);
    EXPECT_FALSE(saved.DesktopNotifications);
    EXPECT_TRUE(saved.TimeStamps);
    EXPECT_TRUE(saved.ReopenServers);
    EXPECT_TRUE(SentToGame(TO_GAME_SET_OWN_ATTRIBUTES).empty()) << "the server has no part in them";
}
