/*
 * Drives the account attributes window from a server reply to the message that Apply sends back.
 * Helpers build the reply byte by byte; the fixture hands it to the session, which fills and shows
 * the editor, and the tests then read or change controls found by object name. Applied clicks
 * Apply, picks the sent message up and decodes it, so a test can compare the record that went out
 * with the one that came in. Tests that look at sent messages start a session first. The limits of
 * the wire encoding are tried from both sides: the largest value that passes and one that is
 * refused.
 */
#include "AccountEditorsTestSupport.h"

#include "protocol/AccountAttributes.h"
#include "protocol/FromGameIds.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "ui/accounts/PlayerAttributesEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// One entry of an attribute text: the index as a single byte raised by 32, then the value, which
// the caller has already encoded. Attribute(1, "%") gives the two bytes !%, and as % is 37 the
// value read back is 5.
std::string Attribute(int index, const std::string& value) {
    return static_cast<char>(index + 32) + value;
}

// A count followed by that many Str1 entries. The encoder of the count is a parameter because the
// lists of one reply differ: flags and chests are counted in a Num2, weapons in a Num1.
std::string Str1List(std::int64_t count, std::string (*encodeCount)(std::int64_t),
                     const std::vector<std::string>& entries) {
    std::string list = encodeCount(count);
    for (const std::string& entry : entries)
        list += EncodeStr1(entry);
    return list;
}

// FROM_GAME_ACCOUNT_ATTRIBUTES with lists.
std::string Reply(const std::string& account, const std::string& attributes,
                  const std::vector<std::string>& flags, const std::vector<std::string>& chests,
                  const std::vector<std::string>& weapons) {
    // The order of the parts is the order on the wire. "second" and "tail" have no counterpart
    // among the parameters; they are fixed texts by which a test can tell that Apply returns them
    // unchanged.
    return EncodeNum2(5) + EncodeStr1(account) + EncodeStr1("second") + EncodeStr1(attributes) +
           Str1List(static_cast<std::int64_t>(flags.size()), EncodeNum2, flags) +
           Str1List(static_cast<std::int64_t>(chests.size()), EncodeNum2, chests) +
           Str1List(static_cast<std::int64_t>(weapons.size()), EncodeNum1, weapons) + EncodeStr1("tail");
}

// Holds one editor on the session of the base class. Base members exist before the editor is
// built, so it can take session, services and settings in its initializer.
class PlayerAttributesEditorTest : public AccountEditorsTest {
protected:
    // The body runs after the members are built, so the context gets the address of a finished
    // editor. Replies given to the session reach this window.
    PlayerAttributesEditorTest() { context.playerAttributesEditor = &editor; }

    // Calls the handler directly, so the editor has already reacted when this returns and no
    // waiting is needed.
    void Receive(const std::string& payload) {
        session.HandleGameMessage(FROM_GAME_ACCOUNT_ATTRIBUTES, payload);
    }

    // The one TO_GAME_SET_ACCOUNT_ATTRIBUTES that Apply sent, decoded as the server would read it.
    AccountAttributes Applied() {
        Control<QPushButton>(editor, "applyButton")->click();
        // SentSoFar keeps earlier messages in its result, so the expected count of one also proves
        // that nothing was sent before this click.
        const std::vector<std::string> sent = SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES);
        // A fatal ASSERT needs a function returning void, so the count is only expected here and
        // the empty case is guarded by hand before back() is used.
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty())
            return {};
        lastSent = sent.back();
        // A reply starts with a Num2 that the sent message does not have. Putting a zero one in
        // front lets the decoder for replies read what was sent; if decoding fails, the empty
        // record makes the comparisons in the test fail.
        return DecodeAccountAttributes(EncodeNum2(0) + sent.back()).value_or(AccountAttributes{});
    }

    // Lives as long as one test, so each test starts with a hidden editor without a record.
    PlayerAttributesEditor editor{session, services, settings};
    // The raw bytes of the message Applied saw last, for checks on the encoding that the decoded
    // record can't show. Empty until Applied finds a message.
    std::string lastSent;
};

// Two bytes of coordinates, each raised by 32, then the level name. In "*4a.nw" the bytes are 42
// and 52, which gives (10, 20) in a.nw; "#$b.nw" has 35 and 36, which gives (3, 4) in b.nw.
const std::vector<std::string> kChests = {std::string("*4a.nw"), std::string("#$b.nw")};

TEST_F(PlayerAttributesEditorTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(editor.windowTitle(), "Edit Account");
    EXPECT_EQ(editor.size(), QSize(689, 516));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(Control<QComboBox>(editor, "skinColourBox")->count(), 20);
    EXPECT_EQ(Control<QComboBox>(editor, "skinColourBox")->itemText(13), "cynober");
    EXPECT_EQ(Control<QComboBox>(editor, "beltColourBox")->itemText(19), "transparent");
    EXPECT_EQ(Control<QListWidget>(editor, "chestList")->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Positions and heights can be compared only after the layout has placed the controls, so the
    // window is shown before the two text boxes are measured.
    ShowLaidOut(editor);
    // The weapons above the flags, the flags the taller.
    const QPlainTextEdit* weapons = Control<QPlainTextEdit>(editor, "weaponsText");
    const QPlainTextEdit* flags = Control<QPlainTextEdit>(editor, "flagsText");
    EXPECT_LT(weapons->y(), flags->y());
    EXPECT_LT(weapons->height(), flags->height());
    EXPECT_EQ(Control<QPlainTextEdit>(editor, "weaponsText")->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(Control<QPushButton>(editor, "applyButton")->text(), "&Apply");
    EXPECT_EQ(Control<QPushButton>(editor, "cancelButton")->text(), "&Cancel");
    EXPECT_EQ(Control<QPushButton>(editor, "fillChestsButton")->text(), "'fill' selected chests");
}

TEST_F(PlayerAttributesEditorTest, EveryCaptionShowsWholeInsideItsBox) {
    ExpectControlsFit(editor);
    ExpectControlsFitAtLargerFont(editor);
}

TEST_F(PlayerAttributesEditorTest, TheTextsAndTheChestsGrowWithTheWindow) {
    for (const char* name : {"weaponsText", "flagsText", "chestList"}) {
        SCOPED_TRACE(name);
        // Looked up as plain QWidget, since the three names belong to controls of different
        // classes.
        ExpectGrowsWithWindow(editor, *Control<QWidget>(editor, name));
    }
}

TEST_F(PlayerAttributesEditorTest, EnterInAFieldApplies) {
    StartSession();
    Receive(Reply("Mirelle", "", {}, kChests, {}));
    // Return in a single field has to do the same as the Apply button: send once and hide.
    QTest::keyClick(Control<QLineEdit>(editor, "levelEdit"), Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES).size(), 1u);
}

TEST_F(PlayerAttributesEditorTest, AReplyFillsAndShowsTheEditor) {
    StartSession();
    // The single-byte values are characters raised by 32. % is 5 full hearts. ) is 9 and 9 is 25,
    // both in halves, so 4.5 hearts and x 12.5; the 61 of attribute 16 gives y 30.5 in the same
    // way. The five bytes of attribute 13 are the colours 1, 0, 95, 2 and 3, for skin, coat,
    // sleeves, shoes and belt.
    const std::string attributes = Attribute(1, "%") + Attribute(2, ")") + Attribute(15, "9") +
                                   Attribute(16, EncodeNum1(61)) + Attribute(20, EncodeStr1("cave.quarv")) +
                                   Attribute(13, "! \x7F\"#") + Attribute(18, EncodeNum1(0x54)) +
                                   Attribute(27, EncodeNum3(12)) + Attribute(28, EncodeNum3(3)) +
                                   Attribute(29, EncodeNum3(600)) + Attribute(30, EncodeNum5(0x0100007F)) +
                                   Attribute(36, "W(\"") + Attribute(8, EncodeNum1(2));
    // The flags and weapons arrive out of order on purpose, because the editor sorts them for
    // display.
    Receive(Reply("Mirelle", attributes, {"b.flag", "A.flag", "a.flag"}, kChests, {"Bow", "axe"}));
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), "Edit Account on server Mirelle");
    EXPECT_EQ(Control<QLineEdit>(editor, "nameEdit")->text(), "Mirelle");
    EXPECT_FALSE(Control<QLineEdit>(editor, "nameEdit")->isEnabled());
    // The address was sent as the number 0x0100007F. Its lowest byte, 0x7F, is the first part, so
    // it reads 127.0.0.1.
    EXPECT_EQ(Control<QLineEdit>(editor, "lastIpEdit")->text(), "127.0.0.1");
    EXPECT_TRUE(Control<QLineEdit>(editor, "lastIpEdit")->isReadOnly());
    EXPECT_EQ(Control<QLineEdit>(editor, "killsEdit")->text(), "12");
    EXPECT_EQ(Control<QLineEdit>(editor, "deathsEdit")->text(), "3");
    EXPECT_EQ(Control<QLineEdit>(editor, "onlineSecondsEdit")->text(), "600");
    // Rating and deviation share attribute 36. W, ( and " are 55, 8 and 2, and as digits to the
    // base 128 they make 902146. Divided by 512 that is 1762, the rating, with 2 left over, the
    // deviation.
    EXPECT_EQ(Control<QLineEdit>(editor, "ratingEdit")->text(), "1762");
    EXPECT_EQ(Control<QLineEdit>(editor, "ratingDeviationEdit")->text(), "2");
    EXPECT_EQ(Control<QLineEdit>(editor, "fullHeartsEdit")->text(), "5");
    EXPECT_EQ(Control<QLineEdit>(editor, "heartsEdit")->text(), "4.5");
    EXPECT_EQ(Control<QLineEdit>(editor, "xEdit")->text(), "12.5");
    EXPECT_EQ(Control<QLineEdit>(editor, "yEdit")->text(), "30.5");
    EXPECT_EQ(Control<QLineEdit>(editor, "levelEdit")->text(), "cave.quarv");
    EXPECT_EQ(Control<QLineEdit>(editor, "swordPowerEdit")->text(), "2");
    // The attribute held only the power 2, so the image name is made from it.
    EXPECT_EQ(Control<QLineEdit>(editor, "swordImageEdit")->text(), "sword2.gif");
    EXPECT_EQ(Control<QComboBox>(editor, "skinColourBox")->currentIndex(), 1);
    // Colour 95 is beyond the 20 entries of the box, so none is selected instead of a wrong one
    // being shown.
    EXPECT_EQ(Control<QComboBox>(editor, "sleeveColourBox")->currentIndex(), -1);
    EXPECT_EQ(Control<QComboBox>(editor, "shoeColourBox")->currentText(), "orange");
    EXPECT_EQ(Control<QComboBox>(editor, "beltColourBox")->currentText(), "pink");
    EXPECT_TRUE(Control<QCheckBox>(editor, "maleBox")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(editor, "weaponsEnabledBox")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(editor, "spinAttackBox")->isChecked());
    EXPECT_EQ(Control<QPlainTextEdit>(editor, "flagsText")->toPlainText(), "A.flag\na.flag\nb.flag");
    // Upper and lower case are sorted together: by plain byte order "Bow" would come before "axe".
    EXPECT_EQ(Control<QPlainTextEdit>(editor, "weaponsText")->toPlainText(), "axe\nBow");
    ASSERT_EQ(Control<QListWidget>(editor, "chestList")->count(), 2);
    EXPECT_EQ(Control<QListWidget>(editor, "chestList")->item(0)->text(), "(10, 20) in a.nw");
    EXPECT_EQ(Control<QListWidget>(editor, "chestList")->item(1)->text(), "(3, 4) in b.nw");
    EXPECT_EQ(editor.focusWidget(), Control<QLineEdit>(editor, "levelEdit"));
}

TEST_F(PlayerAttributesEditorTest, ApplyingUnchangedSendsTheRecordBackWithoutItsNumber) {
    StartSession();
    const std::string attributes = Attribute(1, "%") + Attribute(2, ")") + Attribute(27, EncodeNum3(12));
    // The two flags differ only in case and must both survive the way through the text box.
    Receive(Reply("Mirelle", attributes, {"Flag", "flag"}, kChests, {"Bow"}));
    const AccountAttributes sent = Applied();
    EXPECT_FALSE(editor.isVisible());
    // A successful Apply gives the record up as well as hiding the window, so nothing is left to
    // be sent a second time.
    EXPECT_EQ(editor.shownRecord(), nullptr);
    EXPECT_EQ(sent.account, "Mirelle");
    EXPECT_EQ(sent.secondText, "second");
    EXPECT_EQ(sent.trailingText, "tail");
    // The first two attributes in their encoded form: index 1 with 5, then index 2 with 9, the
    // same bytes as in the reply.
    EXPECT_EQ(EscapeBytes(sent.attributeText.substr(0, 4)), "!%\")");
    EXPECT_EQ(sent.scriptFlags, (std::vector<std::string>{"Flag", "flag"}));
    EXPECT_EQ(sent.openedChests, kChests);
    EXPECT_EQ(sent.weapons, (std::vector<std::string>{"Bow"}));
    // A fresh player reads the sent attribute text, so the check is on what a receiver would end
    // up with and not on the bytes.
    Player reread(0, 0, settings);
    reread.ApplyAttributes(sent.attributeText, nullptr);
    EXPECT_EQ(reread.kills, 12);
    // Eight bytes are the length byte and the seven letters of the name. The message therefore
    // starts with the account, without the number that the reply had in front.
    EXPECT_EQ(lastSent.substr(0, 8), EncodeStr1("Mirelle"));
}

TEST_F(PlayerAttributesEditorTest, TypedFieldsAreSentWithinTheirLimits) {
    StartSession();
    // The received x is the character 9, so 25 halves or 12.5. It is the value to fall back on
    // when the typed x is not a number.
    Receive(Reply("Mirelle", Attribute(1, "%") + Attribute(2, ")") + Attribute(15, "9"), {}, {}, {}));
    // What is typed beyond a limit is brought down to it without a warning: 30 full hearts become
    // 20, y 80 becomes 63, 150 ap become 100 and 120 arrows become 99. The 7 hearts are within
    // range and stay.
    Control<QLineEdit>(editor, "fullHeartsEdit")->setText("30");
    Control<QLineEdit>(editor, "heartsEdit")->setText("7");
    Control<QLineEdit>(editor, "xEdit")->setText("abc");
    Control<QLineEdit>(editor, "yEdit")->setText("80");
    Control<QLineEdit>(editor, "apEdit")->setText("150");
    Control<QLineEdit>(editor, "arrowsEdit")->setText("120");
    // An empty image name stands for no sword, so the power is sent as 0.
    Control<QLineEdit>(editor, "swordImageEdit")->clear();
    Control<QComboBox>(editor, "coatColourBox")->setCurrentIndex(19);
    Control<QCheckBox>(editor, "weaponsEnabledBox")->setChecked(false);
    // The line break at the end leaves an empty last line, which must not become a flag of its
    // own.
    Control<QPlainTextEdit>(editor, "flagsText")->setPlainText("z.flag\nA.flag\n");
    Control<QPlainTextEdit>(editor, "weaponsText")->setPlainText("sword\nBow\nbow");
    const AccountAttributes sent = Applied();
    Player reread(0, 0, settings);
    reread.ApplyAttributes(sent.attributeText, nullptr);
    EXPECT_EQ(reread.fullHearts, 20);
    EXPECT_EQ(reread.hearts, 7);
    EXPECT_EQ(reread.x, 12.5);
    EXPECT_EQ(reread.y, 63);
    EXPECT_EQ(reread.ap, 100);
    EXPECT_EQ(reread.arrows, 99);
    EXPECT_EQ(reread.swordPower, 0);
    EXPECT_EQ(reread.colors[1], 19);
    // The bit 0x10 belongs to the check box for weapons, which was cleared above.
    EXPECT_EQ(reread.statusFlags & 0x10, 0u);
    EXPECT_EQ(sent.scriptFlags, (std::vector<std::string>{"A.flag", "z.flag"}));
    // Names that differ only in case are not merged.
    EXPECT_EQ(sent.weapons, (std::vector<std::string>{"Bow", "bow", "sword"}));
}

TEST_F(PlayerAttributesEditorTest, FillingSelectedChestsTakesThemOutOfWhatIsSent) {
    StartSession();
    // "x" is too short to hold two coordinates and a level. It gets no row in the list but stays
    // in the record, so from there on rows and record entries no longer have the same index.
    const std::vector<std::string> chests = {"*4a.nw", "x", "#$b.nw"};
    Receive(Reply("Mirelle", "", {}, chests, {}));
    ASSERT_EQ(Control<QListWidget>(editor, "chestList")->count(), 2);
    // Row 1 is the third entry of the record. Using the row number as the index would remove "x"
    // instead of the chest in b.nw.
    Control<QListWidget>(editor, "chestList")->item(1)->setSelected(true);
    Control<QPushButton>(editor, "fillChestsButton")->click();
    ASSERT_EQ(Control<QListWidget>(editor, "chestList")->count(), 1);
    EXPECT_EQ(Control<QListWidget>(editor, "chestList")->item(0)->text(), "(10, 20) in a.nw");
    EXPECT_EQ(editor.shownChests(), (std::vector<std::string>{"*4a.nw", "x"}));
    // Filling changes only the record held by the editor; the server hears of it with the next
    // Apply.
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES).empty());
    EXPECT_EQ(Applied().openedChests, (std::vector<std::string>{"*4a.nw", "x"}));
}

TEST_F(PlayerAttributesEditorTest, AReplyEndingAfterTheAttributesSendsEmptyLists) {
    StartSession();
    // Ends after the attribute text, with no counts, lists or trailing text. The editor takes this
    // as a complete reply with empty lists.
    Receive(EncodeNum2(0) + EncodeStr1("Mirelle") + EncodeStr1("") + EncodeStr1(Attribute(1, "%")));
    ASSERT_TRUE(editor.isVisible());
    EXPECT_TRUE(Control<QPlainTextEdit>(editor, "flagsText")->toPlainText().isEmpty());
    EXPECT_TRUE(Control<QPlainTextEdit>(editor, "weaponsText")->toPlainText().isEmpty());
    EXPECT_EQ(Control<QListWidget>(editor, "chestList")->count(), 0);
    Applied();
    // Six bytes for what the reply left out: two for the flag count, two for the chest count, one
    // for the weapon count and one for the length of the trailing text. A zero is written as a
    // space, since 32 is added to it.
    const std::string tail = lastSent.substr(lastSent.size() - 6);
    EXPECT_EQ(EscapeBytes(tail), "      ");
}

TEST_F(PlayerAttributesEditorTest, CancelEscapeAndClosingHideWithoutSendingAndFreeTheRecord) {
    StartSession();
    // The session end comes last because no further reply can be tried once the connection is
    // gone. Its null function marks it out in the loop.
    const struct {
        const char* name;
        void (*close)(PlayerAttributesEditor&);
    } ways[] = {
        {"cancel", [](PlayerAttributesEditor& e) { Control<QPushButton>(e, "cancelButton")->click(); }},
        {"escape in a field", [](PlayerAttributesEditor& e) { QTest::keyClick(Control<QLineEdit>(e, "levelEdit"), Qt::Key_Escape); }},
        {"escape in the flags", [](PlayerAttributesEditor& e) { QTest::keyClick(Control<QPlainTextEdit>(e, "flagsText"), Qt::Key_Escape); }},
        {"close", [](PlayerAttributesEditor& e) { e.close(); }},
        {"session end", nullptr},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The way before this one hid the window and dropped its record, so each round needs a new
        // reply.
        Receive(Reply("Mirelle", "", {}, kChests, {}));
        ASSERT_TRUE(editor.isVisible());
        if (way.close != nullptr) {
            way.close(editor);
        } else {
            // What the other ways sent has to be in before the connection goes.
            EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES).empty());
            session.close();
        }
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.shownRecord(), nullptr);
        EXPECT_TRUE(editor.shownChests().empty());
        if (way.close == nullptr)
            break;
        // Without a record a direct call to send must put nothing on the wire. The check before
        // the session end would find a message sent from here.
        editor.sendAccountAttributes();
    }
}

TEST_F(PlayerAttributesEditorTest, ASecondReplyReplacesTheRecordAndTheEdits) {
    StartSession();
    Receive(Reply("Mirelle", Attribute(20, EncodeStr1("one.quarv")), {"x"}, {}, {}));
    // An edit that was not applied is lost when a new reply comes in, even if the reply is for
    // another account.
    Control<QLineEdit>(editor, "levelEdit")->setText("typed.quarv");
    Receive(Reply("Tobin", Attribute(20, EncodeStr1("two.quarv")), {"y"}, {}, {}));
    EXPECT_EQ(Control<QLineEdit>(editor, "levelEdit")->text(), "two.quarv");
    EXPECT_EQ(Control<QLineEdit>(editor, "nameEdit")->text(), "Tobin");
    EXPECT_EQ(editor.windowTitle(), "Edit Account on server Tobin");
    const AccountAttributes sent = Applied();
    EXPECT_EQ(sent.account, "Tobin");
    EXPECT_EQ(sent.scriptFlags, (std::vector<std::string>{"y"}));
}

TEST_F(PlayerAttributesEditorTest, CutShortRepliesAreDroppedAndTheWindowStaysAsItWas) {
    StartSession();
    // Three places to break off: one byte where a two-byte number is due, an end after the account
    // name, and an attribute text whose length byte % promises 5 characters while only 2 follow.
    for (const std::string& payload : {std::string("!"), EncodeNum2(0) + EncodeStr1("a"),
                                       EncodeNum2(0) + EncodeStr1("a") + EncodeStr1("") + "%ab"}) {
        SCOPED_TRACE(EscapeBytes(payload));
        Receive(payload);
        EXPECT_FALSE(editor.isVisible());
    }
    Receive(Reply("Mirelle", "", {}, {}, {}));
    // A broken reply must also leave an open window and its record alone, not just fail to open a
    // closed one.
    Receive("!");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(Control<QLineEdit>(editor, "nameEdit")->text(), "Mirelle");
}

TEST_F(PlayerAttributesEditorTest, WhatTheWireCannotCarryIsRefusedAndTheEditsStay) {
    StartSession();
    Receive(Reply("Mirelle", "", {"f"}, {}, {}));
    // Each text would fit into a Str1 alone, but both go into the one attribute text. With 300
    // characters together it passes the 223 a Str1 can hold.
    Control<QLineEdit>(editor, "animationEdit")->setText(QString(150, 'a'));
    Control<QLineEdit>(editor, "bodyImageEdit")->setText(QString(150, 'b'));
    Control<QPushButton>(editor, "applyButton")->click();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(Control<QLineEdit>(editor, "animationEdit")->text(), QString(150, 'a'));
    EXPECT_NE(editor.shownRecord(), nullptr);

    // The two long texts are shortened first, so that the second refusal can come only from the
    // number of weapons.
    Control<QLineEdit>(editor, "bodyImageEdit")->setText("body.png");
    Control<QLineEdit>(editor, "animationEdit")->setText("idle");
    // The weapon count is a Num1 and ends at 223. One weapon more can't be counted, however short
    // the names are.
    Control<QPlainTextEdit>(editor, "weaponsText")->setPlainText(QStringList(224, "w").join('\n'));
    Control<QPushButton>(editor, "applyButton")->click();
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_NE(services.boxes[1].text, services.boxes[0].text);
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES).empty());

    // 223 weapons are the most that pass. Applied expects a single message in total, which also
    // shows that the refusals before it sent nothing.
    Control<QPlainTextEdit>(editor, "weaponsText")->setPlainText(QStringList(223, "w").join('\n'));
    EXPECT_EQ(Applied().weapons.size(), 223u);
}

TEST_F(PlayerAttributesEditorTest, AFlagOrWeaponLineOverAStr1IsRefusedNotCut) {
    StartSession();
    const struct {
        const char* name;
        const char* text;
        const char* warning;
    } rows[] = {
        {"script flag", "flagsText", "An NPC script flag is too long to be sent: at most 223 characters."},
        {"weapon", "weaponsText", "A weapon name is too long to be sent: at most 223 characters."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.boxes.clear();
        // The new reply replaces the refused text of the row before, so only the field of this row
        // is at fault.
        Receive(Reply("Mirelle", "", {"f"}, {}, {"w"}));
        QPlainTextEdit* text = Control<QPlainTextEdit>(editor, row.text);
        // The long line is the second one, so a check of the first line alone would not find it.
        // At 224 characters it is one over the limit.
        text->setPlainText("short\n" + QString(224, 'x'));
        Control<QPushButton>(editor, "applyButton")->click();
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].title, "Warning");
        EXPECT_EQ(services.boxes[0].text, row.warning);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(text->toPlainText(), "short\n" + QString(224, 'x'));
    }
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES).empty());
}

TEST_F(PlayerAttributesEditorTest, QuarvinsOrAGloveBeyondTheirEncodingAreRefusedAndTheEditsStay) {
    StartSession();
    // The field pointers are taken once, because a new reply fills the same controls again and
    // does not create others.
    const struct {
        const char* name;
        QLineEdit* field;
        QString typed;
    } rows[] = {
        {"Quarvins above the largest Num3", Control<QLineEdit>(editor, "quarvinsEdit"), "3000000"},
        {"Quarvins above the field's own limit", Control<QLineEdit>(editor, "quarvinsEdit"), "12000000"},
        {"glove above the largest Num1", Control<QLineEdit>(editor, "gloveEdit"), "224"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.boxes.clear();
        Receive(Reply("Mirelle", Attribute(3, EncodeNum3(500)) + Attribute(6, EncodeNum1(2)), {}, {}, {}));
        row.field->setText(row.typed);
        Control<QPushButton>(editor, "applyButton")->click();
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].title, "Warning");
        EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
        EXPECT_TRUE(editor.isVisible());
        // Unlike arrows or hearts, these two are not brought down to a limit. The typed text stays
        // for the user to correct.
        EXPECT_EQ(row.field->text(), row.typed);
    }
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES).empty());

    // The editor is still open from the last refusal, so the new values go into the same record
    // without another reply. 2097151 is 128 * 128 * 128 - 1, and 223 is the largest Num1 because
    // 223 + 32 fills a byte.
    Control<QLineEdit>(editor, "quarvinsEdit")->setText("2097151");
    Control<QLineEdit>(editor, "gloveEdit")->setText("223");
    Player reread(0, 0, settings);
    reread.ApplyAttributes(Applied().attributeText, nullptr);
    EXPECT_EQ(reread.quarvins, 2'097'151);
    EXPECT_EQ(reread.glovePower, 223);
}

} // namespace
