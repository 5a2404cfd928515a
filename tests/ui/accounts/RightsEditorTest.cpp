/*
 * Exercises the window that edits an account's rights: a set of bits shown as check boxes, an IP
 * range and a list of folder rights. Rights messages built by the fixture go straight to the
 * session, which fills and shows the window; Apply sends the edited state back under the account
 * name that was received, and Cancel or Escape drops it. The sent bytes are compared with a
 * message encoded by hand, so the order of the fields is checked too. Sending needs a started
 * session, showing does not.
 */
#include "AccountEditorsTestSupport.h"

#include "protocol/AccountEditorMessages.h"
#include "protocol/FromGameIds.h"
#include "protocol/RightsBits.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "ui/accounts/RightsEditor.h"
#include "ui/common/UiServices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Keeps one rights window on the session of the base class and adds a way to feed it and to read
// its boxes back as a number.
class RightsEditorTest : public AccountEditorsTest {
protected:
    RightsEditorTest() { context.rightsEditor = &rights; }

    // The account and the IP range carry a one-byte length, the bits are a Num5, and the folder
    // rights have a Num2 length because they may be longer than a Str1 allows.
    void ReceiveRights(const std::string& account, std::uint32_t bits, const std::string& ipRange,
                       const std::string& folderRights) {
        session.HandleGameMessage(
            FROM_GAME_RIGHTS, EncodeStr1(account) + EncodeNum5(bits) + EncodeStr1(ipRange) +
                                  EncodeNum2(static_cast<std::int64_t>(folderRights.size())) + folderRights);
    }

    // The reverse of filling the window: box n gives bit n, so boxes 0, 1, 3 and 7 give 0x8B.
    // Received bits without a box don't show up here.
    std::uint32_t CheckedBoxes() const {
        std::uint32_t bits = 0;
        for (int bit = 0; bit < kRightBitCount; ++bit)
            if (rights.rightBox(bit)->isChecked())
                bits |= 1u << bit;
        return bits;
    }

    RightsEditor rights{session, services};
};

TEST_F(RightsEditorTest, TheWindowIsMadeAsItsFormSays) {
    EXPECT_EQ(rights.windowTitle(), "Edit Rights");
    EXPECT_EQ(rights.size(), QSize(452, 501));
    EXPECT_TRUE(rights.accountEdit()->isReadOnly());
    EXPECT_EQ(rights.ipRangeEdit()->text(), "*.*.*.*");
    EXPECT_EQ(rights.rightBox(0)->objectName(), "rightBit0");
    EXPECT_EQ(rights.rightBox(0)->text(), "Warpto x y");
    EXPECT_EQ(rights.rightBox(19)->text(), "NPC-Control");
    // Box 13 can't be changed by hand. It shows what the server sent, and only a preset can clear
    // it.
    for (int bit = 0; bit < kRightBitCount; ++bit)
        EXPECT_EQ(rights.rightBox(bit)->isEnabled(), bit != 13) << bit;
    EXPECT_EQ(rights.rightBox(13)->text(), "Invisble on playerlist");
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(rights.presetButton(level)->text(), QString::number(level));
    EXPECT_EQ(rights.folderRightsView()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(rights.folderRightsView()->font().family(), "Courier New");
    EXPECT_EQ(rights.applyButton()->text(), "&Apply");
    EXPECT_EQ(rights.cancelButton()->text(), "&Cancel");
}

TEST_F(RightsEditorTest, EveryCaptionShowsWholeInsideItsBox) {
    ExpectControlsFit(rights);
    ExpectControlsFitAtLargerFont(rights);
}

TEST_F(RightsEditorTest, TheFolderRightsGrowWithTheWindowAndEscapeCancels) {
    ExpectGrowsWithWindow(rights, *rights.folderRightsView());
    StartSession();
    ReceiveRights("Tobin", 0x8B, "*.*.*.*", "");
    QTest::keyClick(rights.ipRangeEdit(), Qt::Key_Escape);
    EXPECT_FALSE(rights.isVisible());
    ReceiveRights("Tobin", 0x8B, "*.*.*.*", "");
    QTest::keyClick(rights.ipRangeEdit(), Qt::Key_Return);
    EXPECT_FALSE(rights.isVisible());
    // One message in total: Return sent it, and the Escape before it sent nothing.
    EXPECT_EQ(SentSoFar(TO_GAME_SET_RIGHTS).size(), 1u);
}

TEST_F(RightsEditorTest, TheServersRightsFillTheWindowAndShowIt) {
    // Bits 20 to 31 are set as well but have no box, so they must be passed over. Bit 13 is
    // included to show that a disabled box is still filled in.
    ReceiveRights("Quill", 0x9BFF | 0x2000 | 0xFFF00000u, "127.*.*.*", "\"rw levels/*\",\"r scripts/*\"");
    EXPECT_TRUE(rights.isVisible());
    EXPECT_EQ(rights.editedAccount(), "Quill");
    EXPECT_EQ(rights.accountEdit()->text(), "Quill");
    EXPECT_EQ(rights.ipRangeEdit()->text(), "127.*.*.*");
    EXPECT_EQ(CheckedBoxes(), 0x9BFFu | 0x2000u);
    // On the wire the folder rights are quoted and separated by commas. In the window each has a
    // line of its own, without the quotes.
    EXPECT_EQ(rights.folderRightsView()->toPlainText(), "rw levels/*\nr scripts/*");
}

TEST_F(RightsEditorTest, TruncatedRightsOpenNothing) {
    // Nothing at all, then a message that stops after the bits (five spaces are a Num5 of zero),
    // then a length byte announcing one character that does not follow.
    for (const std::string& payload : {std::string(), EncodeStr1("Quill") + "     ", std::string("\x21")}) {
        SCOPED_TRACE(EscapeBytes(payload));
        session.HandleGameMessage(FROM_GAME_RIGHTS, payload);
        EXPECT_FALSE(rights.isVisible());
        EXPECT_TRUE(rights.editedAccount().empty());
    }
}

TEST_F(RightsEditorTest, ApplySendsTheBoxesRangeAndFolderRightsAndHides) {
    StartSession();
    // A preset of 0 means that no preset button is clicked, so the received bits go back as the
    // boxes hold them.
    const struct {
        const char* name;
        std::uint32_t received;
        int preset;
        std::uint32_t sent;
    } cases[] = {
        {"preset 1", 0, 1, 0x8B},
        {"preset 4 clears the invisible bit", 0x2000, 4, 0xFDFFF},
        {"no preset keeps the invisible bit", 0x2001, 0, 0x2001},
        {"bits above 19 are dropped", 0xFFF00010u, 0, 0x10},
    };
    std::size_t sentBefore = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ReceiveRights("Tobin", row.received, "*.*.*.*", "");
        if (row.preset > 0)
            rights.presetButton(row.preset)->click();
        rights.applyButton()->click();
        EXPECT_FALSE(rights.isVisible());
        const std::vector<std::string> sent = SentSoFar(TO_GAME_SET_RIGHTS);
        // The list of sent messages grows over the rows, so each Apply has to add exactly one to
        // it.
        ASSERT_EQ(sent.size(), sentBefore + 1);
        sentBefore = sent.size();
        // The two spaces at the end are a Num2 of zero, the length of the empty folder rights.
        EXPECT_EQ(EscapeBytes(sent.back()),
                  EscapeBytes(EncodeStr1("Tobin") + EncodeNum5(row.sent) + EncodeStr1("*.*.*.*") + "  "));
    }
}

TEST_F(RightsEditorTest, TheEditedRangeAndFolderRightsGoBackUnderTheReceivedName) {
    StartSession();
    ReceiveRights("Tobin", 0x8B, "*.*.*.*", "\"r levels/*\"");
    // The field is read-only for the user, but code can still set it. The message must use the
    // name kept from the reply, not the text shown.
    rights.accountEdit()->setText("Somebody");
    // Blanks around the range are removed before it is sent.
    rights.ipRangeEdit()->setText("  10.0.*.*  ");
    // The line break at the end must not add an empty pair of quotes to the list.
    rights.folderRightsView()->setPlainText("r levels/*\nrw uploads/*\n");
    rights.applyButton()->click();
    const std::vector<std::string> sent = SentSoFar(TO_GAME_SET_RIGHTS);
    ASSERT_EQ(sent.size(), 1u);
    const std::string folder = "\"r levels/*\",\"rw uploads/*\"";
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeStr1("Tobin") + EncodeNum5(0x8B) + EncodeStr1("10.0.*.*") +
                                                EncodeNum2(static_cast<std::int64_t>(folder.size())) + folder));
}

TEST_F(RightsEditorTest, CancelHidesAndSendsNothing) {
    StartSession();
    ReceiveRights("Tobin", 0x8B, "*.*.*.*", "");
    rights.cancelButton()->click();
    EXPECT_FALSE(rights.isVisible());
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_RIGHTS).empty());
}

TEST_F(RightsEditorTest, ANewShowReplacesWhatTheOpenWindowHeld) {
    ReceiveRights("Tobin", 0x8B, "*.*.*.*", "\"r levels/*\"");
    // Leaves boxes checked that the next reply does not set. Bits 1 to 19 must be cleared again,
    // not only bit 0 set.
    rights.presetButton(4)->click();
    rights.ipRangeEdit()->setText("typed");
    ReceiveRights("Quill", 0x1, "127.*.*.*", "");
    EXPECT_EQ(rights.editedAccount(), "Quill");
    EXPECT_EQ(rights.accountEdit()->text(), "Quill");
    EXPECT_EQ(rights.ipRangeEdit()->text(), "127.*.*.*");
    EXPECT_EQ(CheckedBoxes(), 0x1u);
    EXPECT_TRUE(rights.folderRightsView()->toPlainText().isEmpty());
}

TEST_F(RightsEditorTest, FolderRightsTooLongToSendAreKeptWithAWarning) {
    StartSession();
    ReceiveRights("Tobin", 0x8B, "*.*.*.*", "");
    // A single line of 16384 characters is more than the message can carry. The window refuses it
    // as a whole, so the text is neither cut nor lost.
    rights.folderRightsView()->setPlainText(QString(16384, 'r'));
    rights.applyButton()->click();
    EXPECT_TRUE(rights.isVisible());
    EXPECT_EQ(rights.folderRightsView()->toPlainText().size(), 16384);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
    EXPECT_TRUE(SentSoFar(TO_GAME_SET_RIGHTS).empty());
}

} // namespace
