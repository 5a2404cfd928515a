/*
 * Shows broadcast lines in a read-only view and sends the user's own lines from the input line
 * below it. Received and sent lines both enter through addChatLine, which writes to the document
 * at once with its layout switched off and leaves it to a zero-interval timer to switch the layout
 * on again and scroll. Releasing the mouse over selected text that is the account of a listed
 * player opens a menu. Only the account is kept, and each menu action looks the player up again
 * before it sends a request, emits a signal or opens a message window.
 */
#include "ui/messages/ToallWindow.h"

#include "core/ChatLineRules.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/GameRequests.h"
#include "core/NotificationThrottle.h"
#include "core/Player.h"
#include "core/PlayerRoster.h"
#include "protocol/Recipients.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/GameSends.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/ReadableColours.h"
#include "ui/common/TextWrapping.h"
#include "ui/common/UiServices.h"
#include "ui/messages/PrivateMessageWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace {

constexpr int kClientWidth = 459;
constexpr int kClientHeight = 273;
// The input line's height at the usual font; a larger font makes it taller.
constexpr int kLineHeight = 24;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 28;
constexpr int kFontPixels = 11;
// Red names and the own nickname in blue, each as close to those as reads on the view.
const QColor kNameColor(255, 0, 0);
const QColor kOwnNicknameColor(0, 0, 192);

// Tells the window of a released mouse button once the view has finished its selection.
class ChatView final : public QTextEdit {
public:
    // The callback gets the position in viewport coordinates, as mouse events of a scroll area
    // carry it; onChatViewReleased relies on that when it places the menu.
    ChatView(std::function<void(const QPoint&)> released, QWidget* parent)
        : QTextEdit(parent), m_released(std::move(released)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(const QPoint&)> m_released;
};

void ChatView::mouseReleaseEvent(QMouseEvent* event) {
    // The base class has to run first: a plain click inside an existing selection clears it only
    // on release, so a callback run earlier would still read the old text and open the menu for
    // it.
    QTextEdit::mouseReleaseEvent(event);
    m_released(event->position().toPoint());
}

} // namespace

ToallWindow::ToallWindow(const ClientSettings& settings, UiServices& services, GameSender& game,
                         const PlayerRoster& players, MessageEditors& editors, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_services(services), m_game(game), m_players(players),
      m_editors(editors) {
    setWindowTitle(tr("Toalls"));

    m_toallLine = new QLineEdit(this);
    m_toallLine->setAccessibleName(tr("Toall line"));
    m_toallLine->setAccessibleDescription(tr("Enter sends the line to every player online"));
    m_toallLine->setMinimumHeight(kLineHeight);
    // The filter lets eventFilter take Enter before the line edit handles it.
    m_toallLine->installEventFilter(this);
    m_closeButton = new QPushButton(tr("&Close"), this);
    m_closeButton->setMinimumSize(kButtonWidth, kButtonHeight);
    // Closing only hides the window, so its document lives on and addChatLine keeps filling it in
    // the meantime.
    connect(m_closeButton, &QPushButton::clicked, this, &ToallWindow::hide);

    m_chatView = new ChatView([this](const QPoint& position) { onChatViewReleased(position); }, this);
    m_chatView->setAccessibleName(tr("Toall lines"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Normal);
    m_chatView->setFont(font);
    m_chatView->setReadOnly(true);
    // Nobody edits the view, so an undo history would only grow with every line.
    m_chatView->setUndoRedoEnabled(false);
    WrapAtWordsOnly(*m_chatView);
    m_chatView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_chatView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = m_chatView->palette();
    // addChatLine reads this role for the message text, so the lines follow the window's text
    // colour.
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    // The selection stays visible while the input line has the focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_chatView->setPalette(palette);
    setTabOrder(m_toallLine, m_closeButton);
    setTabOrder(m_closeButton, m_chatView);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(16, 11, 16, 6);
    buttonRow->addWidget(m_closeButton);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_chatView, 1);
    layout->addWidget(m_toallLine);
    layout->addLayout(buttonRow);

    m_showAddedLines = new QTimer(this);
    m_showAddedLines->setSingleShot(true);
    // A zero interval fires once control is back in the event loop, so lines added in one run of
    // code share a single timeout.
    m_showAddedLines->setInterval(0);
    connect(m_showAddedLines, &QTimer::timeout, this, &ToallWindow::showAddedLines);

    createPlayerMenu();

    move(100, 100);
    resize(kClientWidth, kClientHeight);
}

ToallWindow::~ToallWindow() = default;

void ToallWindow::createPlayerMenu() {
    m_playerMenu = new QMenu(this);
    // The captions are marked with QT_TR_NOOP at the calls so that the translation tools find
    // them, and are translated here at run time. The object name stays the same in every language.
    // The action is returned so that the first call can hand it to setDefaultAction.
    const auto add = [this](const char* caption, const char* name, void (ToallWindow::*handler)()) {
        QAction* action = m_playerMenu->addAction(tr(caption));
        action->setObjectName(QString::fromUtf8(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    m_playerMenu->setDefaultAction(
        add(QT_TR_NOOP("&Private Message"), "privateMessageAction", &ToallWindow::onPrivateMessageTriggered));
    add(QT_TR_NOOP("&History"), "historyAction", &ToallWindow::onHistoryTriggered);
    add(QT_TR_NOOP("&Edit Attributes"), "editAttributesAction", &ToallWindow::onEditAttributesTriggered);
    add(QT_TR_NOOP("Edit A&ccount"), "editAccountAction", &ToallWindow::onEditAccountTriggered);
    add(QT_TR_NOOP("&Admin Message"), "adminMessageAction", &ToallWindow::onAdminMessageTriggered);
    add(QT_TR_NOOP("&Warp"), "warpAction", &ToallWindow::onWarpTriggered);
    add(QT_TR_NOOP("&Update Level"), "updateLevelAction", &ToallWindow::onUpdateLevelTriggered);
    add(QT_TR_NOOP("&Disconnect"), "disconnectAction", &ToallWindow::onDisconnectTriggered);
}

// Both arguments arrive in wire encoding and are converted only as they are inserted. The line is
// put together from pieces with three formats: bold for the name, normal for the text, and bold in
// another colour for each mention of the own nickname.
void ToallWindow::addChatLine(std::string_view name, std::string_view text) {
    QTextDocument* document = m_chatView->document();
    // A flood of lines in one poll would otherwise lay the view out again for every one.
    if (!m_showAddedLines->isActive()) {
        // A running timer means the layout is off already. Of fifty lines added in one go, the
        // first switches it off and starts the timer, and showAddedLines switches it on once. The
        // two calls belong together: without the timer the layout would stay off.
        document->setLayoutEnabled(false);
        m_showAddedLines->start();
    }

    // The colours are worked out for each line, so a changed palette applies to new lines while
    // older ones keep the colours they were inserted with.
    const QColor background = m_chatView->palette().color(QPalette::Base);
    QTextCharFormat nameFormat;
    nameFormat.setForeground(ReadableOn(kNameColor, background));
    nameFormat.setFontWeight(QFont::Bold);
    QTextCharFormat textFormat;
    textFormat.setForeground(ReadableOn(m_chatView->palette().color(QPalette::Text), background));
    textFormat.setFontWeight(QFont::Normal);

    QTextCharFormat ownNicknameFormat = textFormat;
    ownNicknameFormat.setForeground(ReadableOn(kOwnNicknameColor, background));
    ownNicknameFormat.setFontWeight(QFont::Bold);

    QTextCursor end(document);
    // One edit: the cursor finds its place on screen once, not after every piece.
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    // An empty document already has one block, which the first line fills; inserting another there
    // would leave a blank line at the top.
    if (!document->isEmpty())
        end.insertBlock(QTextBlockFormat(), nameFormat);
    if (m_settings.TimeStamps)
        end.insertText(LineStamp(m_services.clock()), textFormat);
    end.insertText(TextFromWire(ChatLineName(name)) + ':', nameFormat);
    // The space after the colon is part of the searched text, so the positions of the mentions
    // count from it.
    const QString line = ' ' + TextFromWire(text);
    const QString nickname = TextFromWire(m_settings.Nickname);
    // Marks how much of the line has been inserted; the positions must therefore ascend without
    // overlapping. With the nickname Bob, the line " hi Bob, Bob" and mentions at 4 and 9, the
    // pieces are " hi ", "Bob", ", " and "Bob". The mark moves from 0 to 7 to 12, and the rest
    // after the loop is empty. Without a mention the whole line goes in after the loop.
    qsizetype shown = 0;
    for (const qsizetype at : NicknameMentions(line, nickname)) {
        end.insertText(line.mid(shown, at - shown), textFormat);
        end.insertText(line.mid(at, nickname.size()), ownNicknameFormat);
        shown = at + nickname.size();
    }
    end.insertText(line.mid(shown), textFormat);
    // The cut belongs to the same edit block as the insertion. It may leave the cursor at the
    // start of the document, so nothing more can be appended through this cursor afterwards.
    cutToLineLimit(end);
    end.endEditBlock();
}

void ToallWindow::cutToLineLimit(QTextCursor& cursor) {
    // An admin message with several lines pushes out as many, all in one cut.
    const QTextDocument* document = m_chatView->document();
    // Blocks are numbered from zero, so the block with the number excess is the first one to stay.
    // With three blocks too many, the selection runs from position 0 to the start of block 3 and
    // removes blocks 0, 1 and 2 together with their separators.
    const int excess = document->blockCount() - kChatLineLimit;
    if (excess <= 0)
        return;
    cursor.setPosition(0);
    cursor.setPosition(document->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// The layout has to be on before the scrolling, because the cursor has no place on screen without
// it. Setting a new cursor also drops a selection in the view; an open player menu is not
// affected, since it works from m_selectedAccount.
void ToallWindow::showAddedLines() {
    QTextDocument* document = m_chatView->document();
    document->setLayoutEnabled(true);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    m_chatView->setTextCursor(end);
    m_chatView->ensureCursorVisible();
}

// The typed text stays in the input line when it cannot be turned into a line for sending or when
// the send is not confirmed, so it can be sent again. A line that ToallText reduces to nothing is
// cleared without being sent.
void ToallWindow::sendToallLine() {
    const std::optional<std::string> line = SingleLineForSending(m_services, this, m_toallLine->text());
    if (!line)
        return;
    const std::string text = ToallText(*line);
    if (!text.empty()) {
        const SendResult result = m_game.SendToGame(TO_GAME_TOALL_MESSAGE, EncodeStr1(text));
        if (!ConfirmSent(m_services, this, result, TargetServer::Game, tr("toall line")))
            return;
        // The own line is shown only after the confirmed send, under the nickname from the
        // settings, which is in wire encoding like the name of a received line.
        addChatLine(m_settings.Nickname, text);
    }
    m_toallLine->clear();
}

void ToallWindow::onChatViewReleased(const QPoint& position) {
    // A selection with a character no account can hold names nobody.
    const WireTextResult selected = TextToWire(m_chatView->textCursor().selectedText());
    // A click that selects nothing gives empty bytes and ends here, so it opens no menu.
    if (!selected.ok() || selected.bytes.empty())
        return;
    const std::string& account = selected.bytes;
    if (m_players.FindPlayerByAccount(account) == nullptr)
        return;
    // Stored only after the lookup succeeded, so a selection that names nobody leaves the earlier
    // account in place.
    m_selectedAccount = account;
    // popup returns at once and the chosen action arrives later, when the player may be gone. That
    // is why the account is stored and no pointer to the player.
    m_playerMenu->popup(m_chatView->viewport()->mapToGlobal(position));
}

// Looking the account up at the moment of the action also finds a player who left and came back
// under the same account. Every handler has to check for null and then does nothing.
Player* ToallWindow::pickedPlayer() const {
    return m_players.FindPlayerByAccount(m_selectedAccount);
}

void ToallWindow::onPrivateMessageTriggered() {
    if (const Player* player = pickedPlayer())
        m_editors.openWriter(MakeRecipients({player->id}), TextFromWire(player->nickname), this);
}

void ToallWindow::onHistoryTriggered() {
    if (const Player* player = pickedPlayer())
        emit historyRequested(*player);
}

void ToallWindow::onEditAttributesTriggered() {
    if (const Player* player = pickedPlayer())
        SendToGameConfirmed(m_game, m_services, this, TO_GAME_GET_PLAYER_ATTRIBUTES, player->EncodeId(), tr("request"));
}

void ToallWindow::onEditAccountTriggered() {
    // This request names the player by account, while the attribute and disconnect requests carry
    // the encoded id.
    if (const Player* player = pickedPlayer())
        SendToGameConfirmed(m_game, m_services, this, TO_GAME_GET_ACCOUNT, player->account, tr("request"));
}

void ToallWindow::onAdminMessageTriggered() {
    if (Player* player = pickedPlayer())
        emit adminMessageRequested(*player);
}

void ToallWindow::onWarpTriggered() {
    if (Player* player = pickedPlayer())
        emit warpRequested(*player);
}

void ToallWindow::onUpdateLevelTriggered() {
    // The request carries the level recorded for the player at the time of the click, not the
    // player.
    if (const Player* player = pickedPlayer())
        UpdateLevelConfirmed(m_game, m_services, this, player->level);
}

void ToallWindow::onDisconnectTriggered() {
    if (const Player* player = pickedPlayer())
        SendToGameConfirmed(m_game, m_services, this, TO_GAME_DISCONNECT_PLAYER, player->EncodeId(), tr("request"));
}

bool ToallWindow::eventFilter(QObject* watched, QEvent* event) {
    // Return and the keypad's Enter both send. Returning true ends the event here, so neither the
    // line edit nor a parent sees the key; other keys go on to the line edit as usual.
    if (watched == m_toallLine && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sendToallLine();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
