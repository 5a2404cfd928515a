/*
 * Builds and runs the main window of one game session: a painted header with tool buttons, a
 * reconnect bar, a scrolling log and a command line. The constructor makes the widgets and
 * connects the session's signals, so login, countdown, log and session-end events arrive as calls
 * on this window. Typed lines go the other way, through the event filter and the history to the
 * game server and, while it is connected, the NPC server. Several windows can share one tray icon:
 * m_trayHost names the window whose icon is in use, and code that touches the icon for a session
 * checks or follows that pointer. Requests that reach beyond the window, such as opening a tool or
 * the login dialog, leave it as signals.
 */
#include "ui/main/MainWindow.h"

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/LogLineRule.h"
#include "core/DialogFolders.h"
#include "core/ProgramFolder.h"
#include "ui/common/LinesView.h"
#include "core/SessionTexts.h"
#include "core/WireText.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/ReadableColours.h"
#include "ui/common/TextWrapping.h"
#include "ui/common/UiServices.h"
#include "ui/main/MainWindowArt.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/main/ToolsMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>
#include <QVBoxLayout>
#include <optional>

namespace {

// The button positions in createButtons and the distances in placeRightHandButtons both assume
// this width, so a change here must be carried through both tables.
constexpr int kClientWidth = 530;
constexpr int kClientHeight = 351;
constexpr int kHeaderHeight = 160;
constexpr int kCommandLineHeight = 24;
constexpr int kToolButtonSize = 32;

const QColor kGreen(0, 128, 0);
const QColor kLime(0, 255, 0);
const QColor kLogHead(0, 192, 0);
const QColor kReconnectBar(0, 80, 0);
// Lime on the window's green, lightened until it reads at 4.5:1 there.
const QColor kLimeOnGreen = ReadableOn(kLime, kGreen);

// A free function has no tr() of its own, so the translation context is named by hand to match the
// class's other texts.
QString QuestionTitle() {
    return QCoreApplication::translate("MainWindow", "Question");
}

// The lines of a typed or pasted command line that hold more than bytes 0..32, trimmed.
QStringList ChatLines(const QString& text) {
    // The pair comes first in the pattern, so a Windows line end is one break and not two. The
    // object is static, so the pattern is compiled once.
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|[\r\n]"));
    QStringList lines;
    for (const QString& line : text.split(kLineBreak)) {
        // Blank pieces are dropped: "a", an empty line and " b " give the two lines "a" and "b".
        // Text with nothing but blanks gives an empty list.
        if (QString trimmed = TrimControlChars(line); !trimmed.isEmpty())
            lines << std::move(trimmed);
    }
    return lines;
}

QFont WindowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    // Where the named font is not installed, the hint makes Qt choose a sans-serif one in its
    // place.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

// The parent owns the label. No layout manages it, so adjustSize has to run again whenever its
// text changes, or the new text is cut at the old width; a label with a fixed width is the
// exception.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    // The server's name shows here: as it is, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLimeOnGreen);
    label->setPalette(palette);
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

// The order of the steps matters: createToolShortcuts needs the header's buttons, the log and the
// tools menu, and the layout needs the header, the reconnect bar, the log and the command line to
// exist.
MainWindow::MainWindow(GameSession& session, ClientSettings& settings, UiServices& services, QWidget* parent)
    : QWidget(parent), m_session(session), m_settings(settings), m_services(services) {
    setWindowTitle(tr("QServer2 Admora 2002/05/02"));
    setFont(WindowFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kGreen);
    setPalette(palette);
    // Without this, a QWidget placed inside another window would not paint the palette's green
    // behind its children.
    setAutoFillBackground(true);

    // Index 0 is the normal icon and index 1 the one for waiting messages; the tray methods below
    // choose between them by these indexes. The drawn icon stands in when the application has none
    // set.
    m_trayIcons[0] =
        QApplication::windowIcon().isNull() ? QIcon(DrawApplicationIcon()) : QApplication::windowIcon();
    m_trayIcons[1] = QIcon(DrawMessageTrayImage());
    setWindowIcon(m_trayIcons[0]);

    createHeader();

    // Made first, so that the command line has the focus when the window opens.
    m_commandLine = new QLineEdit(this);
    m_commandLine->setObjectName(QStringLiteral("commandLine"));
    m_commandLine->setFixedHeight(kCommandLineHeight);
    m_commandLine->setMaxLength(32767);
    m_commandLine->setAccessibleName(tr("Command line"));
    m_commandLine->setAccessibleDescription(
        tr("Enter sends the line to the servers; Up and Down bring back the lines sent before"));
    m_commandLine->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; }").arg(kGreen.name(), kLimeOnGreen.name()));
    // Key presses reach eventFilter before the control sees them, which is how Enter, Up, Down,
    // Escape and F8 get their meaning here.
    m_commandLine->installEventFilter(this);

    m_logView = new QTextEdit(this);
    m_logView->setObjectName(QStringLiteral("logView"));
    m_logView->setAccessibleName(tr("Log"));
    m_logView->setReadOnly(true);
    // Nothing to undo in a read-only log; undo would only keep every line ever shown.
    m_logView->setUndoRedoEnabled(false);
    WrapAtWordsOnly(*m_logView);
    // A bar that is always there keeps the text width constant, so the lines do not wrap anew when
    // the log first overflows.
    m_logView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_logView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The selection stays visible while the command line has the focus.
    QPalette logPalette = m_logView->palette();
    logPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                        logPalette.color(QPalette::Active, QPalette::Highlight));
    logPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                        logPalette.color(QPalette::Active, QPalette::HighlightedText));
    m_logView->setPalette(logPalette);
    m_logView->installEventFilter(this);
    m_logView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_logView, &QWidget::customContextMenuRequested, this, &MainWindow::showLogMenu);
    // As a child of the window, the shortcut works wherever the focus is inside it, not just in
    // the log.
    auto* saveLogShortcut = new QShortcut(QKeySequence::Save, this);
    saveLogShortcut->setObjectName(QStringLiteral("saveLogShortcut"));
    connect(saveLogShortcut, &QShortcut::activated, this, &MainWindow::onSaveLogTriggered);
    auto* journalShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this);
    connect(journalShortcut, &QShortcut::activated, this, &MainWindow::journalRequested);
    setTabOrder(m_commandLine, m_logView);

    // The tools by keyboard: their shortcuts, and the menu that lists them on F10.
    m_toolsMenu = new ToolsMenu(*this);
    m_toolsMenu->setObjectName(QStringLiteral("toolsMenu"));
    auto* toolsMenuShortcut = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // A keyboard call has no mouse position to open at, so the menu appears at the command line's
    // top left corner.
    connect(toolsMenuShortcut, &QShortcut::activated, this,
            [this] { m_toolsMenu->popup(m_commandLine->mapToGlobal(QPoint(0, 0))); });
    createToolShortcuts();
    // The tool buttons, made before it, take Tab focus too; the window opens on the command line.
    m_commandLine->setFocus();

    createReconnectBar();

    // The header keeps its height; the log takes what the window grows by.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_headerPicture);
    // A hidden widget takes no room in a layout, so the log gives up space only while the bar is
    // shown.
    layout->addWidget(m_reconnectBar);
    layout->addWidget(m_logView, 1);
    layout->addWidget(m_commandLine);

    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    connect(m_trayMenu->addAction(tr("Show Admora")), &QAction::triggered, this, &MainWindow::bringToFront);
    connect(m_trayMenu->addAction(tr("&Journal")), &QAction::triggered, this, &MainWindow::journalRequested);
    connect(m_trayMenu->addAction(tr("Log out")), &QAction::triggered, this, &MainWindow::onLogOutTriggered);
    // The icon is made but not shown here; onLoginStarted or showTrayState makes it visible.
    m_trayIcon = new QSystemTrayIcon(m_trayIcons[0], this);
    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    m_trayIcon->setContextMenu(m_trayMenu);
    // A notification of another session's, shown through this tray, is that session's to open.
    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this,
            [this] { emit m_lastNotifying->notificationClicked(); });
    // Other kinds of activation, such as a single click, do nothing here; the context menu is the
    // tray icon's own affair.
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            emit pendingMessagesRequested();
    });

    resize(kClientWidth, kClientHeight);

    connect(&m_session, &GameSession::loginStarted, this, &MainWindow::onLoginStarted);
    // Each state change rebuilds the caption, so the "connecting" suffix comes and goes with the
    // state. The reconnect bar stays up during an attempt and goes once the login has succeeded.
    connect(&m_session, &GameSession::stateChanged, this, [this](SessionState state) {
        showServerLabel();
        if (state == SessionState::LoggedIn)
            m_reconnectBar->hide();
    });
    connect(&m_session, &GameSession::ended, this, &MainWindow::onSessionEnded);
    connect(&m_session, &GameSession::reconnectCountdown, this, &MainWindow::onReconnectCountdown);
    connect(&m_session, &GameSession::logLinesAdded, this, &MainWindow::addLogLines);
    connect(&m_session, &GameSession::playerCountChanged, this, &MainWindow::onPlayerCountChanged);
    connect(&m_session, &GameSession::trayImageChanged, this, &MainWindow::showTrayImage);
    connect(&m_session, &GameSession::npcSessionOpened, this, [this] {
        m_npcServerLabel->setText(tr("Connected to NPC-Server"));
        showNpcButtons(true);
    });
    connect(&m_session, &GameSession::npcSessionClosed, this, [this] {
        m_npcServerLabel->clear();
        showNpcButtons(false);
    });
    connect(&m_session, &GameSession::decompressionFailed, this, [this] {
        m_services.ShowMessageBox(this, tr("Error"), tr("Decompression error!"), BoxIcon::Error);
    });
    // Covers sends refused inside the session, where no caller in this window has a result to
    // check.
    connect(&m_session, &GameSession::sendRefused, this,
            [this](SendResult result, TargetServer server, const QString& what) {
                ConfirmSent(m_services, this, result, server, what);
            });
}

MainWindow::~MainWindow() = default;

// The painted header: its picture stretches with the window, and its labels and
// buttons sit where the picture leaves room for them, the right-hand ones at the
// right edge.
void MainWindow::createHeader() {
    m_headerPicture = new QLabel(this);
    m_headerPicture->setObjectName(QStringLiteral("headerPicture"));
    m_headerPicture->setScaledContents(true);
    m_headerPicture->setPixmap(QPixmap::fromImage(DrawHeaderPicture()));
    // Ignoring the width hint keeps the picture's own size from setting a minimum window width;
    // the scaled contents then fill whatever width the layout gives.
    m_headerPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_headerPicture->setFixedHeight(kHeaderHeight);
    // The filter watches for the picture's Resize events, on which placeRightHandButtons moves the
    // right-hand widgets.
    m_headerPicture->installEventFilter(this);

    m_serverLabel = MakeLabel(m_headerPicture, tr("Server: "), 16, 98);
    m_serverLabel->setObjectName(QStringLiteral("serverLabel"));
    m_playerCountLabel = MakeLabel(m_headerPicture, tr("Players:"), 16, 121);
    m_playerCountLabel->setObjectName(QStringLiteral("playerCountLabel"));
    m_npcServerLabel = MakeLabel(m_headerPicture, QString(), 160, 121);
    m_npcServerLabel->setObjectName(QStringLiteral("npcServerLabel"));
    // Starting at 160 and 225 wide, the label ends at 385, just short of the NPC list button at
    // 392. With the text aligned right, it grows to the left, away from the buttons.
    m_npcServerLabel->setFixedWidth(225);
    m_npcServerLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);

    createButtons();
}

// Shown while a lost session waits to log in again, between the header and the log.
void MainWindow::createReconnectBar() {
    m_reconnectBar = new QWidget(this);
    m_reconnectBar->setObjectName(QStringLiteral("reconnectBar"));
    m_reconnectBar->setAutoFillBackground(true);
    QPalette palette = m_reconnectBar->palette();
    palette.setColor(QPalette::Window, kReconnectBar);
    palette.setColor(QPalette::WindowText, kLime);
    m_reconnectBar->setPalette(palette);
    m_reconnectLabel = new QLabel(m_reconnectBar);
    m_reconnectLabel->setObjectName(QStringLiteral("reconnectLabel"));
    m_reconnectLabel->setTextFormat(Qt::PlainText);
    m_reconnectNowButton = new QPushButton(tr("Reconnect now"), m_reconnectBar);
    m_reconnectNowButton->setObjectName(QStringLiteral("reconnectNowButton"));
    m_cancelReconnectButton = new QPushButton(tr("Cancel"), m_reconnectBar);
    m_cancelReconnectButton->setObjectName(QStringLiteral("cancelReconnectButton"));
    auto* layout = new QHBoxLayout(m_reconnectBar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_reconnectLabel, 1);
    layout->addWidget(m_reconnectNowButton);
    layout->addWidget(m_cancelReconnectButton);
    m_reconnectBar->hide();
    // The clicks go straight to the session and change nothing in the bar; it follows the
    // session's signals in reply.
    connect(m_reconnectNowButton, &QPushButton::clicked, &m_session, &GameSession::reconnectNow);
    connect(m_cancelReconnectButton, &QPushButton::clicked, &m_session, &GameSession::cancelReconnect);
}

// Works from a table: a row gives a button's field, place, hint, picture and what a click does,
// and one loop turns the rows into widgets. A new tool also needs a row in createToolShortcuts
// and, if it sits on the right, one in placeRightHandButtons.
void MainWindow::createButtons() {
    enum class Action { Open, Game, Npc };
    struct Place {
        // A pointer to the member, so that the loop can store the new button in the right field of
        // this window.
        PaintedToolButton* MainWindow::*button;
        const char* name;
        int left;
        int top;
        // The table holds the untranslated text, marked for the translation tools; the loop passes
        // it to tr() at run time.
        const char* hint;
        ToolGlyph glyph;
        // The window to open, or the request a click sends to the game or NPC server.
        Action action;
        // Must hold a value in each Open row, because the click handler dereferences it unchecked.
        // The Game and Npc rows leave it empty.
        std::optional<ToolWindow> window;
        // Zero in the Open rows, where it is never sent.
        int request;
    };
    static constexpr Place kPlaces[] = {
        {&MainWindow::m_playerListButton, "playerListButton", 8, 16, QT_TR_NOOP("Player List"),
         ToolGlyph::PlayerList, Action::Open, ToolWindow::PlayerList, 0},
        {&MainWindow::m_accountsListButton, "accountsListButton", 40, 16, QT_TR_NOOP("Accounts List"),
         ToolGlyph::AccountsList, Action::Open, ToolWindow::AccountsList, 0},
        {&MainWindow::m_toallButton, "toallButton", 72, 16, QT_TR_NOOP("toall:'s"), ToolGlyph::ToallChat,
         Action::Open, ToolWindow::Toall, 0},
        {&MainWindow::m_fileManagerButton, "fileManagerButton", 8, 48, QT_TR_NOOP("File Manager"),
         ToolGlyph::FileManager, Action::Game, std::nullopt, TO_GAME_OPEN_FILE_BROWSER},
        {&MainWindow::m_optionsButton, "optionsButton", 424, 16, QT_TR_NOOP("Options"), ToolGlyph::Options,
         Action::Open, ToolWindow::Options, 0},
        {&MainWindow::m_serverFlagsButton, "serverFlagsButton", 456, 16,
         QT_TR_NOOP("Server. Scripting Flags"), ToolGlyph::ServerFlags, Action::Game, std::nullopt,
         TO_GAME_GET_SERVER_FLAGS},
        {&MainWindow::m_serverOptionsButton, "serverOptionsButton", 488, 48, QT_TR_NOOP("Server Options"),
         ToolGlyph::ServerOptions, Action::Game, std::nullopt, TO_GAME_GET_SERVER_OPTIONS},
        {&MainWindow::m_folderConfigButton, "folderConfigButton", 488, 16, QT_TR_NOOP("Folder Configuration"),
         ToolGlyph::FolderConfiguration, Action::Game, std::nullopt, TO_GAME_GET_FOLDER_CONFIG},
        {&MainWindow::m_npcListButton, "npcListButton", 392, 112, QT_TR_NOOP("NPC List"), ToolGlyph::NpcList,
         Action::Open, ToolWindow::NpcList, 0},
        {&MainWindow::m_weaponsButton, "weaponsButton", 424, 112, QT_TR_NOOP("Weapons"), ToolGlyph::Weapons,
         Action::Npc, std::nullopt, TO_NPC_GET_WEAPON_LIST},
        {&MainWindow::m_classesButton, "classesButton", 456, 112, QT_TR_NOOP("Classes"), ToolGlyph::Classes,
         Action::Open, ToolWindow::Classes, 0},
        {&MainWindow::m_localNpcsButton, "localNpcsButton", 488, 80, QT_TR_NOOP("Local NPCs"),
         ToolGlyph::LocalNpcs, Action::Open, ToolWindow::LocalNpcs, 0},
        {&MainWindow::m_npcLevelListButton, "npcLevelListButton", 488, 112, QT_TR_NOOP("NPC Level List"),
         ToolGlyph::NpcLevelList, Action::Npc, std::nullopt, TO_NPC_GET_LEVEL_LIST},
    };
    for (const Place& place : kPlaces) {
        auto* button = new PaintedToolButton(m_headerPicture);
        button->setObjectName(QString::fromLatin1(place.name));
        button->setGeometry(place.left, place.top, kToolButtonSize, kToolButtonSize);
        button->setGlyph(DrawToolGlyph(place.glyph));
        button->setColor(kGreen);
        button->setToolTip(tr(place.hint));
        // Copied into locals so that each click handler captures its own plain values and not the
        // table row.
        const int request = place.request;
        const std::optional<ToolWindow> window = place.window;
        switch (place.action) {
        case Action::Open:
            connect(button, &PaintedToolButton::clicked, this, [this, window] { emit toolWindowRequested(*window); });
            break;
        case Action::Game:
            // The click sends a request with an empty payload and opens nothing itself;
            // ConfirmSent deals with the result of the send.
            connect(button, &PaintedToolButton::clicked, this, [this, request] {
                ConfirmSent(m_services, this, m_session.SendToGame(request, {}), TargetServer::Game,
                            tr("request"));
            });
            break;
        case Action::Npc:
            connect(button, &PaintedToolButton::clicked, this, [this, request] {
                ConfirmSent(m_services, this, m_session.SendToNpc(request, {}), TargetServer::Npc,
                            tr("request"));
            });
            break;
        }
        this->*place.button = button;
    }
    // The NPC tools start hidden and appear on npcSessionOpened. All five fields must be set by
    // now, so this follows the loop.
    showNpcButtons(false);
}

// Gives each tool a menu entry, a shortcut and a place in the Tab order in one pass. It reads the
// button fields and m_logView, so it must run after both have been made.
void MainWindow::createToolShortcuts() {
    // Ctrl and a digit for the game server's tools, Alt and a digit for the NPC server's,
    // each in the order of their buttons.
    const std::pair<PaintedToolButton*, QKeySequence> tools[] = {
        {m_playerListButton, QKeySequence(Qt::CTRL | Qt::Key_1)},
        {m_accountsListButton, QKeySequence(Qt::CTRL | Qt::Key_2)},
        {m_toallButton, QKeySequence(Qt::CTRL | Qt::Key_3)},
        {m_fileManagerButton, QKeySequence(Qt::CTRL | Qt::Key_4)},
        {m_optionsButton, QKeySequence(Qt::CTRL | Qt::Key_5)},
        {m_serverFlagsButton, QKeySequence(Qt::CTRL | Qt::Key_6)},
        {m_serverOptionsButton, QKeySequence(Qt::CTRL | Qt::Key_7)},
        {m_folderConfigButton, QKeySequence(Qt::CTRL | Qt::Key_8)},
        {m_npcListButton, QKeySequence(Qt::ALT | Qt::Key_1)},
        {m_weaponsButton, QKeySequence(Qt::ALT | Qt::Key_2)},
        {m_classesButton, QKeySequence(Qt::ALT | Qt::Key_3)},
        {m_localNpcsButton, QKeySequence(Qt::ALT | Qt::Key_4)},
        {m_npcLevelListButton, QKeySequence(Qt::ALT | Qt::Key_5)},
    };
    // Tab goes from the command line to the log and then through the tools in this order.
    QWidget* previous = m_logView;
    for (const auto& [button, keys] : tools) {
        // The separator goes in front of the first NPC tool, so the NPC list has to stay at the
        // head of its group in the table.
        if (button == m_npcListButton)
            m_toolsMenu->addSeparator();
        m_toolsMenu->addTool(*button, button->toolTip(), keys);
        // Each call links one pair, so the chain holds only if previous moves on with every
        // button.
        setTabOrder(previous, button);
        previous = button;
    }
}

// The header's right-hand buttons and the NPC-server label keep their distance to
// its right edge.
void MainWindow::placeRightHandButtons() {
    // The distances are the default width less the left edge given at creation: 530 - 424 = 106
    // for the options button. At a width of 700 the same button moves to 594, and its height in
    // the header is unchanged.
    const int width = m_headerPicture->width();
    const std::pair<QWidget*, int> fromTheRight[] = {
        {m_optionsButton, 106},    {m_serverFlagsButton, 74}, {m_serverOptionsButton, 42},
        {m_folderConfigButton, 42}, {m_npcListButton, 138},    {m_weaponsButton, 106},
        {m_classesButton, 74},     {m_localNpcsButton, 42},   {m_npcLevelListButton, 42},
        {m_npcServerLabel, 370},
    };
    for (const auto& [widget, distance] : fromTheRight)
        widget->move(width - distance, widget->y());
}

// Runs on every state change and at each login start, so it leaves the label alone when the text
// is the same as before.
void MainWindow::showServerLabel() {
    // The caption's words are the label's own, the name is the server's.
    QString text = tr("Server: ") + TextFromWire(m_session.profile().serverName);
    if (m_session.state() == SessionState::Connecting)
        text += tr(" (connecting ...)");
    if (m_serverLabel->text() != text) {
        m_serverLabel->setText(text);
        m_serverLabel->adjustSize();
    }
}

void MainWindow::showNpcButtons(bool visible) {
    for (PaintedToolButton* button :
         {m_npcListButton, m_weaponsButton, m_classesButton, m_localNpcsButton, m_npcLevelListButton})
        button->setVisible(visible);
}

// Serves first logins and reconnects alike, and they part halfway: both refresh the tray and the
// caption, but only a first login dismisses the login dialog and brings the window up.
void MainWindow::onLoginStarted() {
    // A window that uses another's tray must not touch its own icon, or a second icon would
    // appear.
    if (m_trayHost == this) {
        m_trayIcon->setIcon(m_trayIcons[0]);
        m_trayIcon->setToolTip(tr("Quarv: %1 player(s)").arg(0));
        m_trayIcon->show();
    }
    showServerLabel();
    if (m_session.reconnecting()) {
        // A reconnect leaves the window where the user put it, in the tray too.
        m_reconnectNowButton->setEnabled(false);
        m_reconnectLabel->setText(tr("Connection lost, reconnecting ..."));
        return;
    }
    emit loginDialogDismissed();
    bringToFront();
}

void MainWindow::onReconnectCountdown(std::int64_t millisecondsLeft, int attempt) {
    // Rounds up to whole seconds, so 2001 ms shows as 3, 2000 ms as 2 and 1 ms as 1. The label
    // reads 0 only when no time is left.
    const std::int64_t seconds = (millisecondsLeft + 999) / 1000;
    m_reconnectLabel->setText(
        tr("Connection lost, reconnecting in %1 s (attempt %2)").arg(seconds).arg(attempt));
    m_reconnectNowButton->setEnabled(true);
    m_reconnectBar->show();
}

// Each way of ending hides what must go, shows its box if it has one and then emits the signal
// that hands control on: endedAlone while other sessions are open, otherwise loginDialogRequested.
// A close by the user shows no box, and without other sessions it emits nothing.
void MainWindow::onSessionEnded(SessionEnd how) {
    m_reconnectBar->hide();
    // With other sessions open the program goes on: this one's window alone goes, after its box.
    const bool othersOpen = m_otherSessionsOpen && m_otherSessionsOpen();
    if (m_trayHost == this && !othersOpen)
        m_trayIcon->hide();
    switch (how) {
    case SessionEnd::UserClosed:
        if (othersOpen)
            emit endedAlone();
        return;
    case SessionEnd::NeverCameUp:
        // The window hides before the box opens, and the box therefore gets no parent. With other
        // sessions open the window stays until endedAlone.
        if (!othersOpen)
            window()->hide();
        m_services.ShowMessageBox(
            nullptr,
            SessionWindowTitle(tr("Warning"), m_session.profile().serverName, othersOpen),
            tr("Cannot connect to the server!"), BoxIcon::Warning);
        if (othersOpen)
            emit endedAlone();
        else
            emit loginDialogRequested();
        return;
    case SessionEnd::LoginNotSent:
        // The result of the send is already known, so ConfirmSent is called here just to report
        // it. The box has this window as its parent, which is why the window is hidden after it
        // and not before.
        ConfirmSent(m_services, this, m_session.refusedLogin(), TargetServer::Game, tr("login"));
        if (othersOpen) {
            emit endedAlone();
            return;
        }
        window()->hide();
        emit loginDialogRequested();
        return;
    case SessionEnd::ServerSaidWhy:
    case SessionEnd::Disconnected:
    case SessionEnd::ReconnectCancelled:
        showDisconnection();
        return;
    }
}

// Shows the server's own words when it gave any, and a general text otherwise. The box comes
// before the signal, so the user reads the reason before the login dialog is asked for.
void MainWindow::showDisconnection() {
    const bool othersOpen = m_otherSessionsOpen && m_otherSessionsOpen();
    if (!othersOpen)
        window()->hide();
    const std::string& reason = m_session.disconnectText();
    const QString text = reason.empty() ? tr("You have been disconnected!") : TextFromWire(reason);
    // The main window is gone by now; the box must not end up behind the others.
    m_services.ShowMessageBoxOnTop(
        nullptr,
        SessionWindowTitle(tr("Quarv Admora"), m_session.profile().serverName, othersOpen), text,
        BoxIcon::Error);
    if (othersOpen)
        emit endedAlone();
    else
        emit loginDialogRequested();
}

// The label is updated in every window, the tool tip and icon only in the one that is its own tray
// host.
void MainWindow::onPlayerCountChanged(int count) {
    const QString number = QString::number(count);
    m_playerCountLabel->setText(tr("Players: %1").arg(number));
    m_playerCountLabel->adjustSize();
    if (m_trayHost != this)
        return;
    m_trayIcon->setToolTip(tr("Quarv: %1 player(s)").arg(number));
    showTrayImage(m_session.trayImage());
}

void MainWindow::showTrayImage(int index) {
    // Every index but 1 falls back to the normal icon, so an unexpected value cannot read outside
    // the array.
    if (m_trayHost == this)
        m_trayIcon->setIcon(m_trayIcons[index == 1 ? 1 : 0]);
}

void MainWindow::showNotification(const QString& title, const QString& text) {
    // Recorded on the host before the message is shown, because the click arrives at the host's
    // tray icon and is passed on to the window named here.
    m_trayHost->m_lastNotifying = this;
    m_trayHost->m_trayIcon->showMessage(title, text, m_trayIcons[0]);
}

// From here on the tests for m_trayHost == this fail, unless the host is this window itself, and
// notifications and logging out go to the host's icon. The pointer is kept and not owned, so the
// host must live as long as it is in use. The own icon is hidden in either case and shows again
// through onLoginStarted or showTrayState.
void MainWindow::useTrayOf(MainWindow& host) {
    m_trayHost = &host;
    m_trayIcon->hide();
}

// Sets this window's icon directly, without the m_trayHost check, so a caller can show a state
// that is not this session's own.
void MainWindow::showTrayState(const QString& toolTip, int image, bool visible) {
    m_trayIcon->setToolTip(toolTip);
    m_trayIcon->setIcon(m_trayIcons[image == 1 ? 1 : 0]);
    m_trayIcon->setVisible(visible);
}

// A function and not a flag: it is asked again at each session end, when other sessions may have
// opened or closed since.
void MainWindow::setOtherSessionsOpen(std::function<bool()> otherSessionsOpen) {
    m_otherSessionsOpen = std::move(otherSessionsOpen);
}

// Picks the lines worth showing, notes what the user is looking at, appends, cuts the excess from
// the top and puts the view back. The view has to be read before the first insertion, since both
// appending and cutting change it.
void MainWindow::addLogLines(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    // Lines that the cap would cut again at once are never laid out: keep only the newest
    // ones that still fill the log.
    auto first = lines.end();
    // Walks back from the newest text and counts log lines, not list entries: a text with two line
    // breaks counts as three. The last text taken may overshoot the limit, which the cut further
    // down corrects.
    for (qsizetype count = 0; first != lines.begin() && count < kLogLineLimit;) {
        --first;
        count += first->count(u'\n') + 1;
    }

    QTextDocument* document = m_logView->document();
    const QTextCursor viewCursor = m_logView->textCursor();
    // Kept as plain numbers, which the edits do not shift. Appending at the end leaves them valid,
    // and the cut at the top is allowed for by subtracting deleted.
    const int selectionStart = viewCursor.selectionStart();
    const int selectionLength = viewCursor.selectionEnd() - selectionStart;
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    const QRect endRect = m_logView->cursorRect(end);
    const QWidget* viewport = m_logView->viewport();
    // The end counts as in view up to 32 pixels below the viewport, so a log scrolled almost to
    // the bottom still follows new lines. A log scrolled sideways past the end of the last line
    // does not.
    const bool endVisible = endRect.x() >= 0 && endRect.x() <= viewport->width() && endRect.y() >= 0 &&
                            endRect.y() < viewport->height() + 32;
    const int oldScroll = m_logView->verticalScrollBar()->value();

    // The palette's text, and the head in green as deep or as light as reads on the log.
    const QPalette& colours = m_logView->palette();
    QTextCharFormat plain;
    plain.setForeground(colours.color(QPalette::Text));
    plain.setFontWeight(QFont::Normal);
    QTextCharFormat bold = plain;
    bold.setForeground(ReadableOn(kLogHead, colours.color(QPalette::Base)));
    bold.setFontWeight(QFont::Bold);

    // The lines of one poll arrived together; they share its stamp.
    const QString stamp = m_settings.TimeStamps ? LineStamp(m_services.clock()) : QString();
    for (auto it = first; it != lines.end(); ++it) {
        QString line = *it;
        const bool breakFirst = !document->isEmpty();
        // The break is put in front for LogLineHeadLength alone; the document gets a new block
        // instead, and breakLength skips these two characters when the text is inserted.
        if (breakFirst)
            line.prepend(QStringLiteral("\r\n"));
        const qsizetype head = LogLineHeadLength(line);
        const qsizetype breakLength = breakFirst ? 2 : 0;
        if (breakFirst)
            end.insertBlock(QTextBlockFormat(), plain);
        // Comes after the new block and before the head, and stays out of line so that it cannot
        // shift the head's length.
        if (!stamp.isEmpty())
            end.insertText(stamp, plain);
        // The head's length includes the break. With a break of 2 and a head of 6, characters 2 to
        // 5 go in bold and the rest from 6 on plain; a head no longer than the break means the
        // whole line is plain.
        if (head > breakLength) {
            end.insertText(line.mid(breakLength, head - breakLength), bold);
            end.insertText(line.mid(head), plain);
        } else {
            end.insertText(line.mid(breakLength), plain);
        }
    }

    // Held exactly, however many lines one text brought: the excess goes in one cut. The
    // appends and the cut stay separate changes, so that the layout redoes only the new
    // lines at the end, not every line between the top and the end.
    int deleted = 0;
    // Blocks are numbered from 0, so with three too many the start of block 3 is the end of the
    // part to remove, and the first three go with their breaks.
    if (const int excess = document->blockCount() - kLogLineLimit; excess > 0) {
        QTextCursor top(document);
        top.setPosition(document->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
        // Read before the removal, after which the cursor's selection is empty. It is the number
        // of characters by which everything left has moved up.
        deleted = top.selectionEnd();
        top.removeSelectedText();
    }

    // A selection outranks following the end, so new lines do not pull the text away from someone
    // about to copy it. Selected at 500 with 300 characters cut, it is set again at 200; with 510
    // cut its start is gone, and the view is handled as if nothing were selected.
    if (selectionLength > 0 && selectionStart - deleted >= 0) {
        QTextCursor selection(document);
        selection.setPosition(selectionStart - deleted);
        selection.setPosition(selectionStart - deleted + selectionLength, QTextCursor::KeepAnchor);
        m_logView->setTextCursor(selection);
        m_logView->ensureCursorVisible();
    } else if (endVisible) {
        QTextCursor last(document);
        last.movePosition(QTextCursor::End);
        m_logView->setTextCursor(last);
        m_logView->ensureCursorVisible();
    } else {
        // The user has scrolled back to read, so the bar returns to its earlier value instead of
        // jumping to the new lines.
        m_logView->verticalScrollBar()->setValue(oldScroll);
    }
}

void MainWindow::showLogMenu(const QPoint& position) {
    QMenu* menu = m_logView->createStandardContextMenu(position);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* save = menu->addAction(tr("Save log..."));
    save->setObjectName(QStringLiteral("saveLogAction"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &MainWindow::onSaveLogTriggered);
    menu->addSeparator();
    // addMenu does not take ownership, so the tools menu outlives this one and can be added again
    // next time.
    menu->addMenu(m_toolsMenu);
    // The position is in the viewport's coordinates, not in those of the text edit around it.
    menu->popup(m_logView->viewport()->mapToGlobal(position));
}

void MainWindow::onSaveLogTriggered() {
    QString path = m_services.GetSaveFileName(
        this, tr("Save log"),
        DialogStartFolder(m_session.programFolder(), DialogPurpose::SaveLog) + QStringLiteral("/log.txt"),
        tr("Text file (*.txt);;All files (*)"), nullptr);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // Done before the write, so the folder is remembered even if saving then fails.
    RememberDialogFolder(m_session.programFolder(), DialogPurpose::SaveLog, path);
    saveLog(path);
}

bool MainWindow::saveLog(const QString& path) {
    // A text editor of any desktop reads the file as it was shown, no-break spaces included.
    QString text = RawLines(*m_logView->document());
    // The last line gets its line end too, while an empty log gives an empty file.
    if (!text.isEmpty())
        text.append(u'\n');
    const QByteArray contents = text.toUtf8();
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure on the
    // way leaves an existing file as it was.
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure; a short write counts as one, and
    // all of them end in the same box.
    if (OpenOwnerOnly(file) && file.write(contents) == contents.size() && file.commit())
        return true;
    m_services.ShowMessageBox(this, tr("Error"), tr("Cannot write the file \"%1\".").arg(path),
                              BoxIcon::Error);
    return false;
}

// Checks and converts everything first, then sends. Any refusal returns before the clear at the
// end, so the text stays in the command line for another try.
void MainWindow::sendCommandLine() {
    UiServices& services = m_services;
    const QString text = m_commandLine->text();
    const QStringList lines = ChatLines(text);
    // A paste of several lines goes out as that many chat lines, never as one payload
    // whose line breaks the server would read as other messages.
    if (lines.size() > 1 &&
        !services.AskOkCancel(this, QuestionTitle(), tr("Send %1 lines?").arg(lines.size())))
        return;
    // All lines are converted before the first is sent, so one that SingleLineForSending turns
    // down stops the whole paste and not just the rest of it.
    std::vector<std::string> payloads;
    for (const QString& line : lines) {
        std::optional<std::string> bytes = SingleLineForSending(services, this, line);
        if (!bytes)
            return;
        payloads.push_back(std::move(*bytes));
    }
    // The history takes the text as typed, several lines as one entry, and takes it before
    // sending, so it can be brought back even when a send fails.
    m_history.Enter(text);
    // Each line goes to the game server and then to the NPC server before the next one starts, so
    // both receive the lines in the same order. After a failure the remaining lines are not sent.
    for (const std::string& payload : payloads) {
        if (!ConfirmSent(services, this, m_session.SendToGame(TO_GAME_CHAT_LINE, payload), TargetServer::Game,
                         tr("line")))
            return;
        // Without an NPC session the line is for the game server alone.
        if (m_session.hasNpcConnection() &&
            !ConfirmSent(services, this, m_session.SendToNpc(TO_NPC_CHAT_LINE, payload), TargetServer::Npc,
                         tr("line")))
            return;
    }
    m_commandLine->clear();
}

// Shared by Escape and the close button. window() is used because this widget may sit inside a
// larger top-level window, and it is that one which has to disappear.
void MainWindow::hideOrAskToLogOut() {
    if (m_services.SystemTrayAvailable()) {
        window()->hide();
        return;
    }
    // Hidden without a tray icon, the window could never be shown again.
    if (m_services.AskOkCancel(this, QuestionTitle(),
                               tr("There is no system tray to keep Admora in. Log out?")))
        onLogOutTriggered();
}

// Reports back through the event: accepted means the key is used up, ignored means that
// eventFilter lets the control have it.
void MainWindow::onCommandLineKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sendCommandLine();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const std::optional<QString> shown = event->key() == Qt::Key_Up ? m_history.MoveOlder(m_commandLine->text())
                                                                        : m_history.MoveNewer(m_commandLine->text());
        // No value means the history has nothing to show, and the key goes on to the control.
        // Otherwise the text is replaced and the cursor set at its end without selecting anything.
        if (shown) {
            m_commandLine->setText(*shown);
            m_commandLine->end(false);
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    // Moving the cursor within the line is not reported to the history, unlike the keys in the
    // default case.
    case Qt::Key_Left:
    case Qt::Key_Right:
        event->ignore();
        return;
    default:
        m_history.OtherKey();
        event->ignore();
        return;
    }
}

// The keys that work in the whole window. The accepted flag is the answer that both callers,
// eventFilter and keyPressEvent, go by.
void MainWindow::handleWindowKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hideOrAskToLogOut();
        event->accept();
    } else if (event->key() == Qt::Key_F8) {
        emit serverListRequested();
        event->accept();
    } else {
        event->ignore();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The resize is acted on but not used up: it is no key press, so it goes on to the base class
    // below and the picture still receives it.
    if (watched == m_headerPicture && event->type() == QEvent::Resize)
        placeRightHandButtons();
    if (event->type() != QEvent::KeyPress || (watched != m_commandLine && watched != m_logView))
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The window's keys come before the command line's, so Escape and F8 never reach the history.
    handleWindowKey(key);
    if (key->isAccepted())
        return true;
    if (watched == m_commandLine) {
        onCommandLineKey(key);
        if (key->isAccepted())
            return true;
    }
    // Not ours: the control gets the key as if it were never looked at.
    key->accept();
    return false;
}

// Takes the keys that a focused child other than the log and command line has left unhandled, so
// Escape and F8 work there as well.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    handleWindowKey(event);
    if (!event->isAccepted())
        QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The session goes on in the tray.
    event->ignore();
    hideOrAskToLogOut();
}

void MainWindow::bringToFront() {
    // Emitted first, so that whoever holds this window can react before it is shown and raised.
    emit frontRequested();
    // This widget and its top-level window may be two different ones, and either can be hidden, so
    // both are shown before raising and activating.
    show();
    window()->show();
    window()->raise();
    window()->activateWindow();
}

void MainWindow::onLogOutTriggered() {
    // The icon in use may be the host's, so that one is hidden, and before the exit is asked for.
    m_trayHost->m_trayIcon->hide();
    m_services.ExitApplication(0);
}
