#include "ui/messages/ToallWindow.h"

#include "core/ChatLineRules.h"
#include "core/ClientSettings.h"
#include "core/Player.h"
#include "core/UpdateLevels.h"
#include "protocol/Recipients.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/TextWrapping.h"
#include "ui/main/MainWindow.h"
#include "ui/messages/AdminMessageDialog.h"
#include "ui/messages/HistoryViewer.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "ui/messages/WarpDialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int kClientWidth = 459;
constexpr int kClientHeight = 273;
constexpr int kBandHeight = 69;
constexpr int kEditHeight = 24;
constexpr int kFontPixels = 11;
const QColor kNameColor(255, 0, 0);
const QColor kTextColor(0, 0, 0);

// Tells the window of a released mouse button once the view has finished its selection.
class ChatView final : public QTextEdit {
public:
    ChatView(std::function<void(const QPoint&)> released, QWidget* parent)
        : QTextEdit(parent), m_released(std::move(released)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(const QPoint&)> m_released;
};

void ChatView::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    m_released(event->position().toPoint());
}

} // namespace

ToallWindow::ToallWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Toalls"));

    Panel1 = new QWidget(this);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setGeometry(0, 0, kClientWidth, kEditHeight);
    Edit1->installEventFilter(this);
    Button1 = new QPushButton(QStringLiteral("&Close"), Panel1);
    Button1->setGeometry(16, 35, 75, 28);
    connect(Button1, &QPushButton::clicked, this, &ToallWindow::Button1Click);

    chatView = new ChatView([this](const QPoint& position) { ChatViewMouseUp(position); }, this);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Normal);
    chatView->setFont(font);
    chatView->setReadOnly(true);
    // Nobody edits the view, so an undo history would only grow with every line.
    chatView->setUndoRedoEnabled(false);
    WrapAtWordsOnly(*chatView);
    chatView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    chatView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = chatView->palette();
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    // The selection stays visible while the input line has the focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    chatView->setPalette(palette);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, chatView);

    m_showAddedLines = new QTimer(this);
    m_showAddedLines->setSingleShot(true);
    m_showAddedLines->setInterval(0);
    connect(m_showAddedLines, &QTimer::timeout, this, &ToallWindow::ShowAddedLines);

    CreatePopupMenu();

    setGeometry(100, 100, kClientWidth, kClientHeight);
    // A hidden window gets its resize event only when it is first shown.
    FormResize();
}

ToallWindow::~ToallWindow() = default;

void ToallWindow::CreatePopupMenu() {
    PopupMenu1 = new QMenu(this);
    const auto add = [this](const char* caption, void (ToallWindow::*handler)()) {
        QAction* action = PopupMenu1->addAction(QString::fromUtf8(caption));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    Message1 = add("&Private Message", &ToallWindow::Message1Click);
    PopupMenu1->setDefaultAction(Message1);
    History1 = add("&History", &ToallWindow::History1Click);
    EditAttributes1 = add("&Edit Attributes", &ToallWindow::EditAttributes1Click);
    EditAccount1 = add("Edit A&ccount", &ToallWindow::EditAccount1Click);
    AdminMessage1 = add("&Admin Message", &ToallWindow::AdminMessage1Click);
    QuickWarp1 = add("&Warp", &ToallWindow::QuickWarp1Click);
    UpdateLevel1 = add("&Update Level", &ToallWindow::UpdateLevel1Click);
    Disconnect1 = add("&Disconnect", &ToallWindow::Disconnect1Click);
}

void ToallWindow::addChatLine(std::string_view name, std::string_view text) {
    QTextDocument* document = chatView->document();
    // A flood of lines in one poll would otherwise lay the view out again for every one.
    if (!m_showAddedLines->isActive()) {
        document->setLayoutEnabled(false);
        m_showAddedLines->start();
    }

    QTextCharFormat nameFormat;
    nameFormat.setForeground(kNameColor);
    nameFormat.setFontWeight(QFont::Bold);
    QTextCharFormat textFormat;
    textFormat.setForeground(kTextColor);
    textFormat.setFontWeight(QFont::Normal);

    QTextCursor end(document);
    // One edit: the cursor finds its place on screen once, not after every piece.
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    if (!document->isEmpty())
        end.insertBlock(QTextBlockFormat(), nameFormat);
    end.insertText(TextFromWire(ChatLineName(name)) + ':', nameFormat);
    end.insertText(' ' + TextFromWire(text), textFormat);
    CutToLineLimit(end);
    end.endEditBlock();
}

void ToallWindow::CutToLineLimit(QTextCursor& cursor) {
    // An admin message with several lines pushes out as many, all in one cut.
    const QTextDocument* document = chatView->document();
    const int excess = document->blockCount() - kChatLineLimit;
    if (excess <= 0)
        return;
    cursor.setPosition(0);
    cursor.setPosition(document->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void ToallWindow::ShowAddedLines() {
    QTextDocument* document = chatView->document();
    document->setLayoutEnabled(true);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    chatView->setTextCursor(end);
    chatView->ensureCursorVisible();
}

void ToallWindow::SendToall() {
    const std::optional<std::string> line = SingleLineForSending(m_context.services, this, Edit1->text());
    if (!line)
        return;
    const std::string text = ToallText(*line);
    if (!text.empty()) {
        const SendResult result = m_context.remoteFrame != nullptr
                                      ? m_context.remoteFrame->SendToGame(TO_GAME_TOALL_MESSAGE, EncodeStr1(text))
                                      : SendResult::NotConnected;
        if (!ConfirmSent(m_context.services, this, result, TargetServer::Game, QStringLiteral("toall line")))
            return;
        addChatLine(m_context.settings.Nickname, text);
    }
    Edit1->clear();
}

bool ToallWindow::Edit1KeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    SendToall();
    return true;
}

void ToallWindow::Button1Click() {
    hide();
}

void ToallWindow::ChatViewMouseUp(const QPoint& position) {
    // A selection with a character no account can hold names nobody.
    const WireTextResult selected = TextToWire(chatView->textCursor().selectedText());
    if (!selected.ok() || selected.bytes.empty() || m_context.remoteFrame == nullptr)
        return;
    const std::string& account = selected.bytes;
    if (m_context.remoteFrame->FindPlayerByAccount(account) == nullptr)
        return;
    selectedAccount = account;
    PopupMenu1->popup(chatView->viewport()->mapToGlobal(position));
}

Player* ToallWindow::PickedPlayer() const {
    return m_context.remoteFrame != nullptr ? m_context.remoteFrame->FindPlayerByAccount(selectedAccount) : nullptr;
}

void ToallWindow::Message1Click() {
    const Player* player = PickedPlayer();
    if (player != nullptr && m_context.rtfMessage != nullptr)
        m_context.rtfMessage->editors().openWriter(MakeRecipients({player->id}), TextFromWire(player->nickname),
                                                   this);
}

void ToallWindow::History1Click() {
    const Player* player = PickedPlayer();
    if (player != nullptr && m_context.rtfMessage != nullptr)
        m_context.rtfMessage->showHistory(*player);
}

void ToallWindow::EditAttributes1Click() {
    if (const Player* player = PickedPlayer())
        m_context.remoteFrame->SendToGame(TO_GAME_GET_PLAYER_ATTRIBUTES, player->EncodeId());
}

void ToallWindow::EditAccount1Click() {
    if (const Player* player = PickedPlayer())
        m_context.remoteFrame->SendToGame(TO_GAME_GET_ACCOUNT, player->account);
}

void ToallWindow::AdminMessage1Click() {
    Player* player = PickedPlayer();
    if (player != nullptr && m_context.sendFrame != nullptr)
        m_context.sendFrame->openForPlayer(*player);
}

void ToallWindow::QuickWarp1Click() {
    Player* player = PickedPlayer();
    if (player != nullptr && m_context.warpFrame != nullptr)
        m_context.warpFrame->openForPlayer(*player);
}

void ToallWindow::UpdateLevel1Click() {
    const Player* player = PickedPlayer();
    if (player == nullptr)
        return;
    const std::string_view level = TrimControl(player->level);
    if (!level.empty())
        SendUpdateLevels(*m_context.remoteFrame, {std::string(level)});
}

void ToallWindow::Disconnect1Click() {
    if (const Player* player = PickedPlayer())
        m_context.remoteFrame->SendToGame(TO_GAME_DISCONNECT_PLAYER, player->EncodeId());
}

bool ToallWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress && Edit1KeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void ToallWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void ToallWindow::FormResize() {
    const int bandTop = std::max(0, height() - kBandHeight);
    Panel1->setGeometry(0, bandTop, width(), kBandHeight);
    Edit1->resize(width(), Edit1->height());
    chatView->setGeometry(0, 0, width(), bandTop);
}
