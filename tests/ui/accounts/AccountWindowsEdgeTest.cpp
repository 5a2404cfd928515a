// What the account windows send is what the user meant: one line per single-line
// field, Windows-1252 or a Warning, and a message that cannot go keeps the window open.
// What they show of the server's texts is shown as it is, never as rich text.

#include "AccountEditorsTestSupport.h"

#include "core/AccountForm.h"
#include "core/SendFailureText.h"
#include "core/WireText.h"
#include "protocol/AccountAttributes.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/AccountRecord.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/accounts/AccountsQueryDialog.h"
#include "ui/accounts/BanEditor.h"
#include "ui/accounts/CommentsEditor.h"
#include "ui/accounts/PlayerAttributesEditor.h"
#include "ui/accounts/RightsEditor.h"
#include "ui/players/PlayerListWindow.h"
#include "support/RowPrinting.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTreeView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <random>

namespace {

using RowPrinting::PrintTo;

// The windows of the accounts, open to the rows of the tables below.
class AccountWindows : public AccountEditorsTest {
public:
    // The windows are members, so they are all built before this body runs and their addresses can
    // be handed out here.
    AccountWindows() {
        // The main window hands the players it hears of to the list.
        context.playerListWindow = &stats;
        // The list, the query, the account editor and the player list are joined as at program
        // start. The attributes, rights, comments and ban windows are not part of this call, so
        // the tests open those directly.
        ConnectAccountsList(accounts, query, account, stats);
    }

    // The openers fill a window straight from local data instead of waiting for a server reply.
    // The true marks the account as a new one, so Apply sends TO_GAME_ADD_ACCOUNT, the id that the
    // rows for this window look for.
    void OpenNewAccount() { account.showAccount(std::make_unique<AccountRecord>(NewAccount()), true); }
    void OpenAttributes() {
        auto record = std::make_unique<AccountAttributes>();
        record->account = "Brask";
        attributes.showAccountAttributes(std::move(record));
    }
    void OpenRights() { rights.showRights("Brask", 0, "*.*.*.*", ""); }
    void OpenComments() { comments.showComments("Brask", ""); }
    void OpenBan() { ban.showBan("Brask", true, ""); }
    void OpenQuery() { query.show(); }

    using AccountEditorsTest::SentSoFar;
    using AccountEditorsTest::StartSession;
    using AccountEditorsTest::services;

    // The windows take the session, services and settings of the base fixture. Base members are
    // built before these and destroyed after them, so what the windows were given outlives them.
    AccountsQueryDialog query{session, services};
    AccountEditor account{session, services};
    PlayerAttributesEditor attributes{session, services, settings};
    RightsEditor rights{session, services};
    CommentsEditor comments{session, services};
    BanEditor ban{session, services};
    AccountsListWindow accounts{session, services};
    PlayerListWindow stats{session, settings, services};
};

// ---- Single-line fields: a pasted second line never goes out.

struct FieldRow {
    // Becomes the last part of the test's name, so it has to be unique within the table and made
    // of letters, digits or underscores.
    const char* name;
    int id;
    // A text the field takes as it is.
    const char* first;
    // The table is built before any fixture exists. A row therefore holds functions that reach the
    // window, field and button through the running fixture, not pointers to the controls
    // themselves.
    void (AccountWindows::*open)();
    QLineEdit* (*field)(AccountWindows&);
    QPushButton* (*apply)(AccountWindows&);
};

// AccountWindows already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class SingleLineFieldTest : public AccountWindows, public testing::WithParamInterface<FieldRow> {};

// One send after typing the row's text with a pasted second line, one after typing the
// text alone: both the same, and no trace of the second line.
TEST_P(SingleLineFieldTest, APastedSecondLineIsNotSent) {
    const FieldRow& row = GetParam();
    StartSession();
    // For the first row this types "Varn%\nsecond line" and then "Varn%". The window is opened
    // again for each round, so both sends start from the same content and differ in the typed text
    // alone.
    for (const QString& typed : {QString::fromUtf8(row.first) + "\nsecond line", QString::fromUtf8(row.first)}) {
        (this->*row.open)();
        row.field(*this)->setText(typed);
        row.apply(*this)->click();
    }
    // Waiting for the marker means that a third, unexpected message would be counted too. The
    // count is asserted because both entries are indexed below.
    const std::vector<std::string> sent = SentSoFar(row.id);
    ASSERT_EQ(sent.size(), 2u);
    // Comparing the two payloads with each other checks the cut without spelling out the message
    // format of each window.
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(sent[1]));
    // Equality alone would also hold if the second line had somehow ended up in both messages, so
    // its absence is checked separately.
    EXPECT_EQ(sent[0].find("second"), std::string::npos);
    EXPECT_TRUE(services.boxes.empty());
}

// These buttons serve many rows, so they are named functions. The attributes window's controls are
// looked up by a name string, where the other windows offer accessors.
QPushButton* QueryButton(AccountWindows& w) { return w.query.getListButton(); }
QPushButton* AccountButton(AccountWindows& w) { return w.account.applyButton(); }
QPushButton* AttributesButton(AccountWindows& w) { return Control<QPushButton>(w.attributes, "applyButton"); }

// Wraps an expression that uses w in a lambda without captures, which converts to the plain
// function pointer in FieldRow. Commas inside the parentheses of a Control call do not split the
// macro argument.
#define FIELD(field) [](AccountWindows& w) -> QLineEdit* { return field; }

// Rows that share an id differ in the field they type into; the other fields keep what the opener
// put there. Each row runs as a test of its own with a fresh fixture and session, so sends of one
// row cannot add to another's count.
INSTANTIATE_TEST_SUITE_P(
    EveryField, SingleLineFieldTest,
    testing::Values(
        FieldRow{"QueryPattern", TO_GAME_GET_ACCOUNT_LIST, "Varn%", &AccountWindows::OpenQuery, FIELD(w.query.patternEdit()),
                 QueryButton},
        FieldRow{"QueryConditions", TO_GAME_GET_ACCOUNT_LIST, "adminlevel>0", &AccountWindows::OpenQuery,
                 FIELD(w.query.conditionsEdit()), QueryButton},
        FieldRow{"AccountName", TO_GAME_ADD_ACCOUNT, "Newcomer", &AccountWindows::OpenNewAccount,
                 FIELD(w.account.nameEdit()), AccountButton},
        FieldRow{"AccountPassword", TO_GAME_ADD_ACCOUNT, "pw 1", &AccountWindows::OpenNewAccount,
                 FIELD(w.account.passwordEdit()), AccountButton},
        FieldRow{"AccountEmail", TO_GAME_ADD_ACCOUNT, "b@mail", &AccountWindows::OpenNewAccount,
                 FIELD(w.account.emailEdit()), AccountButton},
        FieldRow{"AccountAdminLevel", TO_GAME_ADD_ACCOUNT, "7", &AccountWindows::OpenNewAccount,
                 FIELD(w.account.adminLevelEdit()), AccountButton},
        FieldRow{"AccountAdminWorlds", TO_GAME_ADD_ACCOUNT, "world1", &AccountWindows::OpenNewAccount,
                 FIELD(w.account.adminWorldsEdit()), AccountButton},
        FieldRow{"AttributesLevel", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "cave.quarv", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "levelEdit")), AttributesButton},
        FieldRow{"AttributesX", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "12", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "xEdit")), AttributesButton},
        FieldRow{"AttributesY", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "13", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "yEdit")), AttributesButton},
        FieldRow{"AttributesHearts", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "2", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "heartsEdit")), AttributesButton},
        FieldRow{"AttributesFullHearts", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "5", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "fullHeartsEdit")), AttributesButton},
        FieldRow{"AttributesAp", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "40", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "apEdit")), AttributesButton},
        FieldRow{"AttributesMp", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "30", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "mpEdit")), AttributesButton},
        FieldRow{"AttributesQuarvins", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "500", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "quarvinsEdit")), AttributesButton},
        FieldRow{"AttributesGlove", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "2", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "gloveEdit")), AttributesButton},
        FieldRow{"AttributesBombs", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "9", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "bombsEdit")), AttributesButton},
        FieldRow{"AttributesArrows", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "8", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "arrowsEdit")), AttributesButton},
        FieldRow{"AttributesSwordPower", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "3", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "swordPowerEdit")), AttributesButton},
        FieldRow{"AttributesSwordImage", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "blade.png", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "swordImageEdit")), AttributesButton},
        FieldRow{"AttributesShieldPower", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "2", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "shieldPowerEdit")), AttributesButton},
        FieldRow{"AttributesShieldImage", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "guard.png",
                 &AccountWindows::OpenAttributes, FIELD(Control<QLineEdit>(w.attributes, "shieldImageEdit")), AttributesButton},
        FieldRow{"AttributesHeadImage", TO_GAME_SET_ACCOUNT_ATTRIBUTES, " head 1.png",
                 &AccountWindows::OpenAttributes, FIELD(Control<QLineEdit>(w.attributes, "headImageEdit")), AttributesButton},
        FieldRow{"AttributesBodyImage", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "body.png", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "bodyImageEdit")), AttributesButton},
        FieldRow{"AttributesAnimation", TO_GAME_SET_ACCOUNT_ATTRIBUTES, "idle", &AccountWindows::OpenAttributes,
                 FIELD(Control<QLineEdit>(w.attributes, "animationEdit")), AttributesButton},
        FieldRow{"RightsIpRange", TO_GAME_SET_RIGHTS, "10.0.*.*", &AccountWindows::OpenRights, FIELD(w.rights.ipRangeEdit()),
                 [](AccountWindows& w) { return w.rights.applyButton(); }}),
    [](const testing::TestParamInfo<FieldRow>& info) { return std::string(info.param.name); });

#undef FIELD

// ---- Texts the servers cannot take: a Warning, nothing sent, the window and its edits stay.

struct RefusedRow {
    // Used as the test name suffix, under the same naming limits as in FieldRow.
    const char* name;
    int id;
    void (AccountWindows::*open)();
    // Puts the text into the window's field and returns the window.
    QWidget* (*type)(AccountWindows&, const QString& text);
    // Runs after the text is in place; the click is what makes the window check the text and
    // refuse it.
    QPushButton* (*apply)(AccountWindows&);
};

// Holds the shared course of a refused send, so that the tests for unsendable characters and for
// oversized messages differ just in the text and the expected warning.
class RefusedTextTest : public AccountWindows, public testing::WithParamInterface<RefusedRow> {
protected:
    // Opens the window, types, applies, then checks the box, the window and the wire in that
    // order. It needs a void return type because of the ASSERT inside.
    void ExpectRefused(const QString& text, const QString& warning) {
        const RefusedRow& row = GetParam();
        StartSession();
        (this->*row.open)();
        // The row returns its window as a QWidget, so the visibility check below works for any of
        // the editors.
        QWidget* window = row.type(*this, text);
        row.apply(*this)->click();
        // Exactly one box: a second one would mean the same refusal was reported twice. Stopping
        // here also keeps the index below in range.
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].title, "Warning");
        EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
        EXPECT_EQ(services.boxes[0].text, warning);
        // The window has to stay open, otherwise the user would lose the text that could not be
        // sent.
        EXPECT_TRUE(window->isVisible());
        // The marker is sent after the click, so an empty result means that nothing went out, not
        // that it has yet to arrive.
        EXPECT_TRUE(SentSoFar(row.id).empty());
    }
};

// U+0101, an a with a macron, has no place in Windows-1252, while the letters around it are plain
// ASCII. The warning is therefore expected to name that one character and not the whole word.
TEST_P(RefusedTextTest, ACharacterOutsideTheWesternCodePageIsRefused) {
    ExpectRefused(QString::fromUtf8("Mad\u0101ra"), UnsendableTextMessage(QString::fromUtf8("\u0101")));
}

// This function and the next are named because both the table of refused characters and the table
// of long texts use them.
QWidget* TypeComments(AccountWindows& w, const QString& text) {
    w.comments.commentsView()->setPlainText(text);
    return &w.comments;
}
QWidget* TypeBanReasons(AccountWindows& w, const QString& text) {
    w.ban.reasonsView()->setPlainText(text);
    return &w.ban;
}
QPushButton* CommentsButton(AccountWindows& w) { return w.comments.applyButton(); }
QPushButton* BanButton(AccountWindows& w) { return w.ban.applyButton(); }

// Mixes single-line fields with multi-line texts, since an unsendable character can sit in either
// kind. Several rows reuse a window to cover more than one of its fields.
INSTANTIATE_TEST_SUITE_P(
    EveryText, RefusedTextTest,
    testing::Values(
        RefusedRow{"QueryPattern", TO_GAME_GET_ACCOUNT_LIST, &AccountWindows::OpenQuery,
                   [](AccountWindows& w, const QString& text) -> QWidget* {
                       w.query.patternEdit()->setText(text);
                       return &w.query;
                   },
                   QueryButton},
        RefusedRow{"AccountEmail", TO_GAME_ADD_ACCOUNT, &AccountWindows::OpenNewAccount,
                   [](AccountWindows& w, const QString& text) -> QWidget* {
                       w.account.emailEdit()->setText(text);
                       return &w.account;
                   },
                   AccountButton},
        RefusedRow{"AccountBanReason", TO_GAME_ADD_ACCOUNT, &AccountWindows::OpenNewAccount,
                   [](AccountWindows& w, const QString& text) -> QWidget* {
                       w.account.banReasonView()->setPlainText(text);
                       return &w.account;
                   },
                   AccountButton},
        RefusedRow{"AttributesHeadImage", TO_GAME_SET_ACCOUNT_ATTRIBUTES, &AccountWindows::OpenAttributes,
                   [](AccountWindows& w, const QString& text) -> QWidget* {
                       Control<QLineEdit>(w.attributes, "headImageEdit")->setText(text);
                       return &w.attributes;
                   },
                   AttributesButton},
        RefusedRow{"AttributesScriptFlags", TO_GAME_SET_ACCOUNT_ATTRIBUTES, &AccountWindows::OpenAttributes,
                   [](AccountWindows& w, const QString& text) -> QWidget* {
                       Control<QPlainTextEdit>(w.attributes, "flagsText")->setPlainText(text);
                       return &w.attributes;
                   },
                   AttributesButton},
        RefusedRow{"RightsIpRange", TO_GAME_SET_RIGHTS, &AccountWindows::OpenRights,
                   [](AccountWindows& w, const QString& text) -> QWidget* {
                       w.rights.ipRangeEdit()->setText(text);
                       return &w.rights;
                   },
                   [](AccountWindows& w) { return w.rights.applyButton(); }},
        RefusedRow{"RightsFolders", TO_GAME_SET_RIGHTS, &AccountWindows::OpenRights,
                   [](AccountWindows& w, const QString& text) -> QWidget* {
                       w.rights.folderRightsView()->setPlainText(text);
                       return &w.rights;
                   },
                   [](AccountWindows& w) { return w.rights.applyButton(); }},
        RefusedRow{"Comments", TO_GAME_SET_COMMENTS, &AccountWindows::OpenComments, TypeComments, CommentsButton},
        RefusedRow{"BanReasons", TO_GAME_SET_BAN, &AccountWindows::OpenBan, TypeBanReasons, BanButton}),
    [](const testing::TestParamInfo<RefusedRow>& info) { return std::string(info.param.name); });

// Letters that deflate hardly at all: well over a block's 64 KB after compression.
QString IncompressibleText(std::size_t length) {
    // The fixed seed gives the same text on each run of a build, so a failure can be repeated.
    std::mt19937 random(7);
    // The distribution is over int because the standard does not allow char as its type; the
    // result is turned into a QChar below.
    std::uniform_int_distribution<int> letter('a', 'z');
    QString text;
    // Positions 79, 159 and so on become line breaks, which gives lines of 79 letters instead of
    // one huge line.
    for (std::size_t i = 0; i < length; ++i)
        text.append(QChar(i % 80 == 79 ? '\n' : letter(random)));
    return text;
}

// A suite of its own, because a TEST_P runs for the rows of its own suite. The short texts of
// EveryText thus stay out of the size test, and these rows out of the character test.
class TooLargeTextTest : public RefusedTextTest {};

TEST_P(TooLargeTextTest, AMessageOverABlockIsRefusedAndTheWindowStays) {
    // This is 232448 characters. With 26 equally likely letters, each carries about 4.7 bits, so
    // even ideal compression leaves roughly 130 KB, about twice a block. Being ASCII, the text
    // passes the character check and fails on size alone.
    const QString text = IncompressibleText(227 * 1024);
    // The warning names the kind of text. Two ids occur in this suite's table, so anything other
    // than the ban counts as comments; a row for a third window needs its own wording here.
    const QString what = GetParam().id == TO_GAME_SET_BAN ? QStringLiteral("ban text") : QStringLiteral("comments text");
    ExpectRefused(text, SendFailureText(SendResult::TooLarge, TargetServer::Game, what));
}

// The same comments and ban rows as in EveryText, here paired with the long text.
INSTANTIATE_TEST_SUITE_P(
    LongTexts, TooLargeTextTest,
    testing::Values(
        RefusedRow{"Comments", TO_GAME_SET_COMMENTS, &AccountWindows::OpenComments, TypeComments, CommentsButton},
        RefusedRow{"BanReasons", TO_GAME_SET_BAN, &AccountWindows::OpenBan, TypeBanReasons, BanButton}),
    [](const testing::TestParamInfo<RefusedRow>& info) { return std::string(info.param.name); });

TEST_F(AccountWindows, WesternTextsTravelAsTheirWindows1252Bytes) {
    StartSession();
    // The bytes are 0x80 for the euro sign, 0x96 for the en dash, and 0x93 and 0x94 for the curly
    // quotes. The outer quotes belong to the comma list and are not shown. A hex escape runs on
    // over hex digits, so "\x93ok" works because o is not one.
    comments.showComments("Brask", "\"\x80 \x96 \x93ok\x94\"");
    EXPECT_EQ(comments.commentsView()->toPlainText(), QString::fromUtf8("\u20AC \u2013 \u201Cok\u201D"));
    // Appending starts a new paragraph, so the text now has two lines and must go out as two
    // items.
    comments.commentsView()->appendPlainText(QString::fromUtf8("\u2018\u0160\u2019"));
    comments.applyButton()->click();
    const std::vector<std::string> sent = SentSoFar(TO_GAME_SET_COMMENTS);
    ASSERT_EQ(sent.size(), 1u);
    // The added line goes out as 0x91, 0x8A and 0x92, one byte per character, where UTF-8 would
    // need two or three. The untouched first line must match the bytes it came in.
    EXPECT_EQ(EscapeBytes(sent[0]), EscapeBytes(EncodeSetComments("Brask", {"\x80 \x96 \x93ok\x94", "\x91\x8A\x92"})));
}

// ---- Texts of several lines go back byte for byte: what the server sent and nobody
// edited is what Apply sends.

// The bytes from..to, sixteen to a line.
std::vector<std::string> ByteLines(int from, int to) {
    // Starts with one empty line so that back() is valid on the first pass.
    std::vector<std::string> lines(1);
    // Counting in int lets the loop end after 0xFF; an eight-bit counter would wrap round and
    // never pass it. The range 0x20 to 0xFF gives 224 bytes, thus 14 full lines.
    for (int byte = from; byte <= to; ++byte) {
        // A new line is begun just when another byte is about to come, so a range that divides
        // evenly by 16 leaves no empty line at the end.
        if (lines.back().size() == 16)
            lines.emplace_back();
        lines.back().push_back(static_cast<char>(byte));
    }
    return lines;
}

// One editor and the range of bytes to send through it and back. Both ends of the range are
// included.
struct ByteRow {
    const char* name;
    int id;
    int from;
    int to;
    // Shows the lines as the server would send them into the window's text.
    void (*show)(AccountWindows&, const std::vector<std::string>& lines);
    QPushButton* (*apply)(AccountWindows&);
    // The items go out as one comma list; otherwise each line on its own.
    bool asCommaList;
};

// Nothing is typed in this suite, so any difference between what was shown and what was sent comes
// from the window's own conversion there and back.
class ByteForByteTest : public AccountWindows, public testing::WithParamInterface<ByteRow> {};

TEST_P(ByteForByteTest, ATextComesBackAsItCame) {
    const ByteRow& row = GetParam();
    StartSession();
    const std::vector<std::string> lines = ByteLines(row.from, row.to);
    // The first line, 0x20 to 0x2F, already holds a blank, a double quote and a comma, the
    // characters that a careless split or join of a comma list would damage.
    row.show(*this, lines);
    row.apply(*this)->click();
    // The streamed part is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(services.boxes.empty()) << services.boxes.front().text.toStdString();
    const std::vector<std::string> sent = SentSoFar(row.id);
    ASSERT_EQ(sent.size(), 1u);
    // For a comma list the whole encoded list has to appear in one piece, which covers quoting and
    // order as well. Script flags are searched line by line, so their order and what stands
    // between them are not checked.
    if (row.asCommaList) {
        EXPECT_NE(sent[0].find(ToCommaList(lines)), std::string::npos)
            << EscapeBytes(sent[0]) << "\nholds no\n" << EscapeBytes(ToCommaList(lines));
    } else {
        for (const std::string& line : lines)
            EXPECT_NE(sent[0].find(line), std::string::npos) << EscapeBytes(line);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryEditor, ByteForByteTest,
    testing::Values(
        ByteRow{"Comments", TO_GAME_SET_COMMENTS, 0x20, 0xFF,
                [](AccountWindows& w, const std::vector<std::string>& lines) {
                    w.comments.showComments("Brask", ToCommaList(lines));
                },
                CommentsButton, true},
        ByteRow{"BanReasons", TO_GAME_SET_BAN, 0x20, 0xFF,
                [](AccountWindows& w, const std::vector<std::string>& lines) {
                    w.ban.showBan("Brask", true, ToCommaList(lines));
                },
                BanButton, true},
        ByteRow{"FolderRights", TO_GAME_SET_RIGHTS, 0x20, 0xFF,
                [](AccountWindows& w, const std::vector<std::string>& lines) {
                    w.rights.showRights("Brask", 0, "*.*.*.*", ToCommaList(lines));
                },
                [](AccountWindows& w) { return w.rights.applyButton(); }, true},
        // An account's ban reason holds at most 220 bytes: the bytes in two halves.
        ByteRow{"AccountBanReasonLowHalf", TO_GAME_ADD_ACCOUNT, 0x20, 0x8F,
                [](AccountWindows& w, const std::vector<std::string>& lines) {
                    // The low half, 0x20 to 0x8F, is 112 bytes and so is the high half; the full
                    // range of 224 would not fit into the 220. The rest of the record comes from
                    // NewAccount.
                    auto record = std::make_unique<AccountRecord>(NewAccount());
                    record->banReason = ToCommaList(lines);
                    w.account.showAccount(std::move(record), true);
                },
                AccountButton, true},
        ByteRow{"AccountBanReasonHighHalf", TO_GAME_ADD_ACCOUNT, 0x90, 0xFF,
                [](AccountWindows& w, const std::vector<std::string>& lines) {
                    auto record = std::make_unique<AccountRecord>(NewAccount());
                    record->banReason = ToCommaList(lines);
                    w.account.showAccount(std::move(record), true);
                },
                AccountButton, true},
        ByteRow{"AttributeScriptFlags", TO_GAME_SET_ACCOUNT_ATTRIBUTES, 0x20, 0xFF,
                [](AccountWindows& w, const std::vector<std::string>& lines) {
                    auto record = std::make_unique<AccountAttributes>();
                    record->account = "Brask";
                    // Script flags are held as separate lines in the record, so no comma list is
                    // built for them.
                    record->scriptFlags = lines;
                    w.attributes.showAccountAttributes(std::move(record));
                },
                AttributesButton, false}),
    [](const testing::TestParamInfo<ByteRow>& info) { return std::string(info.param.name); });

// ---- Names from the server show as they are.

std::string Attribute(int index, const std::string& value) {
    // The index goes out as one byte, 32 above its value: index 0 becomes a blank. The cast
    // matters, as it is a char that can be joined to a string.
    return static_cast<char>(index + 32) + value;
}

// The parameter is a name that reads as markup. The tests put it wherever a window shows a name
// and expect the same characters back.
class HostileNameTest : public AccountWindows, public testing::WithParamInterface<const char*> {
protected:
    // Every caption of every window, whatever it says now, is never read as markup.
    void ExpectEveryLabelPlain() {
        // The list needs its type written out because the eight windows are of different classes.
        // The search goes down through nested widgets, so captions inside group boxes count too.
        for (const QWidget* window : std::initializer_list<const QWidget*>{
                 &query, &account, &attributes, &rights, &comments, &ban, &accounts, &stats})
            for (const QLabel* label : window->findChildren<const QLabel*>()) {
                // Names the window class and the caption in a failure; without it the message
                // would not tell which label is meant.
                SCOPED_TRACE(window->metaObject()->className() + std::string(" ") + label->text().toStdString());
                // A QLabel starts out as Qt::AutoText, which guesses from the content whether it
                // is rich text. A caption that looks harmless now could thus turn into markup once
                // a name is put into it.
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
            }
    }

    // GetParam can be used in a member initialiser because the parameter is set before the fixture
    // is built. The names are ASCII, so the raw bytes and the UTF-8 reading agree.
    const std::string name = GetParam();
    const QString shown = QString::fromUtf8(GetParam());
};

TEST_P(HostileNameTest, AnAccountNameShowsLiterallyInEveryAccountWindow) {
    StartSession();
    comments.showComments(name, "");
    EXPECT_EQ(comments.windowTitle(), "Comments of account " + shown);
    ban.showBan(name, false, "");
    EXPECT_EQ(ban.windowTitle(), "Local Ban of account " + shown);
    // The name also stands in for the IP range, which covers a second field with one call.
    rights.showRights(name, 0, name, "");
    EXPECT_EQ(rights.accountEdit()->text(), shown);
    EXPECT_EQ(rights.ipRangeEdit()->text(), shown);
    auto record = std::make_unique<AccountAttributes>();
    record->account = name;
    attributes.showAccountAttributes(std::move(record));
    EXPECT_EQ(attributes.windowTitle(), "Edit Account on server " + shown);
    EXPECT_EQ(Control<QLineEdit>(attributes, "nameEdit")->text(), shown);
    auto stored = std::make_unique<AccountRecord>(NewAccount());
    stored->name = name;
    stored->email = name;
    // False opens it as an existing account, not a new one.
    account.showAccount(std::move(stored), false);
    EXPECT_EQ(account.nameEdit()->text(), shown);
    EXPECT_EQ(account.emailEdit()->text(), shown);

    accounts.showAccountList({name});
    EXPECT_EQ(accounts.model().data(accounts.model().index(0), Qt::DisplayRole).toString(), shown);
    // Delete and Reset ask about the account chosen in the list, so a row has to be current first.
    // The index is taken from the view's own model, as Qt requires.
    accounts.accountView()->setCurrentIndex(accounts.accountView()->model()->index(0, 0));
    // One refusal for each of the two questions, so the account is neither deleted nor reset.
    services.okCancelAnswers = {false, false};
    accounts.deleteButton()->click();
    accounts.resetAction()->trigger();
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.boxes[0].text, "Do you really want to delete the account \"" + shown + "\" ?");
    EXPECT_EQ(services.boxes[1].text, "Do you really want to reset the attributes of \"" + shown + "\" ?");
    // Comes last, when the windows have been given the name, so captions filled in along the way
    // are checked with it.
    ExpectEveryLabelPlain();
}

TEST_P(HostileNameTest, ANicknameShowsLiterallyInThePlayerList) {
    StartSession();
    // Feeds the message straight into the session without the fake server. It carries the number
    // 7, the name, and attribute 0 with the name again, which fills both columns checked below.
    session.HandleGameMessage(FROM_GAME_ADD_PLAYER,
                              EncodeNum2(7) + EncodeStr1(name) + Attribute(0, EncodeStr1(name)));
    // Marks the end of the block; the player list is read after it, as with real traffic.
    session.BlockHandled();
    ASSERT_EQ(stats.model().rowCount(), 1);
    for (const int column : {PlayerColumn::Nickname, PlayerColumn::Account}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(stats.model().data(stats.model().index(0, column), Qt::DisplayRole).toString(), shown);
    }
    // Selects the whole row through an index of the view, which need not be the same as an index
    // of stats.model().
    stats.playerView()->selectionModel()->select(stats.viewIndex(0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    services.okCancelAnswers = {false};
    // The action is found by its caption, where & marks the shortcut letter. If the caption
    // changed, nothing would be triggered and the count of boxes below would fail.
    for (QAction* action : stats.playerMenu()->actions())
        if (action->text() == "Re&set")
            action->trigger();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Do you really want to reset the attributes of \"" + shown + "\" ?");
    ExpectEveryLabelPlain();
}

INSTANTIATE_TEST_SUITE_P(Markup, HostileNameTest,
                         testing::Values("<img src=/dev/zero>", "<b>x</b><a href=file:///etc>y</a>"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Markup cannot serve as a test name, so the position chooses one. A
                             // third value would repeat "BoldAndLink", and names must be unique.
                             return info.index == 0 ? std::string("Image") : std::string("BoldAndLink");
                         });

} // namespace
