/*
 * Puts nicknames made of markup, entities and Windows-1252 bytes through the places that show a
 * player's name and checks that they appear letter for letter. The nickname under test arrives as
 * a player of the session, and each test then opens one view: the reader, the writer, the chat,
 * the history or the admin message. Labels and captions are compared as strings; in text documents
 * a search for image runs also proves that nothing was read as markup.
 */
#include "core/ChatLineRules.h"
#include "core/WireText.h"
#include "MessagingSession.h"
#include "protocol/Recipients.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "support/RowPrinting.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace {

using RowPrinting::PrintTo;

// One nickname as it comes over the wire, with name used as the test's suffix.
struct Hostile {
    const char* name;
    std::string nickname;
    // What the user reads: the nickname's bytes as Windows-1252, never markup.
    QString shown;
};

// True when some run of the text document is an image: markup has been read as such.
bool HoldsAnImage(const QTextDocument& document) {
    // Walks the runs of each block, because an image in a text document is a run with an image
    // format and would not show up as a tag in the plain text.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto run = block.begin(); !run.atEnd(); ++run)
            if (run.fragment().charFormat().isImageFormat())
                return true;
    return false;
}

// MessagingSession already is the googletest fixture, so only the parameter interface is added.
class HostileNicknameTest : public MessagingSession, public testing::WithParamInterface<Hostile> {
protected:
    HostileNicknameTest() {
        // The plain view of a received message; the HTML view has a sanitizer of its own.
        settings.NoHtmlInPms = true;
        // The tests name this player again by the number 5 when they receive from or write to him.
        player = &Arrive(5, GetParam().nickname, "acc");
    }

    Player* player;
};

const Hostile kHostile[] = {
    {"ImageOfAnEndlessFile", "<img src=/dev/zero>", "<img src=/dev/zero>"},
    {"Bold", "<b>boss</b>", "<b>boss</b>"},
    {"LinkToALocalFile", "<a href=\"file:///etc/passwd\">x</a>", "<a href=\"file:///etc/passwd\">x</a>"},
    {"Entity", "&lt;me&gt;", "&lt;me&gt;"},
    {"WindowsQuotesAndEuro", "\x93x\x94\x80", QString::fromUtf8("\u201cx\u201d\u20ac")},
};

TEST_P(HostileNicknameTest, TheReadersLabelShowsTheLiteralName) {
    Receive(5, "hello");
    PrivateMessageWindow* reader = editors().takeEditor(&playerStats);
    reader->showReceived(player);
    // The format matters as much as the text: a QLabel left on automatic would take "<b>boss</b>"
    // for rich text while text() still returned the literal string.
    EXPECT_EQ(reader->partyLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(reader->partyLabel()->text(), GetParam().shown);
    reader->close();
}

TEST_P(HostileNicknameTest, TheWritersLabelShowsTheLiteralName) {
    // The writer is handed a name that is already decoded, so the bytes are turned into text here.
    editors().openWriter(MakeRecipients({5}), TextFromWire(player->nickname), &chatWindow);
    ASSERT_EQ(editors().openWriters().size(), 1u);
    const PrivateMessageWindow* writer = editors().openWriters().front();
    EXPECT_EQ(writer->partyLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(writer->partyLabel()->text(), GetParam().shown);
}

TEST_P(HostileNicknameTest, TheToallLineShowsTheLiteralNameAndText) {
    // The chat speaker is account and nickname together, while the text of the line is the
    // nickname alone; both parts carry the hostile bytes.
    const std::string name = "acc:" + player->nickname;
    chatWindow.addChatLine(name, player->nickname);
    const QTextDocument& view = *chatWindow.chatView()->document();
    // A long name is cut as every name is; what stays is shown as it is.
    EXPECT_EQ(view.toPlainText(), TextFromWire(ChatLineName(name)) + ": " + GetParam().shown);
    EXPECT_FALSE(HoldsAnImage(view));
}

TEST_P(HostileNicknameTest, TheHistoryShowsTheLiteralNameInCaptionAndLines) {
    Receive(5, "hello");
    history.showHistory(*player);
    EXPECT_EQ(history.windowTitle(), "History: " + GetParam().shown);
    const QTextDocument& view = *history.historyView()->document();
    // The heading goes on with " (" and the time, so the match covers the whole name and not just
    // its start.
    EXPECT_TRUE(view.toPlainText().startsWith(GetParam().shown + " (")) << view.toPlainText().toStdString();
    EXPECT_FALSE(HoldsAnImage(view));
}

TEST_P(HostileNicknameTest, TheAdminMessageCaptionShowsTheLiteralName) {
    sendFrame.openForPlayer(*player);
    EXPECT_EQ(sendFrame.windowTitle(), "Send Message To " + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Nicknames, HostileNicknameTest, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<Hostile>& info) { return info.param.name; });

} // namespace
