/*
 * Feeds encoded account replies through the frame into the player attributes editor and checks
 * both ends: what the controls show, and the bytes that leave when Apply is clicked. Reply builds
 * a payload, Receive delivers it as a game message, and Applied clicks the button and decodes what
 * went out. The fixture enters the editor in the shared context, which is how the frame finds it.
 * A test that applies starts a session and delivers a reply first, because Apply works on the
 * record that the latest reply left in the editor.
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
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// An attribute is one character, its index plus 32, followed by its value: index 1 gives '!' (33),
// so Attribute(1, "%") is "!%". The cast is needed because an int plus a std::string does not
// compile.
std::string Attribute(int index, const std::string& value) {
    return static_cast<char>(index + 32) + value;
}

// The width of the count differs between the lists, so the caller passes the encoder: EncodeNum2
// for flags and chests, EncodeNum1 for weapons. Each entry then carries its own length in front,
// so "Bow" becomes "#Bow" ('#' is 35, or 3 + 32).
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
    // The fields have no markers, so their order is what tells them apart. The attributes travel
    // as one Str1, which means that all of them together share its limit of 223 characters.
    return EncodeNum2(5) + EncodeStr1(account) + EncodeStr1("second") + EncodeStr1(attributes) +
           Str1List(static_cast<std::int64_t>(flags.size()), EncodeNum2, flags) +
           Str1List(static_cast<std::int64_t>(chests.size()), EncodeNum2, chests) +
           Str1List(static_cast<std::int64_t>(weapons.size()), EncodeNum1, weapons) + EncodeStr1("tail");
}

// The base class is built before the editor, so context exists when the editor takes it, and the
// constructor body can then register the editor there. Members are destroyed before the base, so
// the context also outlives the editor.
class EditAccountPlayerTest : public AccountEditorsTest {
protected:
    EditAccountPlayerTest() { context.editAccountPlayer = &editor; }

    void Receive(const std::string& payload) { frame.HandleGameMessage(FROM_GAME_ACCOUNT_ATTRIBUTES, payload); }

    // The one TO_GAME_SET_ACCOUNT_ATTRIBUTES that Apply sent, decoded as the server would read it.
    AccountAttributes Applied() {
        editor.Button1->click();
        const std::vector<std::string> sent = SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES);
        // The ASSERT_ macros return without a value and so do not compile in a function that
        // returns one. EXPECT_EQ lets the code run on, hence the separate check for empty before
        // back().
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty())
            return {};
        lastSent = sent.back();
        // The sent record has no leading number but the decoder expects one, so a zero is put in
        // front. A payload that does not decode becomes an empty AccountAttributes, on which the
        // caller's comparisons fail.
        return DecodeAccountAttributes(EncodeNum2(0) + sent.back()).value_or(AccountAttributes{});
    }

    PlayerAttributesEditor editor{context};
    // The payload exactly as sent, for tests that compare single bytes instead of decoded fields.
    std::string lastSent;
};

// A chest is its x and y, one character each with 32 added, then a name. In "*4a.nw" the '*' is 42
// and the '4' is 52, so it is listed as "(10, 20) in a.nw"; "#$b.nw" gives 3 and 4 in the same
// way.
const std::vector<std::string> kChests = {std::string("*4a.nw"), std::string("#$b.nw")};

TEST_F(EditAccountPlayerTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(editor.windowTitle(), "Edit Account");
    EXPECT_EQ(editor.size(), QSize(689, 516));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.ComboBox1->count(), 20);
    EXPECT_EQ(editor.ComboBox1->itemText(13), "cynober");
    EXPECT_EQ(editor.ComboBox5->itemText(19), "transparent");
    EXPECT_EQ(editor.ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(editor.WeaponsText->size(), QSize(185, 161));
    EXPECT_EQ(editor.FlagsText->size(), QSize(185, 213));
    EXPECT_EQ(editor.WeaponsText->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(editor.Button1->text(), "&Apply");
    EXPECT_EQ(editor.Button2->text(), "&Cancel");
    EXPECT_EQ(editor.Button3->text(), "'fill' selected chests");
}

TEST_F(EditAccountPlayerTest, EveryCaptionShowsWholeInsideItsBox) {
    ExpectControlsFit(editor);
}

TEST_F(EditAccountPlayerTest, AReplyFillsAndShowsTheEditor) {
    StartSession();
    // Single characters carry their value plus 32. '%' is 37, so the full hearts are 5; ')' is 41,
    // which makes 9 half hearts, shown as 4.5. Positions are in halves too: '9' is 57, so 25
    // halves show as 12.5, and 61 halves show as 30.5.
    const std::string attributes = Attribute(1, "%") + Attribute(2, ")") + Attribute(15, "9") +
                                   Attribute(16, EncodeNum1(61)) + Attribute(20, EncodeStr1("cave.quarv")) +
                                   Attribute(13, "! \x7F\"#") + Attribute(18, EncodeNum1(0x54)) +
                                   Attribute(27, EncodeNum3(12)) + Attribute(28, EncodeNum3(3)) +
                                   Attribute(29, EncodeNum3(600)) + Attribute(30, EncodeNum5(0x0100007F)) +
                                   Attribute(36, "W(\"") + Attribute(8, EncodeNum1(2));
    Receive(Reply("Mirelle", attributes, {"b.flag", "A.flag", "a.flag"}, kChests, {"Bow", "axe"}));
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), "Edit Account on server Mirelle");
    EXPECT_EQ(editor.Edit1->text(), "Mirelle");
    EXPECT_FALSE(editor.Edit1->isEnabled());
    // The number holds the address with its lowest byte first: 0x7F, 0x00, 0x00, 0x01 reads
    // 127.0.0.1.
    EXPECT_EQ(editor.Edit17->text(), "127.0.0.1");
    EXPECT_TRUE(editor.Edit17->isReadOnly());
    EXPECT_EQ(editor.Edit24->text(), "12");
    EXPECT_EQ(editor.Edit25->text(), "3");
    EXPECT_EQ(editor.Edit26->text(), "600");
    // Edit9 and Edit12 both come from attribute 36. Its characters stand for 55, 8 and 2, and as
    // seven-bit digits they make 55 * 16384 + 8 * 128 + 2 = 902146. That equals 1762 * 512 + 2, so
    // the lowest nine bits fill Edit12 and the bits above them fill Edit9.
    EXPECT_EQ(editor.Edit9->text(), "1762");
    EXPECT_EQ(editor.Edit12->text(), "2");
    EXPECT_EQ(editor.Edit4->text(), "5");
    EXPECT_EQ(editor.Edit3->text(), "4.5");
    EXPECT_EQ(editor.Edit19->text(), "12.5");
    EXPECT_EQ(editor.Edit20->text(), "30.5");
    EXPECT_EQ(editor.Edit18->text(), "cave.quarv");
    EXPECT_EQ(editor.Edit10->text(), "2");
    // The reply holds just the sword power, 2; the image name is derived from it.
    EXPECT_EQ(editor.Edit13->text(), "sword2.gif");
    EXPECT_EQ(editor.ComboBox1->currentIndex(), 1);
    // The five characters of attribute 13 give 1, 0, 95, 2 and 3. The lists have 20 rows, so 95
    // matches none of them and the box is left without a selection.
    EXPECT_EQ(editor.ComboBox3->currentIndex(), -1);
    EXPECT_EQ(editor.ComboBox4->currentText(), "orange");
    EXPECT_EQ(editor.ComboBox5->currentText(), "pink");
    // 0x54 is 0x40 + 0x10 + 0x04, one bit for each of the three boxes checked here.
    EXPECT_TRUE(editor.CheckBox1->isChecked());
    EXPECT_TRUE(editor.CheckBox4->isChecked());
    EXPECT_TRUE(editor.CheckBox3->isChecked());
    // Sorting ignores case: plain byte order would put "Bow" before "axe" below. Entries that
    // differ only in case, such as "A.flag" and "a.flag", are both kept.
    EXPECT_EQ(editor.FlagsText->toPlainText(), "A.flag\na.flag\nb.flag");
    EXPECT_EQ(editor.WeaponsText->toPlainText(), "axe\nBow");
    ASSERT_EQ(editor.ListView1->count(), 2);
    EXPECT_EQ(editor.ListView1->item(0)->text(), "(10, 20) in a.nw");
    EXPECT_EQ(editor.ListView1->item(1)->text(), "(3, 4) in b.nw");
    // QWidget::focusWidget() gives the child that would get the focus once the window is active,
    // so the check does not depend on the window system activating it.
    EXPECT_EQ(editor.focusWidget(), editor.Edit18);
}

TEST_F(EditAccountPlayerTest, ApplyingUnchangedSendsTheRecordBackWithoutItsNumber) {
    StartSession();
    const std::string attributes = Attribute(1, "%") + Attribute(2, ")") + Attribute(27, EncodeNum3(12));
    Receive(Reply("Mirelle", attributes, {"Flag", "flag"}, kChests, {"Bow"}));
    const AccountAttributes sent = Applied();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.shownRecord(), nullptr);
    EXPECT_EQ(sent.account, "Mirelle");
    EXPECT_EQ(sent.secondText, "second");
    EXPECT_EQ(sent.trailingText, "tail");
    // The first two attributes come back in index order: '!' is index 1 with '%', and '"' is index
    // 2 with ')'.
    EXPECT_EQ(EscapeBytes(sent.attributeText.substr(0, 4)), "!%\")");
    EXPECT_EQ(sent.scriptFlags, (std::vector<std::string>{"Flag", "flag"}));
    EXPECT_EQ(sent.openedChests, kChests);
    EXPECT_EQ(sent.weapons, (std::vector<std::string>{"Bow"}));
    // Reading the text back into a fresh Player checks the values without fixing every byte of the
    // attribute text.
    Player reread(0, 0, settings);
    reread.ApplyAttributes(sent.attributeText, nullptr);
    EXPECT_EQ(reread.kills, 12);
    // The payload begins with the account itself, one length character plus seven letters, so the
    // number that led the reply is gone.
    EXPECT_EQ(lastSent.substr(0, 8), EncodeStr1("Mirelle"));
}

TEST_F(EditAccountPlayerTest, TypedFieldsAreSentWithinTheirLimits) {
    StartSession();
    Receive(Reply("Mirelle", Attribute(1, "%") + Attribute(2, ")") + Attribute(15, "9"), {}, {}, {}));
    // Numbers above a limit are lowered to it: 30 full hearts become 20, a y of 80 becomes 63, 150
    // becomes 100 and 120 becomes 99. "abc" is not a number, so Edit19 falls back to the received
    // 12.5.
    editor.Edit4->setText("30");
    editor.Edit3->setText("7");
    editor.Edit19->setText("abc");
    editor.Edit20->setText("80");
    editor.Edit21->setText("150");
    editor.Edit6->setText("120");
    // The power follows the image: with no image name, a sword power of 0 is sent.
    editor.Edit13->clear();
    editor.ComboBox2->setCurrentIndex(19);
    editor.CheckBox4->setChecked(false);
    // The closing line break leaves an empty last line, which must not turn into a flag.
    editor.FlagsText->setPlainText("z.flag\nA.flag\n");
    editor.WeaponsText->setPlainText("sword\nBow\nbow");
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
    EXPECT_EQ(reread.statusFlags & 0x10, 0u);
    EXPECT_EQ(sent.scriptFlags, (std::vector<std::string>{"A.flag", "z.flag"}));
    EXPECT_EQ(sent.weapons, (std::vector<std::string>{"Bow", "bow", "sword"}));
}

TEST_F(EditAccountPlayerTest, FillingSelectedChestsTakesThemOutOfWhatIsSent) {
    StartSession();
    // "x" is too short to hold a position and a name, so it gets no row but stays in the record.
    // Row 1 of the list is therefore entry 2 of this vector, and removing by row number would take
    // out "x" instead.
    const std::vector<std::string> chests = {"*4a.nw", "x", "#$b.nw"};
    Receive(Reply("Mirelle", "", {}, chests, {}));
    ASSERT_EQ(editor.ListView1->count(), 2);
    editor.ListView1->item(1)->setSelected(true);
    editor.Button3->click();
    ASSERT_EQ(editor.ListView1->count(), 1);
    EXPECT_EQ(editor.ListView1->item(0)->text(), "(10, 20) in a.nw");
    EXPECT_EQ(editor.shownChests, (std::vector<std::string>{"*4a.nw", "x"}));
    // Filling changes the editor's own list; nothing goes out until Apply.
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES).empty());
    EXPECT_EQ(Applied().openedChests, (std::vector<std::string>{"*4a.nw", "x"}));
}

TEST_F(EditAccountPlayerTest, AReplyEndingAfterTheAttributesSendsEmptyLists) {
    StartSession();
    Receive(EncodeNum2(0) + EncodeStr1("Mirelle") + EncodeStr1("") + EncodeStr1(Attribute(1, "%")));
    ASSERT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.FlagsText->toPlainText().isEmpty());
    EXPECT_TRUE(editor.WeaponsText->toPlainText().isEmpty());
    EXPECT_EQ(editor.ListView1->count(), 0);
    Applied();
    // The last six characters are all zeros, which encode as spaces: two for the flag count, two
    // for the chest count, one for the weapon count and one for the length of the closing text.
    const std::string tail = lastSent.substr(lastSent.size() - 6);
    EXPECT_EQ(EscapeBytes(tail), "      ");
}

TEST_F(EditAccountPlayerTest, CancelEscapeAndClosingHideWithoutSendingAndFreeTheRecord) {
    StartSession();
    const struct {
        const char* name;
        // Null stands for the end of the session, which the frame brings about and not the editor.
        // Its row has to be last, because no new session is started after it.
        void (*close)(PlayerAttributesEditor&);
    } ways[] = {
        {"cancel", [](PlayerAttributesEditor& e) { e.Button2->click(); }},
        {"escape in a field", [](PlayerAttributesEditor& e) { QTest::keyClick(e.Edit18, Qt::Key_Escape); }},
        {"escape in the flags", [](PlayerAttributesEditor& e) { QTest::keyClick(e.FlagsText, Qt::Key_Escape); }},
        {"close", [](PlayerAttributesEditor& e) { e.close(); }},
        {"session end", nullptr},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way frees the record, so every round needs a reply of its own.
        Receive(Reply("Mirelle", "", {}, kChests, {}));
        ASSERT_TRUE(editor.isVisible());
        if (way.close != nullptr) {
            way.close(editor);
        } else {
            // What the other ways sent has to be in before the connection goes.
            EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES).empty());
            frame.closeSession();
        }
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.shownRecord(), nullptr);
        EXPECT_TRUE(editor.shownChests.empty());
        if (way.close == nullptr)
            break;
        // Called directly while no record is left, this must send nothing. The session end row
        // checks that for all the ways before it.
        editor.SendAccountAttributes();
    }
}

TEST_F(EditAccountPlayerTest, ASecondReplyReplacesTheRecordAndTheEdits) {
    StartSession();
    Receive(Reply("Mirelle", Attribute(20, EncodeStr1("one.quarv")), {"x"}, {}, {}));
    editor.Edit18->setText("typed.quarv");
    Receive(Reply("Tobin", Attribute(20, EncodeStr1("two.quarv")), {"y"}, {}, {}));
    EXPECT_EQ(editor.Edit18->text(), "two.quarv");
    EXPECT_EQ(editor.Edit1->text(), "Tobin");
    EXPECT_EQ(editor.windowTitle(), "Edit Account on server Tobin");
    const AccountAttributes sent = Applied();
    EXPECT_EQ(sent.account, "Tobin");
    EXPECT_EQ(sent.scriptFlags, (std::vector<std::string>{"y"}));
}

TEST_F(EditAccountPlayerTest, CutShortRepliesAreDroppedAndTheWindowStaysAsItWas) {
    StartSession();
    // The first payload is shorter than the leading number, the second stops before the second
    // text, and in the third '%' announces five characters where two follow.
    for (const std::string& payload : {std::string("!"), EncodeNum2(0) + EncodeStr1("a"),
                                       EncodeNum2(0) + EncodeStr1("a") + EncodeStr1("") + "%ab"}) {
        SCOPED_TRACE(EscapeBytes(payload));
        Receive(payload);
        EXPECT_FALSE(editor.isVisible());
    }
    Receive(Reply("Mirelle", "", {}, {}, {}));
    Receive("!");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.Edit1->text(), "Mirelle");
}

TEST_F(EditAccountPlayerTest, WhatTheWireCannotCarryIsRefusedAndTheEditsStay) {
    StartSession();
    Receive(Reply("Mirelle", "", {"f"}, {}, {}));
    // Either text would fit alone, but 150 + 150 characters exceed the 223 that the whole
    // attribute text may have.
    editor.Edit23->setText(QString(150, 'a'));
    editor.Edit22->setText(QString(150, 'b'));
    editor.Button1->click();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.Edit23->text(), QString(150, 'a'));
    EXPECT_NE(editor.shownRecord(), nullptr);

    // Both texts are made short again so that the weapon count is the one thing left to refuse. It
    // is sent as a Num1, which ends at 223 because 223 + 32 is 255, the largest byte.
    editor.Edit22->setText("body.png");
    editor.Edit23->setText("idle");
    editor.WeaponsText->setPlainText(QStringList(224, "w").join('\n'));
    editor.Button1->click();
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_NE(services.boxes[1].text, services.boxes[0].text);
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES).empty());

    editor.WeaponsText->setPlainText(QStringList(223, "w").join('\n'));
    EXPECT_EQ(Applied().weapons.size(), 223u);
}

TEST_F(EditAccountPlayerTest, AFlagOrWeaponLineOverAStr1IsRefusedNotCut) {
    StartSession();
    const struct {
        const char* name;
        // A pointer to member picks the text box, so both rows run through the same steps.
        QPlainTextEdit* PlayerAttributesEditor::*text;
        const char* warning;
    } rows[] = {
        {"script flag", &PlayerAttributesEditor::FlagsText, "An NPC script flag is too long to be sent: at most 223 characters."},
        {"weapon", &PlayerAttributesEditor::WeaponsText, "A weapon name is too long to be sent: at most 223 characters."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.boxes.clear();
        // The new reply refills both boxes. Without it the long flag of the first row would still
        // be there in the second, and its warning would come up in place of the one for weapons.
        Receive(Reply("Mirelle", "", {"f"}, {}, {"w"}));
        QPlainTextEdit* text = editor.*row.text;
        text->setPlainText("short\n" + QString(224, 'x'));
        editor.Button1->click();
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].title, "Warning");
        EXPECT_EQ(services.boxes[0].text, row.warning);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(text->toPlainText(), "short\n" + QString(224, 'x'));
    }
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES).empty());
}

TEST_F(EditAccountPlayerTest, QuarvinsOrAGloveBeyondTheirEncodingAreRefusedAndTheEditsStay) {
    StartSession();
    // Hearts and arrows above their limits are lowered without a word, but these two fields are
    // refused, with the typed text left in place.
    const struct {
        const char* name;
        QLineEdit* field;
        QString typed;
    } rows[] = {
        {"Quarvins above the largest Num3", editor.Edit5, "3000000"},
        {"Quarvins above the field's own limit", editor.Edit5, "12000000"},
        {"glove above the largest Num1", editor.Edit8, "224"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.boxes.clear();
        Receive(Reply("Mirelle", Attribute(3, EncodeNum3(500)) + Attribute(6, EncodeNum1(2)), {}, {}, {}));
        row.field->setText(row.typed);
        editor.Button1->click();
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].title, "Warning");
        EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(row.field->text(), row.typed);
    }
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_ACCOUNT_ATTRIBUTES).empty());

    // Both fields are set because the last row left 224 in the glove. These are the largest values
    // that pass: 2097151 is 2^21 - 1, three characters of seven bits, and 223 is the end of a
    // Num1.
    editor.Edit5->setText("2097151");
    editor.Edit8->setText("223");
    Player reread(0, 0, settings);
    reread.ApplyAttributes(Applied().attributeText, nullptr);
    EXPECT_EQ(reread.quarvins, 2'097'151);
    EXPECT_EQ(reread.glovePower, 223);
}

} // namespace
