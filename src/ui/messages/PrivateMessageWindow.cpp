/*
 * Shows private messages and writes new ones in one kind of window: a window showing a received
 * message turns into its own reply when Reply is pressed. MessageEditors makes the windows and
 * keeps two lists, the open writers and a pool of closed windows whose HTML view can be used
 * again. Recipients have to be set before the captions are drawn, as the captions depend on them.
 * Sending splits the text into lines, holds the recipients against the roster, and leaves the
 * window open when nothing could go. Closing reports to MessageEditors, which pools or deletes the
 * window.
 */
#include "ui/messages/PrivateMessageWindow.h"

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/HtmlMessage.h"
#include "core/MessageHistory.h"
#include "core/Player.h"
#include "core/PlayerRoster.h"
#include "protocol/Recipients.h"
#include "protocol/WireCodec.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/ReadableColours.h"
#include "ui/common/UiServices.h"
#include "ui/messages/MessageDocument.h"

#include <QApplication>
#include <QCoreApplication>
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

// The bands' heights at the usual font; a larger font makes them taller.
constexpr int kGroupBoxHeight = 57;
constexpr int kPanelHeight = 24;
constexpr int kIconSide = 32;
constexpr int kLabelFontPixels = 24;
const QColor kSilver(192, 192, 192);

void PaintSilver(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kSilver);
    // A dark desktop's light text would hardly show on silver.
    palette.setColor(QPalette::WindowText, ReadableOn(palette.color(QPalette::WindowText), kSilver));
    widget->setPalette(palette);
    // Without this a plain child widget does not paint its own Window colour, and the parent's
    // background shows through.
    widget->setAutoFillBackground(true);
}

// The lines of the edit as a list; an empty edit has none. Nothing after a "Warning"
// about a character that cannot be sent.
std::optional<std::vector<std::string>> LinesForSending(UiServices& services, QWidget* parent, const QTextEdit& edit) {
    std::vector<std::string> lines;
    // An empty list and nullopt mean different things to onSendClicked: the first closes the
    // window, the second keeps it open. A single Enter is enough to make the document non-empty,
    // so it yields two empty lines.
    if (edit.document()->isEmpty())
        return lines;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        // A line break typed with Shift stays inside the paragraph; it is a line of its own all the same.
        for (const QString& line : block.text().split(QChar::LineSeparator)) {
            // The first line that fails ends the walk, so no part of the message goes out. "a",
            // Shift+Enter, "b", Enter, "c" passes through here as three lines, although it is only
            // two blocks.
            std::optional<std::string> bytes = TextForSending(services, parent, line);
            if (!bytes)
                return std::nullopt;
            lines.push_back(std::move(*bytes));
        }
    }
    return lines;
}

// Who did not get the message, by name; a long list of those who left ends in a count.
QString LeftText(const std::vector<std::string>& left, bool nobodyReached) {
    // With 12 names the first ten are listed and the rest become "and 2 more"; with exactly ten
    // there is no count.
    constexpr std::size_t kNamesShown = 10;
    QStringList names;
    for (std::size_t i = 0; i < left.size() && i < kNamesShown; ++i)
        names.append(TextFromWire(left[i]));
    QString who = names.join(QStringLiteral(", "));
    if (left.size() > kNamesShown)
        who = QCoreApplication::translate("PrivateMessageWindow", "%1 and %n more", nullptr,
                                          static_cast<int>(left.size() - kNamesShown))
                  .arg(who);
    if (nobodyReached && left.size() == 1)
        return QCoreApplication::translate("PrivateMessageWindow", "%1 has left; the message was not sent.").arg(who);
    if (nobodyReached)
        return QCoreApplication::translate("PrivateMessageWindow", "%1 have left; the message was not sent.").arg(who);
    return QCoreApplication::translate("PrivateMessageWindow",
                                       "The message was sent, but not to %1: they have left.")
        .arg(who);
}

// Takes the window out of the list and drops the entries of destroyed windows on the way, since a
// QPointer turns null by itself. With nullptr it does only the latter; T must then be spelled out,
// as it cannot be deduced from nullptr.
template <typename T> void Remove(std::vector<QPointer<T>>& list, const T* window) {
    std::erase_if(list, [window](const QPointer<T>& entry) { return entry.isNull() || entry == window; });
}

// Copies the pointers out, so a caller can walk the result while the list itself changes. The
// pointers are plain ones and do not turn null when a window is destroyed, so they are for use at
// once.
template <typename T> std::vector<T*> Live(const std::vector<QPointer<T>>& list) {
    std::vector<T*> windows;
    for (const QPointer<T>& entry : list)
        if (!entry.isNull())
            windows.push_back(entry.data());
    return windows;
}

} // namespace

MessageEditors::MessageEditors(const ClientSettings& settings, UiServices& services, GameSender& game,
                               const PlayerRoster& players, const QString& programFolder, QObject* parent)
    : QObject(parent), m_settings(settings), m_services(services), m_game(game), m_players(players),
      m_programFolder(programFolder) {}

// Looked up at each call, so a change of the session's server or of the setting counts from the
// next message on.
const std::string& MessageEditors::serverName() const {
    return m_serverName != nullptr ? *m_serverName : m_settings.ServerName;
}

// Every window is made here, so that its history request is passed on as this object's own signal
// and listeners need not know the single windows.
PrivateMessageWindow* MessageEditors::makeWindow(QWidget* owner) {
    auto* editor =
        new PrivateMessageWindow(m_settings, m_services, m_game, m_players, m_programFolder, *this, owner);
    connect(editor, &PrivateMessageWindow::historyRequested, this, &MessageEditors::historyRequested);
    return editor;
}

// Reuses the window that has been in the pool longest and removes it from there, so it cannot be
// handed out twice. The owner counts only for a newly made window; a pooled one keeps the owner it
// was made with.
PrivateMessageWindow* MessageEditors::takeEditor(QWidget* owner) {
    // Destroyed windows go first, so that front() below is a live one.
    Remove<PrivateMessageWindow>(m_editorPool, nullptr);
    if (!m_editorPool.empty()) {
        PrivateMessageWindow* editor = m_editorPool.front();
        m_editorPool.erase(m_editorPool.begin());
        return editor;
    }
    return makeWindow(owner);
}

// A second request for the same recipients brings the open window forward with its text untouched.
// The recipients are compared as strings, so the same people in another order get a window of
// their own. Replies are found too, because startWriting registers them.
void MessageEditors::openWriter(const std::string& recipients, const QString& label, QWidget* owner) {
    for (PrivateMessageWindow* writer : openWriters()) {
        if (writer->recipients() == recipients) {
            writer->show();
            writer->raise();
            writer->activateWindow();
            return;
        }
    }
    PrivateMessageWindow* editor = makeWindow(owner);
    editor->setRecipients(recipients, label);
    editor->startWriting();
}

void MessageEditors::writerStarted(PrivateMessageWindow* editor) {
    // Removed before it is added, so a window that starts writing again is still listed once.
    Remove(m_openWriters, editor);
    m_openWriters.emplace_back(editor);
}

// Runs for readers and writers alike. A window that has shown HTML goes to the pool with its
// browser; one that never did, such as a plain writer, is deleted.
void MessageEditors::windowClosed(PrivateMessageWindow* editor) {
    Remove(m_openWriters, editor);
    if (!editor->browserReady()) {
        // The call comes from the window's own closeEvent, so the window must outlive it;
        // deleteLater waits for the event loop.
        editor->deleteLater();
    } else if (std::none_of(m_editorPool.begin(), m_editorPool.end(),
                            [editor](const QPointer<PrivateMessageWindow>& entry) { return entry == editor; })) {
        m_editorPool.emplace_back(editor);
    }
    // Last, so that a listener finds both lists already up to date.
    emit editorClosed();
}

std::vector<PrivateMessageWindow*> MessageEditors::openWriters() const {
    return Live(m_openWriters);
}

std::vector<PrivateMessageWindow*> MessageEditors::editorPool() const {
    return Live(m_editorPool);
}

// Builds the controls only: the window stays hidden until startWriting or showReceived fills and
// shows it. The HTML browser is left to createBrowser, so a window that only writes never has one.
PrivateMessageWindow::PrivateMessageWindow(const ClientSettings& settings, UiServices& services, GameSender& game,
                                           const PlayerRoster& players, const QString& programFolder,
                                           MessageEditors& editors, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), m_settings(settings), m_services(services),
      m_game(game), m_players(players), m_programFolder(programFolder), m_editors(editors) {
    m_partyBox = new QGroupBox(this);
    m_partyBox->setMinimumHeight(kGroupBoxHeight);
    // Fixed takes the height from the size hint, and the minimum can only raise it: the band is 57
    // high until a larger font asks for more.
    m_partyBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    PaintSilver(m_partyBox);
    m_partyIcon = new QWidget(m_partyBox);
    m_partyIcon->setFixedSize(kIconSide, kIconSide);
    PaintSilver(m_partyIcon);
    m_partyLabel = new QLabel(m_partyBox);
    // A nickname is whatever the player chose; it is never read as markup.
    m_partyLabel->setTextFormat(Qt::PlainText);
    QFont labelFont = m_partyLabel->font();
    labelFont.setPixelSize(kLabelFontPixels);
    labelFont.setBold(true);
    m_partyLabel->setFont(labelFont);
    PaintSilver(m_partyLabel);
    auto* partyLayout = new QHBoxLayout(m_partyBox);
    partyLayout->setContentsMargins(16, 2, 8, 2);
    partyLayout->setSpacing(16);
    partyLayout->addWidget(m_partyIcon);
    partyLayout->addWidget(m_partyLabel, 1);

    auto* promptPanel = new QWidget(this);
    promptPanel->setMinimumHeight(kPanelHeight);
    promptPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_promptLabel = new QLabel(promptPanel);
    m_promptLabel->setTextFormat(Qt::PlainText);
    auto* panelLayout = new QHBoxLayout(promptPanel);
    panelLayout->setContentsMargins(8, 0, 8, 0);
    panelLayout->addWidget(m_promptLabel);

    auto* viewArea = new QWidget(this);
    m_views = new QStackedLayout(viewArea);
    m_messageEdit = new QTextEdit(viewArea);
    m_messageEdit->setAccessibleName(tr("Message"));
    m_messageEdit->setAccessibleDescription(tr("Ctrl+Enter sends; Ctrl+Tab leaves the text"));
    m_messageEdit->setAcceptRichText(false);
    // Without wrapping, a row on screen is a line as LinesForSending will send it; a wrapped row
    // would look like a line break that is not there.
    m_messageEdit->setLineWrapMode(QTextEdit::NoWrap);
    m_messageEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_messageEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_views->addWidget(m_messageEdit);

    m_closeButton = new QPushButton(this);
    m_historyButton = new QPushButton(this);
    m_sendButton = new QPushButton(this);
    auto* buttonLayout = new QHBoxLayout;
    buttonLayout->setContentsMargins(8, 8, 8, 8);
    // Its own spacing: the window's layout, which it sits in, has none.
    buttonLayout->setSpacing(6);
    buttonLayout->addWidget(m_closeButton);
    buttonLayout->addStretch();
    buttonLayout->addWidget(m_historyButton);
    buttonLayout->addWidget(m_sendButton);
    connect(m_closeButton, &QPushButton::clicked, this, &PrivateMessageWindow::close);
    connect(m_historyButton, &QPushButton::clicked, this, &PrivateMessageWindow::onHistoryClicked);
    connect(m_sendButton, &QPushButton::clicked, this, &PrivateMessageWindow::onSendClicked);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_partyBox);
    layout->addWidget(promptPanel);
    layout->addWidget(viewArea, 1);
    layout->addLayout(buttonLayout);

    // The window sees every key first.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_messageEdit, m_closeButton, m_historyButton, m_sendButton})
        control->installEventFilter(this);

    // The rectangle is used the way rememberPlacement builds it: move() and pos() count the window
    // frame, resize() and size() do not. Mixing them would let the window creep or grow each time
    // it is opened.
    const QRect bounds = m_editors.editorBounds();
    move(bounds.topLeft());
    resize(bounds.size());
    showCaptions();
}

// Depends on m_writing and m_recipients, so both must be set before the call. It also resets the
// prompt, which is why showReceived adds its history warning afterwards.
void PrivateMessageWindow::showCaptions() {
    setWindowTitle(m_writing ? tr("Send Message") : tr("Read Message"));
    m_partyBox->setTitle(m_writing ? tr("To : ") : tr("From : "));
    m_promptLabel->setText(m_writing ? tr("Enter Message:") : tr("Message:"));
    m_closeButton->setText(m_writing ? tr("&Cancel") : tr("&Close"));
    m_historyButton->setText(tr("&History"));
    m_sendButton->setText(m_writing ? tr("&Send") : tr("&Reply"));
    m_historyButton->setVisible(SingleRecipient(m_recipients).has_value());
}

void PrivateMessageWindow::setRecipients(const std::string& recipients, const QString& label) {
    m_recipients = recipients;
    // The parties are taken from the roster as it is now; onSendClicked holds them against the
    // roster of its own moment to tell who has left in between.
    m_parties = PartiesOf(recipients, m_players);
    m_partyLabel->setText(label);
}

// Used for a new message and for a reply. A reply keeps the recipients showReceived set, but the
// edit is cleared, so a message shown there as plain text is not quoted.
void PrivateMessageWindow::startWriting() {
    m_messageEdit->clear();
    m_writing = true;
    showCaptions();
    m_messageEdit->setReadOnly(false);
    // showReceived may have given the edit the button colour as a sign of read-only text; this
    // puts the normal background back.
    QPalette palette = m_messageEdit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    m_messageEdit->setPalette(palette);
    m_views->setCurrentWidget(m_messageEdit);
    m_editors.writerStarted(this);
    show();
    raise();
    activateWindow();
    m_messageEdit->setFocus();
}

// The setting is read for each message, so a window that already has a browser can still show the
// next message as plain text in the edit. The player record is last read before show(); from there
// on only the copied lines are used.
void PrivateMessageWindow::showReceived(const Player* player) {
    if (player == nullptr)
        return;
    // A private copy: the record may be freed while the message is on screen.
    const std::vector<std::string> lines = FromCommaList(player->pendingMessages);
    setRecipients(MakeRecipients({player->id}), TextFromWire(player->nickname));
    m_writing = false;
    showCaptions();
    if (player->pendingNotInHistory)
        m_promptLabel->setText(tr("Message: (could not be written to the history; see the log)"));
    const bool plainText = m_settings.NoHtmlInPms;
    if (!plainText && m_browser == nullptr)
        createBrowser();
    if (plainText) {
        m_messageEdit->setReadOnly(true);
        QPalette palette = m_messageEdit->palette();
        palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
        m_messageEdit->setPalette(palette);
        QStringList shown;
        for (const std::string& line : lines)
            shown.append(TextFromWire(line));
        m_messageEdit->setPlainText(shown.join('\n'));
        m_views->setCurrentWidget(m_messageEdit);
    } else {
        m_views->setCurrentWidget(m_browser);
    }
    show();
    raise();
    activateWindow();
    if (plainText) {
        m_messageEdit->setFocus();
    } else {
        m_browser->setFocus();
        writeHtmlMessage(lines);
    }
}

void PrivateMessageWindow::createBrowser() {
    m_browser = new QTextBrowser(m_messageEdit->parentWidget());
    m_browser->setAccessibleName(tr("Message"));
    // This document answers each resource request itself instead of passing it on to the browser,
    // which would otherwise try to load the address, local files included.
    m_messageDocument = new MessageDocument(m_browser);
    m_browser->setDocument(m_messageDocument);
    // A word wider than the view breaks at its edge instead of running past it.
    m_browser->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A click then only emits anchorClicked and the browser does not navigate, so openLink decides
    // what happens.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->installEventFilter(this);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &PrivateMessageWindow::openLink);
    m_views->addWidget(m_browser);
}

void PrivateMessageWindow::writeHtmlMessage(const std::vector<std::string>& lines) {
    if (m_browser == nullptr)
        return;
    // The view takes a whole document at once and is ready at once; it never waits.
    m_browserReady = true;
    // Must come before setHtml: it empties the document, so afterwards it would wipe the new text.
    // It also forgets the addresses already asked for; an image that the previous message used too
    // would otherwise not be fetched again.
    m_messageDocument->BeginMessage(!m_settings.NoHtmlImages);
    m_browser->setHtml(HtmlMessageDocument(lines, m_settings.PmFontFace, m_settings.NoHtmlImages));
}

void PrivateMessageWindow::openLink(const QUrl& url) {
    // Web and mail addresses only, which the desktop hands to the browser or the mail
    // program; a message must not get the desktop to open a local file.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        m_services.OpenWithDesktop(url.toString());
}

void PrivateMessageWindow::onHistoryClicked() {
    const std::optional<int> id = SingleRecipient(m_recipients);
    if (!id)
        return;
    // The player is looked up at the click, not when the message arrived; if they are no longer in
    // the roster, the button does nothing.
    if (const Player* player = m_players.FindPlayerById(*id))
        emit historyRequested(*player);
}

// Serves the button and Ctrl+Enter. In a window that is reading, the first call only starts the
// reply and the next one sends it.
void PrivateMessageWindow::onSendClicked() {
    if (!m_writing) {
        startWriting();
        return;
    }
    // A message that cannot go leaves the window open with what was written.
    const std::optional<std::vector<std::string>> lines = LinesForSending(m_services, this, *m_messageEdit);
    if (!lines)
        return;
    // With nothing written, Send acts like Cancel.
    if (lines->empty()) {
        close();
        return;
    }
    // If one of three recipients has left, the message goes to the other two and the third is
    // named in the box at the end.
    const ReachedRecipients reached = ReachRecipients(m_parties, m_players);
    if (reached.recipients.empty()) {
        // Nobody to send to: the text stays here for when they come back.
        m_services.ShowMessageBox(this, tr("Warning"), LeftText(reached.left, true), BoxIcon::Warning);
        return;
    }
    QStringList unsaved;
    const SendResult result =
        SendPrivateMessage(m_game, m_players, OpenServerHistoryFolder(m_programFolder, m_editors.serverName()),
                           m_settings.IgnoredReply, reached.recipients + ToCommaList(*lines),
                           m_services.clock().UtcMillisecondsNow(), &unsaved);
    // A failed send returns before close(), so the text is still there for another try.
    if (!ConfirmSent(m_services, this, result, TargetServer::Game, tr("message")))
        return;
    // Sent, but not to everyone, or the history misses it: the user must not find out only
    // when looking for it.
    for (const QString& line : unsaved)
        emit m_editors.historyWriteFailed(line);
    QStringList news;
    if (!reached.left.empty())
        news.append(LeftText(reached.left, false));
    // LeftText already says that the message was sent, so the sentence is added only when nobody
    // has left and the history failure would stand alone.
    if (!unsaved.isEmpty())
        news.append((reached.left.empty() ? tr("The message was sent.") + '\n' : QString()) + unsaved.join('\n'));
    if (!news.isEmpty())
        m_services.ShowMessageBox(this, tr("Warning"), news.join('\n'), BoxIcon::Warning);
    close();
}

// Shared by keyPressEvent and eventFilter; true means the key is used up. Escape closes without
// asking, even with text written. The modifier is tested as a flag, so Ctrl+Shift+Enter sends as
// well, while Enter alone goes on to the edit as a line break.
bool PrivateMessageWindow::handleWindowKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        onSendClicked();
        return true;
    }
    return false;
}

// Sees the keys before the control that has the focus. Returning true stops them there, so
// Ctrl+Enter leaves no line break in the edit. The browser is covered too, as createBrowser
// installs the same filter on it.
bool PrivateMessageWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleWindowKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void PrivateMessageWindow::keyPressEvent(QKeyEvent* event) {
    if (!handleWindowKey(event))
        QWidget::keyPressEvent(event);
}

// Escape, the Close button, the title bar and a finished send all end here, so this is the one
// place that hands the window back. It may be marked for deletion afterwards.
void PrivateMessageWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    m_editors.windowClosed(this);
}

void PrivateMessageWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    rememberPlacement();
}

void PrivateMessageWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rememberPlacement();
}

// A minimized window still counts as visible to Qt, so its state is checked as well; otherwise the
// size of a maximized window would be taken as the one to open the next window with.
void PrivateMessageWindow::rememberPlacement() {
    // A hidden window's own placing is no move: its events arrive before it is visible.
    if (isVisible() && (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) == 0)
        m_editors.windowPlaced(QRect(pos(), size()));
}
