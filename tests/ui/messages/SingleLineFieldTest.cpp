/*
 * Runs the same three checks over a table of single-line input fields: a pasted second line stays
 * out of the message, a send without a connection warns and loses nothing, and an unsupported
 * character is refused. A table row holds the functions that open a window, find its field, send
 * it and fetch what was queued. The fixture calls them in that order, and the tests compare the
 * result with the row's payload and with the recorded message boxes.
 */
#include "core/ServerNpc.h"
#include "MessagingSession.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/RowPrinting.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

using RowPrinting::PrintTo;

// Declared ahead because the two types need each other: Field's functions take the fixture, and
// the fixture takes Field as its parameter type.
class SingleLineFieldTest;

// One single-line field of the messaging windows: how its window opens, where the text
// goes, what sends it and what the server gets for the first line "first".
struct Field {
    // Ends the generated test's name, and is also what the unconnected test compares to skip the
    // options row.
    const char* name;
    // Decides whether an NPC session is started as well, and which server the warning must name.
    bool npc;
    // Only the first line counts; a number field reads it, a text field sends it.
    QString firstLine;
    // False for the x and y rows, whose text reaches the server only as a number; the
    // refused-character test skips them.
    bool carriesText;
    std::function<QWidget*(SingleLineFieldTest&)> open;
    std::function<QLineEdit*(SingleLineFieldTest&)> edit;
    std::function<void(SingleLineFieldTest&)> send;
    std::function<std::vector<std::string>(SingleLineFieldTest&)> sent;
    // The whole body of the one message expected, so both a missing part and a second message fail
    // the comparison.
    std::string payload;
};

// The using declarations and the accessors are public because the lambdas in kFields are not
// members and could not reach protected names of the base.
class SingleLineFieldTest : public MessagingSession, public testing::WithParamInterface<Field> {
public:
    using MessagingSession::AddNpc;
    using MessagingSession::Arrive;
    using MessagingSession::SentToGame;
    using MessagingSession::SentToNpc;
    ToallWindow& chat() { return chatWindow; }
    AdminMessageDialog& admin() { return sendFrame; }
    WarpDialog& warp() { return warpFrame; }
    OptionsDialog& options() { return optionsFrame; }

protected:
    void StartSessions() {
        StartSession();
        if (GetParam().npc)
            StartNpcSession();
    }

    // Opens the field's window, types text into the field and sends it.
    QWidget* TypeAndSend(const QString& text) {
        // The window has to open before the text goes in, since opening the admin dialog empties
        // its line. setText also keeps a line break as part of the text, where a Return key press
        // would act as Enter.
        QWidget* window = GetParam().open(*this);
        GetParam().edit(*this)->setText(text);
        GetParam().send(*this);
        return window;
    }
};

// The coordinates go out doubled: x 30.5 becomes 61 and y 30 becomes 60. Rows that type only a
// level, or only one coordinate, expect the same two bytes, so they rely on the dialog opening
// with 30.5 and 30.
std::string WarpTo(const std::string& target, const std::string& level) {
    return target + EncodeNum1(61) + EncodeNum1(60) + level;
}

const Field kFields[] = {
    {"ToallLine", false, "first", true,
     [](SingleLineFieldTest& t) -> QWidget* {
         t.chat().show();
         return &t.chat();
     },
     [](SingleLineFieldTest& t) { return t.chat().toallLine(); },
     [](SingleLineFieldTest& t) { QTest::keyClick(t.chat().toallLine(), Qt::Key_Return); },
     [](SingleLineFieldTest& t) { return t.SentToGame(TO_GAME_TOALL_MESSAGE); }, EncodeStr1("first")},
    {"AdminMessageToAPlayer", false, "first", true,
     [](SingleLineFieldTest& t) -> QWidget* {
         t.admin().openForPlayer(t.Arrive(300, "Annie", "ann"));
         return &t.admin();
     },
     [](SingleLineFieldTest& t) { return t.admin().messageLine(); },
     [](SingleLineFieldTest& t) { t.admin().sendButton()->click(); },
     [](SingleLineFieldTest& t) { return t.SentToGame(TO_GAME_ADMIN_MESSAGE); }, EncodeNum2(300) + "first"},
    {"AdminMessageToAll", false, "first", true,
     [](SingleLineFieldTest& t) -> QWidget* {
         t.admin().openForAll();
         return &t.admin();
     },
     [](SingleLineFieldTest& t) { return t.admin().messageLine(); },
     [](SingleLineFieldTest& t) { t.admin().sendButton()->click(); },
     [](SingleLineFieldTest& t) { return t.SentToGame(TO_GAME_ADMIN_MESSAGE_ALL); }, "first"},
    {"WarpLevelOfAPlayer", false, "first", true,
     [](SingleLineFieldTest& t) -> QWidget* {
         t.warp().openForPlayer(t.Arrive(300, "Annie", "ann"));
         return &t.warp();
     },
     [](SingleLineFieldTest& t) { return t.warp().levelLine(); },
     [](SingleLineFieldTest& t) { t.warp().warpButton()->click(); },
     [](SingleLineFieldTest& t) { return t.SentToGame(TO_GAME_WARP_PLAYER); }, WarpTo(EncodeNum2(300), "first")},
    {"WarpXOfAPlayer", false, "30.5", false,
     [](SingleLineFieldTest& t) -> QWidget* {
         t.warp().openForPlayer(t.Arrive(300, "Annie", "ann"));
         // The test types only the coordinate, so the level is set here to make the end of the
         // payload known.
         t.warp().levelLine()->setText("cave");
         return &t.warp();
     },
     [](SingleLineFieldTest& t) { return t.warp().xLine(); },
     [](SingleLineFieldTest& t) { t.warp().warpButton()->click(); },
     [](SingleLineFieldTest& t) { return t.SentToGame(TO_GAME_WARP_PLAYER); }, WarpTo(EncodeNum2(300), "cave")},
    {"WarpYOfAPlayer", false, "30", false,
     [](SingleLineFieldTest& t) -> QWidget* {
         t.warp().openForPlayer(t.Arrive(300, "Annie", "ann"));
         t.warp().levelLine()->setText("cave");
         return &t.warp();
     },
     [](SingleLineFieldTest& t) { return t.warp().yLine(); },
     [](SingleLineFieldTest& t) { t.warp().warpButton()->click(); },
     [](SingleLineFieldTest& t) { return t.SentToGame(TO_GAME_WARP_PLAYER); }, WarpTo(EncodeNum2(300), "cave")},
    {"WarpLevelOfAnNpc", true, "first", true,
     [](SingleLineFieldTest& t) -> QWidget* {
         t.warp().openForNpc(t.AddNpc(1000, "Guard"));
         return &t.warp();
     },
     [](SingleLineFieldTest& t) { return t.warp().levelLine(); },
     [](SingleLineFieldTest& t) { t.warp().warpButton()->click(); },
     [](SingleLineFieldTest& t) { return t.SentToNpc(TO_NPC_WARP_NPC); }, WarpTo(EncodeNum3(1000), "first")},
    {"OptionsNickname", false, "first", true,
     [](SingleLineFieldTest& t) -> QWidget* {
         t.options().show();
         return &t.options();
     },
     [](SingleLineFieldTest& t) { return t.options().findChild<QLineEdit*>("nicknameEdit"); },
     [](SingleLineFieldTest& t) { t.options().findChild<QPushButton*>("closeButton")->click(); },
     [](SingleLineFieldTest& t) { return t.SentToGame(TO_GAME_SET_OWN_ATTRIBUTES); }, ' ' + EncodeStr1("first")},
};

// The second line begins with a number, so a coordinate field that read it instead of the first
// line would also send a different byte.
TEST_P(SingleLineFieldTest, APastedSecondLineIsNotSent) {
    StartSessions();
    TypeAndSend(GetParam().firstLine + "\n99 second");
    EXPECT_EQ(GetParam().sent(*this), std::vector<std::string>{GetParam().payload});
    EXPECT_TRUE(services.boxes.empty());
}

TEST_P(SingleLineFieldTest, ASendThatCannotGoWarnsAndKeepsTheWindowAndTheText) {
    // Wrapped in a string_view to compare the characters; two plain char pointers would be
    // compared by address.
    if (std::string_view(GetParam().name) == "OptionsNickname")
        GTEST_SKIP() << "the options are kept without a server and go out with the next login";
    // No session: neither server is connected.
    const QWidget* window = TypeAndSend(GetParam().firstLine);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(services.boxes[0].text, GetParam().npc ? "The NPC server is not connected."
                                                     : "The game server is not connected.");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(GetParam().edit(*this)->text(), GetParam().firstLine);
}

TEST_P(SingleLineFieldTest, ACharacterTheServersCannotTakeIsRefused) {
    if (!GetParam().carriesText)
        GTEST_SKIP() << "a number field never sends its text";
    StartSessions();
    // U+2192 is an arrow that Windows-1252 has no byte for. The text must be refused as a whole,
    // with nothing sent and the arrow still in the field, rather than sent with a substitute.
    const QString typed = GetParam().firstLine + QString(QChar(0x2192));
    const QWidget* window = TypeAndSend(typed);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_TRUE(services.boxes[0].text.contains("U+2192")) << services.boxes[0].text.toStdString();
    EXPECT_TRUE(GetParam().sent(*this).empty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(GetParam().edit(*this)->text(), typed);
}

// The row names serve as test name suffixes, so they must be unique and made only of letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Fields, SingleLineFieldTest, testing::ValuesIn(kFields),
                         [](const testing::TestParamInfo<Field>& info) { return info.param.name; });

} // namespace
