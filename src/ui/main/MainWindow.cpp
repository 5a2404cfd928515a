#include "ui/main/MainWindow.h"

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/ConnectFailureText.h"
#include "core/FileTransfer.h"
#include "core/GameRequests.h"
#include "core/GatedConnection.h"
#include "core/LogLineRule.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/TextWrapping.h"
#include "ui/common/UiServices.h"
#include "ui/main/MainWindowArt.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/main/PlayerListLink.h"

#include <QApplication>
#include <QCloseEvent>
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
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace {

constexpr int kClientWidth = 530;
constexpr int kClientHeight = 351;
constexpr int kHeaderHeight = 160;
constexpr int kCommandLineHeight = 24;
constexpr int kToolButtonSize = 32;
constexpr int kPollMilliseconds = 100;
// Often enough that the countdown never shows a second too long.
constexpr int kReconnectTickMilliseconds = 250;

const QColor kGreen(0, 128, 0);
const QColor kLime(0, 255, 0);
const QColor kLogHead(0, 192, 0);
const QColor kReconnectBar(0, 80, 0);

const QString kQuestion = QStringLiteral("Question");

// A connect that fails makes the sends before it NotConnected; the poll reports that
// failure itself, so only a message refused for what it holds needs a word here.
bool RefusedForItsContent(SendResult result) {
    return result == SendResult::LineBreakInPayload || result == SendResult::TooLarge;
}

// The lines of a typed or pasted command line that hold more than bytes 0..32, trimmed.
QStringList ChatLines(const QString& text) {
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|[\r\n]"));
    QStringList lines;
    for (const QString& line : text.split(kLineBreak)) {
        if (QString trimmed = TrimControlChars(line); !trimmed.isEmpty())
            lines << std::move(trimmed);
    }
    return lines;
}

QFont WindowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    // The server's name shows here: as it is, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLime);
    label->setPalette(palette);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The game connection as the upload step sees it.
class ClientLink final : public GameLink {
public:
    explicit ClientLink(FramedConnection& client) : m_client(client) {}
    std::size_t unsentBytes() const override { return m_client.sendQueueSize(); }
    SendResult SendToGame(int id, std::string_view payload) override { return m_client.QueueMessage(id, payload); }
    // A raw message is refused only for its size.
    SendResult SendUpload(std::string_view header, std::string_view data) override {
        return m_client.SendRawMessage(TO_GAME_UPLOAD_FILE, header, data) ? SendResult::Queued : SendResult::TooLarge;
    }

private:
    FramedConnection& m_client;
};

} // namespace

MainWindow::MainWindow(ClientSettings& settings, UiServices& services, const QString& programFolder,
                       QWidget* parent)
    : QWidget(parent), m_settings(settings), m_services(services), m_programFolder(programFolder),
      m_players(settings, services.clock(), *this) {
    setWindowTitle(QStringLiteral("QServer2 Admora 2002/05/02"));
    setFont(WindowFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kGreen);
    setPalette(palette);
    setAutoFillBackground(true);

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
    m_commandLine->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(0,128,0); color: rgb(0,255,0); }"));
    m_commandLine->installEventFilter(this);

    m_logView = new QTextEdit(this);
    m_logView->setObjectName(QStringLiteral("logView"));
    m_logView->setReadOnly(true);
    // Nothing to undo in a read-only log; undo would only keep every line ever shown.
    m_logView->setUndoRedoEnabled(false);
    WrapAtWordsOnly(*m_logView);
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
    auto* saveLogShortcut = new QShortcut(QKeySequence::Save, this);
    saveLogShortcut->setObjectName(QStringLiteral("saveLogShortcut"));
    connect(saveLogShortcut, &QShortcut::activated, this, &MainWindow::onSaveLogTriggered);
    auto* journalShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this);
    connect(journalShortcut, &QShortcut::activated, this, &MainWindow::journalRequested);
    setTabOrder(m_commandLine, m_logView);

    createReconnectBar();

    // The header keeps its height; the log takes what the window grows by.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_headerPicture);
    layout->addWidget(m_reconnectBar);
    layout->addWidget(m_logView, 1);
    layout->addWidget(m_commandLine);

    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(kPollMilliseconds);
    // Queued, so that the poll runs outside the timer's own event: Qt never fires a timer
    // again from inside its handler, and a handler's modal box must not stop the polling.
    connect(m_pollTimer, &QTimer::timeout, this, &MainWindow::onPollTimeout, Qt::QueuedConnection);

    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    connect(m_trayMenu->addAction(QStringLiteral("Show Admora")), &QAction::triggered, this,
            &MainWindow::onShowAdmoraTriggered);
    connect(m_trayMenu->addAction(tr("&Journal")), &QAction::triggered, this, &MainWindow::journalRequested);
    connect(m_trayMenu->addAction(QStringLiteral("Log out")), &QAction::triggered, this,
            &MainWindow::onLogOutTriggered);
    m_trayIcon = new QSystemTrayIcon(m_trayIcons[0], this);
    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this, &MainWindow::notificationClicked);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            onTrayDoubleClicked();
    });

    resize(kClientWidth, kClientHeight);
}

MainWindow::~MainWindow() = default;

void MainWindow::setPlayerList(PlayerListLink* playerList) {
    m_playerList = playerList;
}

void MainWindow::setNpcRows(NpcRows* npcRows) {
    m_npcRows = npcRows;
}

// The painted header: its picture stretches with the window, and its labels and
// buttons sit where the picture leaves room for them, the right-hand ones at the
// right edge.
void MainWindow::createHeader() {
    m_headerPicture = new QLabel(this);
    m_headerPicture->setObjectName(QStringLiteral("headerPicture"));
    m_headerPicture->setScaledContents(true);
    m_headerPicture->setPixmap(QPixmap::fromImage(DrawHeaderPicture()));
    m_headerPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_headerPicture->setFixedHeight(kHeaderHeight);
    m_headerPicture->installEventFilter(this);

    m_serverLabel = MakeLabel(m_headerPicture, QStringLiteral("Server: "), 16, 98);
    m_serverLabel->setObjectName(QStringLiteral("serverLabel"));
    m_playerCountLabel = MakeLabel(m_headerPicture, QStringLiteral("Players:"), 16, 121);
    m_playerCountLabel->setObjectName(QStringLiteral("playerCountLabel"));
    m_npcServerLabel = MakeLabel(m_headerPicture, QString(), 160, 121);
    m_npcServerLabel->setObjectName(QStringLiteral("npcServerLabel"));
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
    m_reconnectNowButton = new QPushButton(QStringLiteral("Reconnect now"), m_reconnectBar);
    m_reconnectNowButton->setObjectName(QStringLiteral("reconnectNowButton"));
    m_cancelReconnectButton = new QPushButton(QStringLiteral("Cancel"), m_reconnectBar);
    m_cancelReconnectButton->setObjectName(QStringLiteral("cancelReconnectButton"));
    auto* layout = new QHBoxLayout(m_reconnectBar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_reconnectLabel, 1);
    layout->addWidget(m_reconnectNowButton);
    layout->addWidget(m_cancelReconnectButton);
    m_reconnectBar->hide();

    // The countdown reads the clock service, so that tests move the time by hand.
    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setInterval(kReconnectTickMilliseconds);
    connect(m_reconnectTimer, &QTimer::timeout, this, &MainWindow::onReconnectTick);
    connect(m_reconnectNowButton, &QPushButton::clicked, this, &MainWindow::reconnectNow);
    connect(m_cancelReconnectButton, &QPushButton::clicked, this, &MainWindow::onCancelReconnectClicked);
}

void MainWindow::createButtons() {
    enum class Action { Open, Game, Npc };
    struct Place {
        PaintedToolButton* MainWindow::*button;
        const char* name;
        int left;
        int top;
        const char* hint;
        ToolGlyph glyph;
        // The window to open, or the request a click sends to the game or NPC server.
        Action action;
        std::optional<ToolWindow> window;
        int request;
    };
    static constexpr Place kPlaces[] = {
        {&MainWindow::m_playerListButton, "playerListButton", 8, 16, "Player List", ToolGlyph::PlayerList,
         Action::Open, ToolWindow::PlayerList, 0},
        {&MainWindow::m_accountsListButton, "accountsListButton", 40, 16, "Accounts List", ToolGlyph::AccountsList,
         Action::Open, ToolWindow::AccountsList, 0},
        {&MainWindow::m_toallButton, "toallButton", 72, 16, "toall:'s", ToolGlyph::ToallChat, Action::Open,
         ToolWindow::Toall, 0},
        {&MainWindow::m_fileManagerButton, "fileManagerButton", 8, 48, "File Manager", ToolGlyph::FileManager,
         Action::Game, std::nullopt, TO_GAME_OPEN_FILE_BROWSER},
        {&MainWindow::m_optionsButton, "optionsButton", 424, 16, "Options", ToolGlyph::Options, Action::Open,
         ToolWindow::Options, 0},
        {&MainWindow::m_serverFlagsButton, "serverFlagsButton", 456, 16, "Server. Scripting Flags",
         ToolGlyph::ServerFlags, Action::Game, std::nullopt, TO_GAME_GET_SERVER_FLAGS},
        {&MainWindow::m_serverOptionsButton, "serverOptionsButton", 488, 48, "Server Options",
         ToolGlyph::ServerOptions, Action::Game, std::nullopt, TO_GAME_GET_SERVER_OPTIONS},
        {&MainWindow::m_folderConfigButton, "folderConfigButton", 488, 16, "Folder Configuration",
         ToolGlyph::FolderConfiguration, Action::Game, std::nullopt, TO_GAME_GET_FOLDER_CONFIG},
        {&MainWindow::m_npcListButton, "npcListButton", 392, 112, "NPC List", ToolGlyph::NpcList, Action::Open,
         ToolWindow::NpcList, 0},
        {&MainWindow::m_weaponsButton, "weaponsButton", 424, 112, "Weapons", ToolGlyph::Weapons, Action::Npc,
         std::nullopt, TO_NPC_GET_WEAPON_LIST},
        {&MainWindow::m_classesButton, "classesButton", 456, 112, "Classes", ToolGlyph::Classes, Action::Open,
         ToolWindow::Classes, 0},
        {&MainWindow::m_localNpcsButton, "localNpcsButton", 488, 80, "Local NPCs", ToolGlyph::LocalNpcs,
         Action::Open, ToolWindow::LocalNpcs, 0},
        {&MainWindow::m_npcLevelListButton, "npcLevelListButton", 488, 112, "NPC Level List",
         ToolGlyph::NpcLevelList, Action::Npc, std::nullopt, TO_NPC_GET_LEVEL_LIST},
    };
    for (const Place& place : kPlaces) {
        auto* button = new PaintedToolButton(m_headerPicture);
        button->setObjectName(QString::fromLatin1(place.name));
        button->setGeometry(place.left, place.top, kToolButtonSize, kToolButtonSize);
        button->setGlyph(DrawToolGlyph(place.glyph));
        button->setColor(kGreen);
        button->setToolTip(QString::fromUtf8(place.hint));
        const int request = place.request;
        const std::optional<ToolWindow> window = place.window;
        switch (place.action) {
        case Action::Open:
            connect(button, &PaintedToolButton::clicked, this, [this, window] { emit toolWindowRequested(*window); });
            break;
        case Action::Game:
            connect(button, &PaintedToolButton::clicked, this, [this, request] {
                ConfirmSent(m_services, this, SendToGame(request, {}), TargetServer::Game, QStringLiteral("request"));
            });
            break;
        case Action::Npc:
            connect(button, &PaintedToolButton::clicked, this, [this, request] {
                ConfirmSent(m_services, this, SendToNpc(request, {}), TargetServer::Npc, QStringLiteral("request"));
            });
            break;
        }
        this->*place.button = button;
    }
    showNpcButtons(false);
}

// The header's right-hand buttons and the NPC-server label keep their distance to
// its right edge.
void MainWindow::placeRightHandButtons() {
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

bool MainWindow::hasGameConnection() const {
    return m_gameConnection != nullptr;
}

bool MainWindow::hasNpcConnection() const {
    return m_npcConnection != nullptr;
}

void MainWindow::connectGameServer(const std::string& host, const std::string& port) {
    // Never two game sessions at once: the old one would run on unseen.
    if (m_gameConnection || reconnecting())
        closeSession();
    m_gameHost = host;
    m_gamePort = port;
    // A session of the user's own starts the delays afresh.
    m_reconnectSchedule = ReconnectSchedule();
    if (!startGameSession()) {
        m_services.ShowMessageBox(this, QStringLiteral("Warning"), QStringLiteral("Cannot connect to the server!"),
                                  BoxIcon::Warning);
        emit loginDialogRequested();
    }
}

bool MainWindow::startGameSession() {
    ClientSettings& settings = m_settings;
    auto connection = std::make_unique<GatedConnection>(this);
    try {
        connection->client().Connect(m_gameHost, m_gamePort, settings.ConnectTimeoutMs);
    } catch (const SocketError&) {
        return false;
    }
    m_gameConnection = std::move(connection);

    settings.TrayIconIndex = 0;
    m_trayIcon->setIcon(m_trayIcons[0]);
    m_trayIcon->setToolTip(QStringLiteral("Quarv: 0 player(s)"));
    m_trayIcon->show();

    showGameConnecting(m_gameConnection->client().PollConnect() == FramedConnection::ConnectState::Connecting);
    // A reconnect leaves the window where the user put it, in the tray too.
    if (!reconnecting()) {
        emit loginDialogDismissed();
        show();
        raise();
        activateWindow();
    }

    settings.DisconnectMessage.clear();
    m_serverSaidWhy = false;
    m_loggedIn = false;
    const SendResult login = SendToGame(
        TO_GAME_LOGIN, settings.GameVersion + EncodeStr1(settings.AccountName) + EncodeStr1(settings.Password));
    // A session that cannot log in would only wait for the server to hang up.
    if (RefusedForItsContent(login)) {
        ConfirmSent(m_services, this, login, TargetServer::Game, QStringLiteral("login"));
        closeSession();
        hide();
        emit loginDialogRequested();
        return true;
    }
    sendOwnAttributes();

    m_pollTimer->start();
    UpdatePlayerCount();
    return true;
}

void MainWindow::sendOwnAttributes() {
    const ClientSettings& settings = m_settings;
    std::string attributes;
    if (settings.NoMassMessages)
        attributes += "A!";
    attributes += ' ' + EncodeStr1(settings.Nickname);
    // The player list starts hidden, so with AttachAway the first status is the away one.
    if (m_playerList != nullptr && settings.AttachAway)
        m_playerList->setAway(true);
    attributes += 'U' + EncodeNum1(m_playerList != nullptr ? m_playerList->ownStatus() : 0);
    if (const SendResult result = SendToGame(TO_GAME_SET_OWN_ATTRIBUTES, attributes); RefusedForItsContent(result))
        ConfirmSent(m_services, this, result, TargetServer::Game, QStringLiteral("nickname"));
}

void MainWindow::connectNpcServer(const std::string& host, const std::string& port) {
    if (m_npcConnection)
        return;
    auto connection = std::make_unique<GatedConnection>(this);
    connection->client().npcServer = true;
    try {
        connection->client().Connect(host, port, m_settings.ConnectTimeoutMs);
    } catch (const SocketError&) {
        return;
    }
    m_npcConnection = std::move(connection);
    const ClientSettings& settings = m_settings;
    const SendResult login = SendToNpc(
        TO_NPC_LOGIN, settings.NpcVersion + EncodeStr1(settings.AccountName) + EncodeStr1(settings.Password));
    if (RefusedForItsContent(login)) {
        ConfirmSent(m_services, this, login, TargetServer::Npc, QStringLiteral("login"));
        closeNpcSession();
        return;
    }
    if (m_npcConnection->client().PollConnect() == FramedConnection::ConnectState::Connected)
        showNpcSession();
}

void MainWindow::showNpcSession() {
    m_npcServerLabel->setText(QStringLiteral("Connected to NPC-Server"));
    showNpcButtons(true);
}

void MainWindow::showNpcButtons(bool visible) {
    for (PaintedToolButton* button : {m_npcListButton, m_weaponsButton, m_classesButton, m_localNpcsButton, m_npcLevelListButton})
        button->setVisible(visible);
}

void MainWindow::showGameConnecting(bool connecting) {
    QString text = QStringLiteral("Server: ") + TextFromWire(m_settings.ServerName);
    if (connecting)
        text += QStringLiteral(" (connecting ...)");
    if (m_serverLabel->text() != text) {
        m_serverLabel->setText(text);
        m_serverLabel->adjustSize();
    }
}

SendResult MainWindow::SendToGame(int id, std::string_view payload) {
    if (!m_gameConnection)
        return SendResult::NotConnected;
    return m_gameConnection->client().QueueMessage(id, payload);
}

SendResult MainWindow::SendToNpc(int id, std::string_view payload) {
    if (!m_npcConnection)
        return SendResult::NotConnected;
    return m_npcConnection->client().QueueMessage(id, payload);
}

void MainWindow::onPollTimeout() {
    // The log and the player list take everything one poll brings in a single update:
    // nothing is painted before the poll ends, so an earlier sort would only be redone.
    m_inPoll = true;
    pollConnections();
    m_inPoll = false;
    flushLogLines();
    if (m_playerList != nullptr)
        m_playerList->sortIfMarked();
}

void MainWindow::pollConnections() {
    if (m_npcConnection) {
        GatedConnection* npc = m_npcConnection.get();
        // isHidden, not isVisible: the buttons of a window in the tray are not visible either.
        if (npc->client().PollConnect() == FramedConnection::ConnectState::Connected && m_npcListButton->isHidden())
            showNpcSession();
        npc->client().ReceivePending();
        // A handler's modal box may have ended the session meanwhile.
        if (m_npcConnection.get() == npc) {
            npc->client().SendPending();
            if (npc->client().connectFailed()) {
                logConnectFailure(npc->client());
                // An unreachable NPC server is no lost session: asking again would only repeat.
                closeNpcSession();
            } else if (npc->client().closed()) {
                closeNpcSession();
                RequestServerPlayerLocations();
            }
        }
    }

    if (!m_gameConnection)
        return;
    GatedConnection* game = m_gameConnection.get();
    showGameConnecting(game->client().PollConnect() == FramedConnection::ConnectState::Connecting);
    game->client().ReceivePending();
    if (m_gameConnection.get() != game)
        return;
    ClientLink link(game->client());
    emit fileTransferTurn(link);
    // An unreadable upload's box keeps the poll running; the session may have ended meanwhile.
    if (m_gameConnection.get() != game)
        return;
    game->client().SendPending();
    // The connect may time out inside either call.
    if (game->client().closed())
        gameConnectionEnded();
}

// A session that was logged in and lost without the server's word, or a reconnect that
// failed again, waits for its next attempt. A server that never came up, or that gave its
// reason, ends the session.
void MainWindow::gameConnectionEnded() {
    const bool neverCameUp = m_gameConnection->client().connectFailed();
    if (neverCameUp)
        logConnectFailure(m_gameConnection->client());
    const bool lostSession = m_reconnect == Reconnect::Attempting || (m_loggedIn && !neverCameUp);
    const bool serverSaidWhy = m_serverSaidWhy;
    endSession();
    if (lostSession) {
        if (const std::optional<std::int64_t> attemptAt =
                m_reconnectSchedule.ConnectionLost(serverSaidWhy, m_services.clock().UtcMillisecondsNow())) {
            waitToReconnect(*attemptAt);
            return;
        }
    }
    stopReconnecting();
    m_trayIcon->hide();
    if (!neverCameUp) {
        showDisconnection();
        return;
    }
    hide();
    m_services.ShowMessageBox(nullptr, QStringLiteral("Warning"), QStringLiteral("Cannot connect to the server!"),
                              BoxIcon::Warning);
    emit loginDialogRequested();
}

void MainWindow::showDisconnection() {
    hide();
    const std::string& reason = m_settings.DisconnectMessage;
    const QString text = reason.empty() ? QStringLiteral("You have been disconnected!") : TextFromWire(reason);
    // The main window is gone by now; the box must not end up behind the others.
    m_services.ShowMessageBoxOnTop(nullptr, QStringLiteral("Quarv Admora"), text, BoxIcon::Error);
    emit loginDialogRequested();
}

void MainWindow::sessionLoggedIn() {
    m_loggedIn = true;
    m_reconnectSchedule.Connected();
    stopReconnecting();
}

void MainWindow::waitToReconnect(std::int64_t attemptAt) {
    m_reconnect = Reconnect::Waiting;
    m_reconnectAt = attemptAt;
    m_reconnectNowButton->setEnabled(true);
    m_reconnectBar->show();
    m_reconnectTimer->start();
    onReconnectTick();
}

void MainWindow::onReconnectTick() {
    const std::int64_t left = m_reconnectAt - m_services.clock().UtcMillisecondsNow();
    if (left <= 0) {
        reconnectNow();
        return;
    }
    const std::int64_t seconds = (left + 999) / 1000;
    m_reconnectLabel->setText(QStringLiteral("Connection lost, reconnecting in %1 s").arg(seconds));
}

void MainWindow::reconnectNow() {
    m_reconnectTimer->stop();
    m_reconnect = Reconnect::Attempting;
    m_reconnectNowButton->setEnabled(false);
    m_reconnectLabel->setText(QStringLiteral("Connection lost, reconnecting ..."));
    // A name that cannot be looked up now may well be found again once the network is back.
    if (!startGameSession())
        waitToReconnect(*m_reconnectSchedule.ConnectionLost(false, m_services.clock().UtcMillisecondsNow()));
}

void MainWindow::onCancelReconnectClicked() {
    closeSession();
    showDisconnection();
}

void MainWindow::stopReconnecting() {
    m_reconnectTimer->stop();
    m_reconnect = Reconnect::None;
    m_reconnectBar->hide();
}

void MainWindow::retireConnection(std::unique_ptr<GatedConnection> connection) {
    if (!connection)
        return;
    connection->Retire();
    m_retiredConnections.push_back(std::move(connection));
    destroyRetiredConnections();
}

void MainWindow::destroyRetiredConnections() {
    std::erase_if(m_retiredConnections, [](const std::unique_ptr<GatedConnection>& connection) {
        return !connection->client().isReceiving();
    });
    if (!m_retiredConnections.empty())
        QTimer::singleShot(kPollMilliseconds, this, &MainWindow::destroyRetiredConnections);
}

void MainWindow::RequestServerPlayerLocations() {
    m_players.RequestServerPlayerLocations();
}

void MainWindow::closeNpcSession() {
    retireConnection(std::move(m_npcConnection));
    m_npcServerLabel->clear();
    showNpcButtons(false);
    // The rows go before the records they point at.
    emit npcSessionClosed();
    m_npcs.Clear();
}

void MainWindow::closeSession() {
    stopReconnecting();
    endSession();
    m_trayIcon->hide();
}

void MainWindow::endSession() {
    closeNpcSession();
    retireConnection(std::move(m_gameConnection));
    m_pollTimer->stop();
    emit sessionClosed();
    if (m_playerList != nullptr)
        m_playerList->clearRows();
    m_players.Clear();
    UpdatePlayerCount();
}

void MainWindow::UpdatePlayerCount() {
    const QString count = QString::number(m_players.Count());
    m_playerCountLabel->setText(QStringLiteral("Players: ") + count);
    m_playerCountLabel->adjustSize();
    m_trayIcon->setToolTip(QStringLiteral("Quarv: ") + count + QStringLiteral(" player(s)"));
    showTrayImage(m_settings.TrayIconIndex);
}

void MainWindow::showTrayImage(int index) {
    m_trayIcon->setIcon(m_trayIcons[index == 1 ? 1 : 0]);
}

void MainWindow::showNotification(const QString& title, const QString& text) {
    m_trayIcon->showMessage(title, text, m_trayIcons[0]);
}

void MainWindow::AddPlayer(Player& player) {
    if (m_playerList != nullptr)
        m_playerList->addRow(player);
}

void MainWindow::RefreshPlayer(Player& player, int aspect) {
    if (m_playerList != nullptr)
        m_playerList->refreshRow(player, aspect);
}

void MainWindow::RemovePlayer(Player& player) {
    if (m_playerList != nullptr)
        m_playerList->removeRow(player);
}

Player* MainWindow::FindPlayerById(int id) const {
    return m_players.FindPlayerById(id);
}

Player* MainWindow::FindPlayerByAccount(std::string_view account) {
    return m_players.FindPlayerByAccount(account);
}

ServerNpc* MainWindow::FindNpcById(int id) const {
    return m_npcs.FindNpcById(id);
}

int MainWindow::FindFreeNpcId() const {
    return m_npcs.FindFreeNpcId();
}

void MainWindow::HandleRawData(std::string_view rawMessage) {
    emit rawDataReceived(rawMessage);
}

void MainWindow::BlockHandled() {
    if (!m_inPoll && m_playerList != nullptr)
        m_playerList->sortIfMarked();
}

void MainWindow::DecompressionError() {
    m_services.ShowMessageBox(this, QStringLiteral("Error"), QStringLiteral("Decompression error!"),
                                      BoxIcon::Error);
}

void MainWindow::addLogLine(std::string_view text) {
    QString line = TextFromWire(text);
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pendingLogLines.push_back(std::move(line));
    if (!m_inPoll)
        flushLogLines();
}

void MainWindow::logConnectFailure(const FramedConnection& connection) {
    if (const QString text = ConnectFailureText(connection); !text.isEmpty())
        addLogText(text);
}

void MainWindow::addLogText(const QString& text) {
    m_pendingLogLines.push_back(text);
    if (!m_inPoll)
        flushLogLines();
}

void MainWindow::flushLogLines() {
    if (m_pendingLogLines.empty())
        return;
    // Lines that the cap would cut again at once are never laid out: keep only the newest
    // ones that still fill the log.
    auto first = m_pendingLogLines.end();
    for (qsizetype lines = 0; first != m_pendingLogLines.begin() && lines < kLogLineLimit;) {
        --first;
        lines += first->count(u'\n') + 1;
    }

    QTextDocument* document = m_logView->document();
    const QTextCursor viewCursor = m_logView->textCursor();
    const int selectionStart = viewCursor.selectionStart();
    const int selectionLength = viewCursor.selectionEnd() - selectionStart;
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    const QRect endRect = m_logView->cursorRect(end);
    const QWidget* viewport = m_logView->viewport();
    const bool endVisible = endRect.x() >= 0 && endRect.x() <= viewport->width() && endRect.y() >= 0 &&
                            endRect.y() < viewport->height() + 32;
    const int oldScroll = m_logView->verticalScrollBar()->value();

    QTextCharFormat plain;
    plain.setForeground(Qt::black);
    plain.setFontWeight(QFont::Normal);
    QTextCharFormat bold = plain;
    bold.setForeground(kLogHead);
    bold.setFontWeight(QFont::Bold);

    // The lines of one poll arrived together; they share its stamp.
    const QString stamp = m_settings.TimeStamps ? LineStamp(m_services.clock()) : QString();
    for (auto it = first; it != m_pendingLogLines.end(); ++it) {
        QString& line = *it;
        const bool breakFirst = !document->isEmpty();
        if (breakFirst)
            line.prepend(QStringLiteral("\r\n"));
        const qsizetype head = LogLineHeadLength(line);
        const qsizetype breakLength = breakFirst ? 2 : 0;
        if (breakFirst)
            end.insertBlock(QTextBlockFormat(), plain);
        if (!stamp.isEmpty())
            end.insertText(stamp, plain);
        if (head > breakLength) {
            end.insertText(line.mid(breakLength, head - breakLength), bold);
            end.insertText(line.mid(head), plain);
        } else {
            end.insertText(line.mid(breakLength), plain);
        }
    }
    m_pendingLogLines.clear();

    // Held exactly, however many lines one text brought: the excess goes in one cut. The
    // appends and the cut stay separate changes, so that the layout redoes only the new
    // lines at the end, not every line between the top and the end.
    int deleted = 0;
    if (const int excess = document->blockCount() - kLogLineLimit; excess > 0) {
        QTextCursor top(document);
        top.setPosition(document->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
        deleted = top.selectionEnd();
        top.removeSelectedText();
    }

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
        m_logView->verticalScrollBar()->setValue(oldScroll);
    }
}

void MainWindow::showLogMenu(const QPoint& position) {
    QMenu* menu = m_logView->createStandardContextMenu(position);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* save = menu->addAction(QStringLiteral("Save log..."));
    save->setObjectName(QStringLiteral("saveLogAction"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &MainWindow::onSaveLogTriggered);
    menu->popup(m_logView->viewport()->mapToGlobal(position));
}

void MainWindow::onSaveLogTriggered() {
    QString path = m_services.GetSaveFileName(this, QStringLiteral("Save log"),
                                              m_programFolder + QStringLiteral("log.txt"),
                                              QStringLiteral("Text file (*.txt);;All files (*)"), nullptr);
    if (path.isEmpty())
        return;
    saveLog(path);
}

bool MainWindow::saveLog(const QString& path) {
    QString text = m_logView->toPlainText();
    // A text editor of any desktop reads the file as it was shown.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    if (!text.isEmpty())
        text.append(u'\n');
    const QByteArray contents = text.toUtf8();
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit())
        return true;
    m_services.ShowMessageBox(this, QStringLiteral("Error"),
                              QStringLiteral("Cannot write the file \"") + path + QStringLiteral("\"."),
                              BoxIcon::Error);
    return false;
}

void MainWindow::sendCommandLine() {
    UiServices& services = m_services;
    const QString text = m_commandLine->text();
    const QStringList lines = ChatLines(text);
    // A paste of several lines goes out as that many chat lines, never as one payload
    // whose line breaks the server would read as other messages.
    if (lines.size() > 1 &&
        !services.AskOkCancel(this, kQuestion, QStringLiteral("Send %1 lines?").arg(lines.size())))
        return;
    std::vector<std::string> payloads;
    for (const QString& line : lines) {
        std::optional<std::string> bytes = SingleLineForSending(services, this, line);
        if (!bytes)
            return;
        payloads.push_back(std::move(*bytes));
    }
    m_history.Enter(text);
    for (const std::string& payload : payloads) {
        if (!ConfirmSent(services, this, SendToGame(TO_GAME_CHAT_LINE, payload), TargetServer::Game,
                         QStringLiteral("line")))
            return;
        // Without an NPC session the line is for the game server alone.
        if (hasNpcConnection() && !ConfirmSent(services, this, SendToNpc(TO_NPC_CHAT_LINE, payload),
                                               TargetServer::Npc, QStringLiteral("line")))
            return;
    }
    m_commandLine->clear();
}

void MainWindow::hideOrAskToLogOut() {
    if (m_services.SystemTrayAvailable()) {
        hide();
        return;
    }
    // Hidden without a tray icon, the window could never be shown again.
    if (m_services.AskOkCancel(this, kQuestion,
                                       QStringLiteral("There is no system tray to keep Admora in. Log out?")))
        onLogOutTriggered();
}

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
        if (shown) {
            m_commandLine->setText(*shown);
            m_commandLine->end(false);
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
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
    if (watched == m_headerPicture && event->type() == QEvent::Resize)
        placeRightHandButtons();
    if (event->type() != QEvent::KeyPress || (watched != m_commandLine && watched != m_logView))
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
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

void MainWindow::onTrayDoubleClicked() {
    if (m_playerList == nullptr || !m_playerList->openFirstPendingMessages())
        onShowAdmoraTriggered();
}

void MainWindow::onShowAdmoraTriggered() {
    show();
    raise();
    activateWindow();
}

void MainWindow::onLogOutTriggered() {
    m_trayIcon->hide();
    m_services.ExitApplication(0);
}
