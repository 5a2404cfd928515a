#include "ui/messages/PrivateMessageWindow.h"

#include "core/ClientSettings.h"
#include "core/HtmlMessage.h"
#include "core/Player.h"
#include "protocol/Recipients.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/UiServices.h"
#include "ui/main/MainWindow.h"
#include "ui/messages/HistoryViewer.h"
#include "ui/messages/MessageDocument.h"
#include "ui/players/PlayerListWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kGroupBoxHeight = 57;
// Qt draws the group box's top frame line below its title, lower than the old
// layout assumed; the name and its square start under that line.
constexpr int kGroupBoxContentTop = 20;
constexpr int kPanelHeight = 24;
constexpr int kButtonBandHeight = 41;
constexpr int kLabelFontPixels = 24;
const QColor kSilver(192, 192, 192);

void PaintSilver(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kSilver);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The lines of the edit as a list; an empty edit has none. Nothing after a "Warning"
// about a character that cannot be sent.
std::optional<std::vector<std::string>> LinesForSending(UiServices& services, QWidget* parent, const QTextEdit& edit) {
    std::vector<std::string> lines;
    if (edit.document()->isEmpty())
        return lines;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        // A line break typed with Shift stays inside the paragraph; it is a line of its own all the same.
        for (const QString& line : block.text().split(QChar::LineSeparator)) {
            std::optional<std::string> bytes = TextForSending(services, parent, line);
            if (!bytes)
                return std::nullopt;
            lines.push_back(std::move(*bytes));
        }
    }
    return lines;
}

template <typename T> void Remove(std::vector<QPointer<T>>& list, const T* window) {
    std::erase_if(list, [window](const QPointer<T>& entry) { return entry.isNull() || entry == window; });
}

template <typename T> std::vector<T*> Live(const std::vector<QPointer<T>>& list) {
    std::vector<T*> windows;
    for (const QPointer<T>& entry : list)
        if (!entry.isNull())
            windows.push_back(entry.data());
    return windows;
}

} // namespace

PrivateMessageWindow* MessageEditors::takeEditor(QWidget* owner) {
    Remove<PrivateMessageWindow>(EditorPool, nullptr);
    if (!EditorPool.empty()) {
        PrivateMessageWindow* editor = EditorPool.front();
        EditorPool.erase(EditorPool.begin());
        return editor;
    }
    return new PrivateMessageWindow(m_context, *this, owner);
}

void MessageEditors::openWriter(const std::string& recipients, const QString& label, QWidget* owner) {
    for (PrivateMessageWindow* writer : openWriters()) {
        if (writer->recipients == recipients) {
            writer->show();
            writer->raise();
            writer->activateWindow();
            return;
        }
    }
    auto* editor = new PrivateMessageWindow(m_context, *this, owner);
    editor->recipients = recipients;
    editor->Label1->setText(label);
    editor->StartWriting();
}

void MessageEditors::WriterStarted(PrivateMessageWindow* editor) {
    Remove(OpenWriters, editor);
    OpenWriters.emplace_back(editor);
}

void MessageEditors::EditorClosed(PrivateMessageWindow* editor) {
    Remove(OpenWriters, editor);
    if (!editor->browserReady) {
        editor->deleteLater();
    } else if (std::none_of(EditorPool.begin(), EditorPool.end(),
                            [editor](const QPointer<PrivateMessageWindow>& entry) { return entry == editor; })) {
        EditorPool.emplace_back(editor);
    }
    if (m_context.playerStats != nullptr && m_context.playerStats->isVisible())
        m_context.playerStats->raise();
}

std::vector<PrivateMessageWindow*> MessageEditors::openWriters() const {
    return Live(OpenWriters);
}

std::vector<PrivateMessageWindow*> MessageEditors::editorPool() const {
    return Live(EditorPool);
}

PrivateMessageWindow::PrivateMessageWindow(AppContext& context, MessageEditors& editors, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), m_context(context), m_editors(editors) {
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setFixedHeight(kGroupBoxHeight);
    PaintSilver(GroupBox1);
    PaintBox1 = new QWidget(GroupBox1);
    PaintBox1->setGeometry(16, kGroupBoxContentTop, 32, 32);
    PaintSilver(PaintBox1);
    Label1 = new QLabel(GroupBox1);
    // A nickname is whatever the player chose; it is never read as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(64, kGroupBoxContentTop, 320, 32);
    QFont labelFont = Label1->font();
    labelFont.setPixelSize(kLabelFontPixels);
    labelFont.setBold(true);
    Label1->setFont(labelFont);
    PaintSilver(Label1);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(kPanelHeight);
    Label2 = new QLabel(Panel1);
    Label2->setTextFormat(Qt::PlainText);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(8, 0, 8, 0);
    panelLayout->addWidget(Label2);

    auto* viewArea = new QWidget(this);
    m_views = new QStackedLayout(viewArea);
    messageEdit = new QTextEdit(viewArea);
    messageEdit->setAcceptRichText(false);
    messageEdit->setLineWrapMode(QTextEdit::NoWrap);
    messageEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    messageEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_views->addWidget(messageEdit);

    auto* buttonBand = new QWidget(this);
    buttonBand->setFixedHeight(kButtonBandHeight);
    Button1 = new QPushButton(buttonBand);
    Button3 = new QPushButton(buttonBand);
    Button4 = new QPushButton(buttonBand);
    auto* buttonLayout = new QHBoxLayout(buttonBand);
    buttonLayout->setContentsMargins(8, 8, 8, 8);
    buttonLayout->addWidget(Button1);
    buttonLayout->addStretch();
    buttonLayout->addWidget(Button3);
    buttonLayout->addWidget(Button4);
    connect(Button1, &QPushButton::clicked, this, &PrivateMessageWindow::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &PrivateMessageWindow::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &PrivateMessageWindow::Button4Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(GroupBox1);
    layout->addWidget(Panel1);
    layout->addWidget(viewArea, 1);
    layout->addWidget(buttonBand);

    // The form sees every key first.
    for (QWidget* control : std::initializer_list<QWidget*>{messageEdit, Button1, Button3, Button4})
        control->installEventFilter(this);

    const QRect bounds = m_editors.editorBounds();
    move(bounds.topLeft());
    resize(bounds.size());
    ShowCaptions();
}

void PrivateMessageWindow::ShowCaptions() {
    setWindowTitle(writing ? QStringLiteral("Send Message") : QStringLiteral("Read Message"));
    GroupBox1->setTitle(writing ? QStringLiteral("To : ") : QStringLiteral("From : "));
    Label2->setText(writing ? QStringLiteral("Enter Message:") : QStringLiteral("Message:"));
    Button1->setText(writing ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
    Button3->setText(QStringLiteral("&History"));
    Button4->setText(writing ? QStringLiteral("&Send") : QStringLiteral("&Reply"));
    Button3->setVisible(SingleRecipient(recipients).has_value());
}

void PrivateMessageWindow::StartWriting() {
    messageEdit->clear();
    writing = true;
    ShowCaptions();
    messageEdit->setReadOnly(false);
    QPalette palette = messageEdit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    messageEdit->setPalette(palette);
    m_views->setCurrentWidget(messageEdit);
    m_editors.WriterStarted(this);
    show();
    raise();
    activateWindow();
    messageEdit->setFocus();
}

void PrivateMessageWindow::showReceived(const Player* player) {
    if (player == nullptr)
        return;
    // A private copy: the record may be freed while the message is on screen.
    const std::vector<std::string> lines = FromCommaList(player->pendingMessages);
    recipients = MakeRecipients({player->id});
    Label1->setText(TextFromWire(player->nickname));
    writing = false;
    ShowCaptions();
    ClientSettings& settings = m_context.settings;
    if (!settings.NoHtmlInPms && browser == nullptr)
        CreateBrowser();
    if (settings.NoHtmlInPms) {
        messageEdit->setReadOnly(true);
        QPalette palette = messageEdit->palette();
        palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
        messageEdit->setPalette(palette);
        QStringList shown;
        for (const std::string& line : lines)
            shown.append(TextFromWire(line));
        messageEdit->setPlainText(shown.join('\n'));
        m_views->setCurrentWidget(messageEdit);
    } else {
        m_views->setCurrentWidget(browser);
    }
    show();
    raise();
    activateWindow();
    if (settings.NoHtmlInPms) {
        messageEdit->setFocus();
    } else {
        browser->setFocus();
        WriteHtmlMessage(lines);
    }
}

void PrivateMessageWindow::CreateBrowser() {
    browser = new QTextBrowser(messageEdit->parentWidget());
    m_messageDocument = new MessageDocument(browser);
    browser->setDocument(m_messageDocument);
    // A word wider than the view breaks at its edge instead of running past it.
    browser->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->installEventFilter(this);
    connect(browser, &QTextBrowser::anchorClicked, this, &PrivateMessageWindow::OpenLink);
    m_views->addWidget(browser);
}

void PrivateMessageWindow::WriteHtmlMessage(const std::vector<std::string>& lines) {
    if (browser == nullptr)
        return;
    // The view takes a whole document at once and is ready at once; it never waits.
    browserReady = true;
    m_messageDocument->BeginMessage(!m_context.settings.NoHtmlImages);
    browser->setHtml(HtmlMessageDocument(lines, m_context.settings.PmFontFace, m_context.settings.NoHtmlImages));
}

void PrivateMessageWindow::OpenLink(const QUrl& url) {
    // Only web addresses; a message must not get the desktop to open a local file.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        m_context.services.OpenWithDesktop(url.toString());
}

void PrivateMessageWindow::Button1Click() {
    close();
}

void PrivateMessageWindow::Button3Click() {
    const std::optional<int> id = SingleRecipient(recipients);
    if (!id || m_context.remoteFrame == nullptr || m_context.rtfMessage == nullptr)
        return;
    if (const Player* player = m_context.remoteFrame->FindPlayerById(*id))
        m_context.rtfMessage->showHistory(*player);
}

void PrivateMessageWindow::Button4Click() {
    if (!writing) {
        StartWriting();
        return;
    }
    // A message that cannot go leaves the window open with what was written.
    const std::optional<std::vector<std::string>> lines = LinesForSending(m_context.services, this, *messageEdit);
    if (!lines)
        return;
    if (!lines->empty()) {
        MainWindow* frame = m_context.remoteFrame;
        const SendResult result =
            frame != nullptr ? frame->SendPrivateMessage(recipients + ToCommaList(*lines)) : SendResult::NotConnected;
        if (!ConfirmSent(m_context.services, this, result, TargetServer::Game, QStringLiteral("message")))
            return;
    }
    close();
}

bool PrivateMessageWindow::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        Button4Click();
        return true;
    }
    return false;
}

bool PrivateMessageWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void PrivateMessageWindow::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event))
        QWidget::keyPressEvent(event);
}

void PrivateMessageWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    m_editors.EditorClosed(this);
}

void PrivateMessageWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    RememberPlacement();
}

void PrivateMessageWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RememberPlacement();
}

void PrivateMessageWindow::RememberPlacement() {
    // A hidden window's own placing is no move: its events arrive before it is visible.
    if (isVisible() && (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) == 0)
        m_editors.WindowPlaced(QRect(pos(), size()));
}
