#include "ui/main/MainWindow.h"

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/GameRequests.h"
#include "core/GatedConnection.h"
#include "core/LogLineRule.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/accounts/AccountsQueryDialog.h"
#include "ui/accounts/BanEditor.h"
#include "ui/accounts/CommentsEditor.h"
#include "ui/accounts/PlayerAttributesEditor.h"
#include "ui/accounts/RightsEditor.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/TextWrapping.h"
#include "ui/common/UiServices.h"
#include "ui/files/FileBrowserWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/login/LoginDialog.h"
#include "ui/login/ServerListWindow.h"
#include "ui/main/MainWindowArt.h"
#include "ui/main/OptionsDialog.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/messages/AdminMessageDialog.h"
#include "ui/messages/ToallWindow.h"
#include "ui/messages/WarpDialog.h"
#include "ui/npcs/LocalNpcsDialog.h"
#include "ui/npcs/NpcListWindow.h"
#include "ui/players/PlayerListWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTextOption>

namespace {

constexpr int kClientWidth = 530;
constexpr int kClientHeight = 351;
constexpr int kHeaderHeight = 160;
constexpr int kPanelHeight = 24;
constexpr int kPollMilliseconds = 100;

const QColor kGreen(0, 128, 0);
const QColor kLime(0, 255, 0);
const QColor kLogHead(0, 192, 0);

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

// Null for a window this build does not have.
void ShowToolWindow(QWidget* window) {
    if (window == nullptr)
        return;
    window->show();
    window->raise();
    window->activateWindow();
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

MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), Players(context.settings, context.services.clock(), *this) {
    setWindowTitle(QStringLiteral("QServer2 Admora 2002/05/02"));
    setFont(WindowFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kGreen);
    setPalette(palette);
    setAutoFillBackground(true);

    TrayIcons[0] =
        QApplication::windowIcon().isNull() ? QIcon(DrawApplicationIcon()) : QApplication::windowIcon();
    TrayIcons[1] = QIcon(DrawMessageTrayImage());
    setWindowIcon(TrayIcons[0]);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, kClientWidth, kHeaderHeight);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(DrawHeaderPicture()));

    Label3 = MakeLabel(this, QStringLiteral("Server: "), 16, 98);
    Label2 = MakeLabel(this, QStringLiteral("Players:"), 16, 121);
    Label4 = MakeLabel(this, QString(), 160, 121);
    Label4->setFixedWidth(225);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignTop);

    CreateButtons();
    connect(Button1, &PaintedToolButton::clicked, this, [this] {
        if (m_context.playerStats == nullptr)
            return;
        m_context.playerStats->show();
        m_context.playerStats->raise();
        m_context.playerStats->activateWindow();
    });
    connect(Button2, &PaintedToolButton::clicked, this, [this] { ShowToolWindow(m_context.dbAccountsList); });
    connect(Button3, &PaintedToolButton::clicked, this, [this] { ShowToolWindow(m_context.chatWindow); });
    connect(Button5, &PaintedToolButton::clicked, this, [this] { ShowToolWindow(m_context.optionsFrame); });
    connect(NButton1, &PaintedToolButton::clicked, this, [this] { ShowToolWindow(m_context.npcList); });
    connect(NButton3, &PaintedToolButton::clicked, this, [this] { ShowToolWindow(m_context.classesList); });
    connect(NButton4, &PaintedToolButton::clicked, this, [this] { ShowToolWindow(m_context.localNpcs); });

    Panel2 = new QWidget(this);
    Panel2->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setGeometry(0, 0, 465, kPanelHeight);
    Edit1->setMaxLength(32767);
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(0,128,0); color: rgb(0,255,0); }"));
    Edit1->installEventFilter(this);

    LogView = new QTextEdit(this);
    LogView->setReadOnly(true);
    // Nothing to undo in a read-only log; undo would only keep every line ever shown.
    LogView->setUndoRedoEnabled(false);
    WrapAtWordsOnly(*LogView);
    LogView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LogView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LogView->setGeometry(0, kHeaderHeight, kClientWidth, Panel2->y() - kHeaderHeight);
    // The selection stays visible while the command line has the focus.
    QPalette logPalette = LogView->palette();
    logPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                        logPalette.color(QPalette::Active, QPalette::Highlight));
    logPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                        logPalette.color(QPalette::Active, QPalette::HighlightedText));
    LogView->setPalette(logPalette);
    LogView->installEventFilter(this);
    setTabOrder(Edit1, LogView);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kPollMilliseconds);
    // Queued, so that the poll runs outside the timer's own event: Qt never fires a timer
    // again from inside its handler, and a handler's modal box must not stop the polling.
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer, Qt::QueuedConnection);

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("Show Admora")), &QAction::triggered, this,
            &MainWindow::ShowAdmoraClick);
    connect(PopupMenu1->addAction(QStringLiteral("Log out")), &QAction::triggered, this,
            &MainWindow::LogOutClick);
    TrayIcon = new QSystemTrayIcon(TrayIcons[0], this);
    TrayIcon->setContextMenu(PopupMenu1);
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            TrayIconDoubleClick();
    });

    resize(kClientWidth, kClientHeight);
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateButtons() {
    enum class Peer { None, Game, Npc };
    struct Place {
        PaintedToolButton* MainWindow::*button;
        int left;
        int top;
        const char* hint;
        ToolGlyph glyph;
        // The request a click sends; the tool windows hook their buttons up themselves.
        Peer peer;
        int request;
    };
    static constexpr Place kPlaces[] = {
        {&MainWindow::Button1, 8, 16, "Player List", ToolGlyph::PlayerList, Peer::None, 0},
        {&MainWindow::Button2, 40, 16, "Accounts List", ToolGlyph::AccountsList, Peer::None, 0},
        {&MainWindow::Button3, 72, 16, "toall:'s", ToolGlyph::ToallChat, Peer::None, 0},
        {&MainWindow::Button4, 8, 48, "File Manager", ToolGlyph::FileManager, Peer::Game,
         TO_GAME_OPEN_FILE_BROWSER},
        {&MainWindow::Button5, 424, 16, "Options", ToolGlyph::Options, Peer::None, 0},
        {&MainWindow::Button6, 456, 16, "Server. Scripting Flags", ToolGlyph::ServerFlags, Peer::Game,
         TO_GAME_GET_SERVER_FLAGS},
        {&MainWindow::Button7, 488, 48, "Server Options", ToolGlyph::ServerOptions, Peer::Game,
         TO_GAME_GET_SERVER_OPTIONS},
        {&MainWindow::Button8, 488, 16, "Folder Configuration", ToolGlyph::FolderConfiguration, Peer::Game,
         TO_GAME_GET_FOLDER_CONFIG},
        {&MainWindow::NButton1, 392, 112, "NPC List", ToolGlyph::NpcList, Peer::None, 0},
        {&MainWindow::NButton2, 424, 112, "Weapons", ToolGlyph::Weapons, Peer::Npc, TO_NPC_GET_WEAPON_LIST},
        {&MainWindow::NButton3, 456, 112, "Classes", ToolGlyph::Classes, Peer::None, 0},
        {&MainWindow::NButton4, 488, 80, "Local NPCs", ToolGlyph::LocalNpcs, Peer::None, 0},
        {&MainWindow::NButton5, 488, 112, "NPC Level List", ToolGlyph::NpcLevelList, Peer::Npc,
         TO_NPC_GET_LEVEL_LIST},
    };
    for (const Place& place : kPlaces) {
        auto* button = new PaintedToolButton(this);
        button->setGeometry(place.left, place.top, 32, 32);
        button->SetGlyph(DrawToolGlyph(place.glyph));
        button->SetColor(kGreen);
        button->setToolTip(QString::fromUtf8(place.hint));
        const int request = place.request;
        if (place.peer == Peer::Game)
            connect(button, &PaintedToolButton::clicked, this, [this, request] {
                ConfirmSent(m_context.services, this, SendToGame(request, {}), TargetServer::Game,
                            QStringLiteral("request"));
            });
        else if (place.peer == Peer::Npc)
            connect(button, &PaintedToolButton::clicked, this, [this, request] {
                ConfirmSent(m_context.services, this, SendToNpc(request, {}), TargetServer::Npc,
                            QStringLiteral("request"));
            });
        this->*place.button = button;
    }
    ShowNpcButtons(false);
}

QString MainWindow::ProgramFolder() const {
    return m_context.programFolder;
}

bool MainWindow::hasGameConnection() const {
    return m_gameConnection != nullptr;
}

bool MainWindow::hasNpcConnection() const {
    return m_npcConnection != nullptr;
}

void MainWindow::connectGameServer(const std::string& host, const std::string& port) {
    ClientSettings& settings = m_context.settings;
    // Never two game sessions at once: the old one would run on unseen.
    if (m_gameConnection)
        closeSession();
    auto connection = std::make_unique<GatedConnection>(this);
    try {
        connection->client().Connect(host, port, settings.ConnectTimeoutMs);
    } catch (const SocketError&) {
        m_context.services.ShowMessageBox(this, QStringLiteral("Warning"),
                                          QStringLiteral("Cannot connect to the server!"), BoxIcon::Warning);
        ShowLoginDialog();
        return;
    }
    m_gameConnection = std::move(connection);

    settings.TrayIconIndex = 0;
    TrayIcon->setIcon(TrayIcons[0]);
    TrayIcon->setToolTip(QStringLiteral("Quarv: 0 player(s)"));
    TrayIcon->show();

    ShowGameConnecting(m_gameConnection->client().PollConnect() == FramedConnection::ConnectState::Connecting);
    if (m_context.startFrame != nullptr)
        m_context.startFrame->hide();
    show();
    raise();
    activateWindow();

    settings.DisconnectMessage.clear();
    const SendResult login = SendToGame(
        TO_GAME_LOGIN, settings.GameVersion + EncodeStr1(settings.AccountName) + EncodeStr1(settings.Password));
    // A session that cannot log in would only wait for the server to hang up.
    if (RefusedForItsContent(login)) {
        ConfirmSent(m_context.services, this, login, TargetServer::Game, QStringLiteral("login"));
        closeSession();
        hide();
        ShowLoginDialog();
        return;
    }
    SendOwnAttributes();

    Timer1->start();
    UpdatePlayerCount();
}

void MainWindow::SendOwnAttributes() {
    const ClientSettings& settings = m_context.settings;
    std::string attributes;
    if (settings.NoMassMessages)
        attributes += "A!";
    attributes += ' ' + EncodeStr1(settings.Nickname);
    // The player list starts hidden, so with AttachAway the first status is the away one.
    PlayerListWindow* playerStats = m_context.playerStats;
    if (playerStats != nullptr && settings.AttachAway)
        playerStats->SetAway(true);
    attributes += 'U' + EncodeNum1(playerStats != nullptr ? playerStats->OwnStatus() : 0);
    if (const SendResult result = SendToGame(TO_GAME_SET_OWN_ATTRIBUTES, attributes); RefusedForItsContent(result))
        ConfirmSent(m_context.services, this, result, TargetServer::Game, QStringLiteral("nickname"));
}

void MainWindow::connectNpcServer(const std::string& host, const std::string& port) {
    if (m_npcConnection)
        return;
    auto connection = std::make_unique<GatedConnection>(this);
    connection->client().npcServer = true;
    try {
        connection->client().Connect(host, port, m_context.settings.ConnectTimeoutMs);
    } catch (const SocketError&) {
        return;
    }
    m_npcConnection = std::move(connection);
    const ClientSettings& settings = m_context.settings;
    const SendResult login = SendToNpc(
        TO_NPC_LOGIN, settings.NpcVersion + EncodeStr1(settings.AccountName) + EncodeStr1(settings.Password));
    if (RefusedForItsContent(login)) {
        ConfirmSent(m_context.services, this, login, TargetServer::Npc, QStringLiteral("login"));
        closeNpcSession();
        return;
    }
    if (m_npcConnection->client().PollConnect() == FramedConnection::ConnectState::Connected)
        ShowNpcSession();
}

void MainWindow::ShowNpcSession() {
    Label4->setText(QStringLiteral("Connected to NPC-Server"));
    ShowNpcButtons(true);
}

void MainWindow::ShowNpcButtons(bool visible) {
    for (PaintedToolButton* button : {NButton1, NButton2, NButton3, NButton4, NButton5})
        button->setVisible(visible);
}

void MainWindow::ShowGameConnecting(bool connecting) {
    QString text = QStringLiteral("Server: ") + TextFromWire(m_context.settings.ServerName);
    if (connecting)
        text += QStringLiteral(" (connecting ...)");
    if (Label3->text() != text) {
        Label3->setText(text);
        Label3->adjustSize();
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

void MainWindow::Timer1Timer() {
    // The log takes everything one poll brings in a single update.
    m_batchingLog = true;
    PollConnections();
    m_batchingLog = false;
    FlushLogLines();
}

void MainWindow::PollConnections() {
    if (m_npcConnection) {
        GatedConnection* npc = m_npcConnection.get();
        // isHidden, not isVisible: the buttons of a window in the tray are not visible either.
        if (npc->client().PollConnect() == FramedConnection::ConnectState::Connected && NButton1->isHidden())
            ShowNpcSession();
        npc->client().ReceivePending();
        // A handler's modal box may have ended the session meanwhile.
        if (m_npcConnection.get() == npc) {
            npc->client().SendPending();
            if (npc->client().connectFailed()) {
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
    ShowGameConnecting(game->client().PollConnect() == FramedConnection::ConnectState::Connecting);
    game->client().ReceivePending();
    if (m_gameConnection.get() != game)
        return;
    if (FileBrowserWindow* browser = m_context.fileBrowser) {
        browser->WatchStep();
        ClientLink link(game->client());
        browser->UploadStep(&link);
        // An unreadable upload's box keeps the poll running; the session may have ended meanwhile.
        if (m_gameConnection.get() != game)
            return;
    }
    game->client().SendPending();
    // The connect may time out inside either call; that is no lost session.
    if (game->client().connectFailed())
        GameConnectFailed();
    else if (game->client().closed())
        GameConnectionClosed();
}

void MainWindow::GameConnectFailed() {
    closeSession();
    hide();
    m_context.services.ShowMessageBox(nullptr, QStringLiteral("Warning"),
                                      QStringLiteral("Cannot connect to the server!"), BoxIcon::Warning);
    ShowLoginDialog();
}

void MainWindow::GameConnectionClosed() {
    closeSession();
    hide();
    const std::string& reason = m_context.settings.DisconnectMessage;
    const QString text = reason.empty() ? QStringLiteral("You have been disconnected!") : TextFromWire(reason);
    // The main window is gone by now; the box must not end up behind the others.
    m_context.services.ShowMessageBoxOnTop(nullptr, QStringLiteral("Quarv Admora"), text, BoxIcon::Error);
    ShowLoginDialog();
}

void MainWindow::ShowLoginDialog() {
    if (m_context.startFrame == nullptr)
        return;
    m_context.startFrame->show();
    m_context.startFrame->raise();
    m_context.startFrame->activateWindow();
}

void MainWindow::RetireConnection(std::unique_ptr<GatedConnection> connection) {
    if (!connection)
        return;
    connection->Retire();
    m_retiredConnections.push_back(std::move(connection));
    DestroyRetiredConnections();
}

void MainWindow::DestroyRetiredConnections() {
    std::erase_if(m_retiredConnections, [](const std::unique_ptr<GatedConnection>& connection) {
        return !connection->client().isReceiving();
    });
    if (!m_retiredConnections.empty())
        QTimer::singleShot(kPollMilliseconds, this, &MainWindow::DestroyRetiredConnections);
}

void MainWindow::RequestServerPlayerLocations() {
    Players.RequestServerPlayerLocations();
}

void MainWindow::closeNpcSession() {
    RetireConnection(std::move(m_npcConnection));
    Label4->clear();
    ShowNpcButtons(false);
    // The rows go before the records they point at.
    if (m_context.classesList != nullptr)
        m_context.classesList->clearClasses();
    if (m_context.npcList != nullptr)
        m_context.npcList->clearNpcRows();
    Npcs.Clear();
}

void MainWindow::closeSession() {
    closeNpcSession();
    RetireConnection(std::move(m_gameConnection));
    Timer1->stop();
    if (m_context.fileBrowser != nullptr)
        m_context.fileBrowser->sessionClosed();
    if (m_context.serverList != nullptr)
        m_context.serverList->hide();
    if (m_context.flagList != nullptr)
        m_context.flagList->hide();
    for (QWidget* window : std::initializer_list<QWidget*>{m_context.editAccount, m_context.editAccountPlayer, m_context.dbAccountsList, m_context.getAccountsList,
                                                           m_context.editRights, m_context.editComments,
                                                           m_context.localBan, m_context.chatWindow,
                                                           m_context.optionsFrame, m_context.sendFrame,
                                                           m_context.warpFrame})
        if (window != nullptr)
            window->hide();
    TrayIcon->hide();
    if (m_context.npcList != nullptr)
        m_context.npcList->hide();
    if (m_context.playerStats != nullptr) {
        m_context.playerStats->hide();
        m_context.playerStats->clearPlayers();
    }
    Players.Clear();
    UpdatePlayerCount();
}

void MainWindow::UpdatePlayerCount() {
    const QString count = QString::number(Players.Count());
    Label2->setText(QStringLiteral("Players: ") + count);
    Label2->adjustSize();
    TrayIcon->setToolTip(QStringLiteral("Quarv: ") + count + QStringLiteral(" player(s)"));
    TrayIcon->setIcon(TrayIcons[m_context.settings.TrayIconIndex == 1 ? 1 : 0]);
}

void MainWindow::AddPlayer(Player& player) {
    if (m_context.playerStats != nullptr)
        m_context.playerStats->AddPlayer(player);
}

void MainWindow::RefreshPlayer(Player& player, int aspect) {
    if (m_context.playerStats != nullptr)
        m_context.playerStats->RefreshPlayer(player, aspect);
}

void MainWindow::RemovePlayer(Player& player) {
    if (m_context.playerStats != nullptr)
        m_context.playerStats->RemovePlayer(player);
}

Player* MainWindow::FindPlayerById(int id) const {
    return Players.FindPlayerById(id);
}

Player* MainWindow::FindPlayerByAccount(std::string_view account) {
    return Players.FindPlayerByAccount(account);
}

ServerNpc* MainWindow::FindNpcById(int id) const {
    return Npcs.FindNpcById(id);
}

int MainWindow::FindFreeNpcId() const {
    return Npcs.FindFreeNpcId();
}

void MainWindow::HandleRawData(std::string_view rawMessage) {
    if (m_context.fileBrowser != nullptr)
        m_context.fileBrowser->HandleRawData(rawMessage);
}

void MainWindow::BlockHandled() {
    PlayerListWindow* playerStats = m_context.playerStats;
    if (playerStats != nullptr && playerStats->isVisible() && playerStats->NeedsResort())
        playerStats->SortPlayers();
}

void MainWindow::DecompressionError() {
    m_context.services.ShowMessageBox(this, QStringLiteral("Error"), QStringLiteral("Decompression error!"),
                                      BoxIcon::Error);
}

void MainWindow::addLogLine(std::string_view text) {
    QString line = TextFromWire(text);
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pendingLogLines.push_back(std::move(line));
    if (!m_batchingLog)
        FlushLogLines();
}

void MainWindow::FlushLogLines() {
    if (m_pendingLogLines.empty())
        return;
    // Lines that the cap would cut again at once are never laid out: keep only the newest
    // ones that still fill the log.
    auto first = m_pendingLogLines.end();
    for (qsizetype lines = 0; first != m_pendingLogLines.begin() && lines < kLogLineLimit;) {
        --first;
        lines += first->count(u'\n') + 1;
    }

    QTextDocument* document = LogView->document();
    const QTextCursor viewCursor = LogView->textCursor();
    const int selectionStart = viewCursor.selectionStart();
    const int selectionLength = viewCursor.selectionEnd() - selectionStart;
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    const QRect endRect = LogView->cursorRect(end);
    const QWidget* viewport = LogView->viewport();
    const bool endVisible = endRect.x() >= 0 && endRect.x() <= viewport->width() && endRect.y() >= 0 &&
                            endRect.y() < viewport->height() + 32;
    const int oldScroll = LogView->verticalScrollBar()->value();

    QTextCharFormat plain;
    plain.setForeground(Qt::black);
    plain.setFontWeight(QFont::Normal);
    QTextCharFormat bold = plain;
    bold.setForeground(kLogHead);
    bold.setFontWeight(QFont::Bold);

    for (auto it = first; it != m_pendingLogLines.end(); ++it) {
        QString& line = *it;
        const bool breakFirst = !document->isEmpty();
        if (breakFirst)
            line.prepend(QStringLiteral("\r\n"));
        const qsizetype head = LogLineHeadLength(line);
        const qsizetype breakLength = breakFirst ? 2 : 0;
        if (breakFirst)
            end.insertBlock(QTextBlockFormat(), plain);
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
        LogView->setTextCursor(selection);
        LogView->ensureCursorVisible();
    } else if (endVisible) {
        QTextCursor last(document);
        last.movePosition(QTextCursor::End);
        LogView->setTextCursor(last);
        LogView->ensureCursorVisible();
    } else {
        LogView->verticalScrollBar()->setValue(oldScroll);
    }
}

void MainWindow::SendCommandLine() {
    UiServices& services = m_context.services;
    const QString text = Edit1->text();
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
    Edit1->clear();
}

void MainWindow::HideOrAskToLogOut() {
    if (m_context.services.SystemTrayAvailable()) {
        hide();
        return;
    }
    // Hidden without a tray icon, the window could never be shown again.
    if (m_context.services.AskOkCancel(this, kQuestion,
                                       QStringLiteral("There is no system tray to keep Admora in. Log out?")))
        LogOutClick();
}

void MainWindow::Edit1KeyDown(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SendCommandLine();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const std::optional<QString> shown = event->key() == Qt::Key_Up ? m_history.MoveOlder(Edit1->text())
                                                                        : m_history.MoveNewer(Edit1->text());
        if (shown) {
            Edit1->setText(*shown);
            Edit1->end(false);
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

void MainWindow::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        HideOrAskToLogOut();
        event->accept();
    } else if (event->key() == Qt::Key_F8) {
        if (m_context.serverList != nullptr)
            m_context.serverList->showAndFetchServerList();
        event->accept();
    } else {
        event->ignore();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != Edit1 && watched != LogView))
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    FormKeyDown(key);
    if (key->isAccepted())
        return true;
    if (watched == Edit1) {
        Edit1KeyDown(key);
        if (key->isAccepted())
            return true;
    }
    // Not ours: the control gets the key as if it were never looked at.
    key->accept();
    return false;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event);
    if (!event->isAccepted())
        QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The session goes on in the tray.
    event->ignore();
    HideOrAskToLogOut();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int cw = width();
    const int ch = height();
    Panel2->setGeometry(0, ch - Panel2->height(), cw, Panel2->height());
    Edit1->resize(cw, Edit1->height());
    Image1->resize(cw, Image1->height());
    LogView->setGeometry(0, LogView->y(), cw, std::max(0, Panel2->y() - LogView->y()));
    Button5->move(cw - 106, Button5->y());
    Button6->move(cw - 74, Button6->y());
    Button7->move(cw - 42, Button7->y());
    Button8->move(cw - 42, Button8->y());
    NButton1->move(cw - 138, NButton1->y());
    NButton2->move(cw - 106, NButton2->y());
    NButton3->move(cw - 74, NButton3->y());
    NButton4->move(cw - 42, NButton4->y());
    NButton5->move(cw - 42, NButton5->y());
    Label4->move(cw - 370, Label4->y());
}

void MainWindow::TrayIconDoubleClick() {
    if (m_context.playerStats == nullptr || !m_context.playerStats->openFirstPendingMessages())
        ShowAdmoraClick();
}

void MainWindow::ShowAdmoraClick() {
    show();
    raise();
    activateWindow();
}

void MainWindow::LogOutClick() {
    TrayIcon->hide();
    m_context.services.ExitApplication(0);
}
