#include "session/GameSession.h"

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/ConnectFailureText.h"
#include "core/FileTransfer.h"
#include "core/GatedConnection.h"
#include "core/SentActionRecorder.h"
#include "core/WireText.h"
#include "protocol/StatusNames.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"

#include <QDir>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Often enough that a countdown never shows a second too long.
constexpr int kReconnectTickMs = 250;

// A connect that fails makes the sends before it NotConnected; the poll reports that
// failure itself, so only a message refused for what it holds needs a word.
bool RefusedForItsContent(SendResult result) {
    return result == SendResult::LineBreakInPayload || result == SendResult::TooLarge;
}

// The game connection as the upload step sees it. queuedUpload hears of every upload
// that went into the queue: raw messages bypass SendToGame, and so its journal.
class ClientLink final : public GameLink {
public:
    ClientLink(FramedConnection& client, std::function<void(std::string_view, std::size_t)> queuedUpload)
        : m_client(client), m_queuedUpload(std::move(queuedUpload)) {}
    std::size_t unsentBytes() const override { return m_client.sendQueueSize(); }
    SendResult SendToGame(int id, std::string_view payload) override {
        return m_client.QueueMessage(id, payload);
    }
    // A raw message is refused only for its size.
    SendResult SendUpload(std::string_view header, std::string_view data) override {
        if (!m_client.SendRawMessage(TO_GAME_UPLOAD_FILE, header, data))
            return SendResult::TooLarge;
        m_queuedUpload(header, data.size());
        return SendResult::Queued;
    }

private:
    FramedConnection& m_client;
    std::function<void(std::string_view, std::size_t)> m_queuedUpload;
};

} // namespace

GameSession::GameSession(int id, const ClientSettings& settings, const Clock& clock,
                         const QString& programFolder, QObject* parent)
    : QObject(parent), m_id(id), m_settings(settings), m_clock(clock), m_programFolder(programFolder),
      m_players(settings, clock, *this), m_downloadFolder(QDir::tempPath()), m_fileTransfer(m_fileBrowser, *this, clock),
      m_statusNames(ParseStatusNames(kDefaultStatusNames)), m_pollTimer(new QTimer(this)),
      m_reconnectTimer(new QTimer(this)) {
    const QString downloads = m_downloadFolder.path().isEmpty() ? programFolder + QStringLiteral("downloads/")
                                                                : m_downloadFolder.path();
    m_fileBrowser.TempFolder = downloads + QStringLiteral("files/");
    m_fileBrowser.piecesFolder = downloads + QStringLiteral("partial/");
    QDir().mkpath(m_fileBrowser.TempFolder);

    m_pollTimer->setInterval(kPollIntervalMs);
    // Single-shot, and armed again as each poll begins: a timer started anew fires inside a
    // handler's modal box too, so the polling goes on, and an idle tick wakes the event loop
    // once, with nothing posted.
    m_pollTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &GameSession::onPollTimeout);
    // The countdown reads the clock, so that tests move the time by hand.
    m_reconnectTimer->setInterval(kReconnectTickMs);
    connect(m_reconnectTimer, &QTimer::timeout, this, &GameSession::onReconnectTick);
}

GameSession::~GameSession() {
    // The rows point at the records; whoever shows them may already be gone.
    m_playerRows = nullptr;
    m_npcRows = nullptr;
}

bool GameSession::hasGameConnection() const {
    return m_gameConnection != nullptr;
}

bool GameSession::hasNpcConnection() const {
    return m_npcConnection != nullptr;
}

void GameSession::setState(SessionState state) {
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void GameSession::open(const SessionProfile& profile, const std::string& password) {
    // Never two logins of one session at once: the old one would run on unseen.
    if (m_gameConnection || m_reconnecting)
        close();
    m_profile = profile;
    m_password = password;
    // Each server downloads into its own folder inside the run's, apart from any other
    // server's files of the same name.
    if (const QString server = m_downloadFolder.serverPath(profile.serverName); !server.isEmpty()) {
        m_fileBrowser.TempFolder = server + QStringLiteral("files/");
        m_fileBrowser.piecesFolder = server + QStringLiteral("partial/");
        QDir().mkpath(m_fileBrowser.TempFolder);
    }
    // A session of the user's own starts the delays afresh.
    m_reconnectSchedule = ReconnectSchedule();
    if (!startGameSession())
        finish(SessionEnd::NeverCameUp);
}

bool GameSession::startGameSession() {
    auto connection = std::make_unique<GatedConnection>(this);
    if (m_resolver != nullptr)
        connection->client().resolver = m_resolver;
    try {
        connection->client().Connect(m_profile.host, m_profile.port, m_settings.ConnectTimeoutMs);
    } catch (const SocketError&) {
        return false;
    }
    m_gameConnection = std::move(connection);
    setTrayImage(0);
    m_disconnectText.clear();
    m_serverSaidWhy = false;
    m_loggedIn = false;
    m_refusedLogin = SendResult::Queued;
    setState(m_gameConnection->client().PollConnect() == FramedConnection::ConnectState::Connecting
                 ? SessionState::Connecting
                 : SessionState::LoggingIn);
    emit loginStarted();

    const SendResult login = SendToGame(
        TO_GAME_LOGIN, m_settings.GameVersion + EncodeStr1(m_profile.account) + EncodeStr1(m_password));
    // A session that cannot log in would only wait for the server to hang up.
    if (RefusedForItsContent(login)) {
        m_refusedLogin = login;
        stopReconnecting();
        endSession();
        finish(SessionEnd::LoginNotSent);
        return true;
    }
    sendOwnAttributes();
    m_pollTimer->start();
    UpdatePlayerCount();
    return true;
}

void GameSession::sendOwnAttributes() {
    std::string attributes;
    if (m_settings.NoMassMessages)
        attributes += "A!";
    attributes += ' ' + EncodeStr1(m_profile.nickname);
    // The player list starts hidden, so with AttachAway the first status is the away one.
    if (m_settings.AttachAway)
        setAway(true);
    attributes += 'U' + EncodeNum1(ownStatus());
    if (const SendResult result = SendToGame(TO_GAME_SET_OWN_ATTRIBUTES, attributes);
        RefusedForItsContent(result))
        emit sendRefused(result, TargetServer::Game, tr("nickname"));
}

void GameSession::connectNpcServer(const std::string& host, const std::string& port) {
    if (m_npcConnection)
        return;
    auto connection = std::make_unique<GatedConnection>(this);
    connection->client().npcServer = true;
    if (m_resolver != nullptr)
        connection->client().resolver = m_resolver;
    try {
        connection->client().Connect(host, port, m_settings.ConnectTimeoutMs);
    } catch (const SocketError&) {
        return;
    }
    m_npcConnection = std::move(connection);
    const SendResult login = SendToNpc(TO_NPC_LOGIN, m_settings.NpcVersion + EncodeStr1(m_profile.account) +
                                                         EncodeStr1(m_password));
    if (RefusedForItsContent(login)) {
        emit sendRefused(login, TargetServer::Npc, tr("login"));
        closeNpcSession();
        return;
    }
    if (m_npcConnection->client().PollConnect() == FramedConnection::ConnectState::Connected) {
        m_npcOpen = true;
        emit npcSessionOpened();
    }
}

SendResult GameSession::SendToGame(int id, std::string_view payload) {
    if (!m_gameConnection)
        return SendResult::NotConnected;
    const SendResult result = m_gameConnection->client().QueueMessage(id, payload);
    if (result == SendResult::Queued && m_recorder)
        m_recorder->sent(false, id, payload);
    return result;
}

SendResult GameSession::SendToNpc(int id, std::string_view payload) {
    if (!m_npcConnection)
        return SendResult::NotConnected;
    const SendResult result = m_npcConnection->client().QueueMessage(id, payload);
    if (result == SendResult::Queued && m_recorder)
        m_recorder->sent(true, id, payload);
    return result;
}

SendResult GameSession::askForJournal(const JournalQuestion& question, TargetServer server, int id,
                                      std::string_view payload) {
    const SendResult result = server == TargetServer::Npc ? SendToNpc(id, payload) : SendToGame(id, payload);
    if (result == SendResult::Queued)
        m_journalQuestions.emplace_back(question, m_clock.UtcMillisecondsNow());
    return result;
}

bool GameSession::takeJournalQuestion(const JournalQuestion& reply) {
    const std::int64_t now = m_clock.UtcMillisecondsNow();
    // A question never answered must not take a reply the staff member asked for much later.
    std::erase_if(m_journalQuestions,
                  [now](const auto& asked) { return now - asked.second > kJournalAnswerMs; });
    const auto it = std::find_if(m_journalQuestions.begin(), m_journalQuestions.end(),
                                 [&reply](const auto& asked) { return asked.first == reply; });
    if (it == m_journalQuestions.end())
        return false;
    m_journalQuestions.erase(it);
    return true;
}

void GameSession::markNextSendAsRevert(const QString& summary, std::optional<QString> before) {
    if (m_recorder)
        m_recorder->markNextAsRevert(summary, std::move(before));
}

JournalProfile GameSession::journalProfile() const {
    return JournalProfile{TextFromWire(m_profile.account), TextFromWire(m_profile.nickname),
                          TextFromWire(m_profile.listServerHost + ':' + m_profile.listServerPort),
                          TextFromWire(m_profile.serverName)};
}

void GameSession::setJournal(ActionJournal* journal) {
    m_recorder.reset();
    if (journal == nullptr)
        return;
    m_recorder = std::make_unique<SentActionRecorder>(
        *journal,
        [this](int id) {
            const Player* player = m_players.FindPlayerById(id);
            return player ? TextFromWire(player->nickname) : QString();
        },
        [this](int number) {
            const ServerNpc* npc = m_npcs.FindNpcById(number);
            return npc ? TextFromWire(npc->NpcName) : QString();
        });
    nameFilesAndStatus(*m_recorder);
    if (m_recorderConnected)
        return;
    m_recorderConnected = true;
    // What the server hands out for editing is the before of the next send of it.
    connect(this, &GameSession::rightsReceived, this, [this](const FromGame::Rights& message) {
        if (m_recorder)
            m_recorder->loadedRights(message);
    });
    connect(this, &GameSession::commentsReceived, this, [this](const FromGame::Comments& message) {
        if (m_recorder)
            m_recorder->loadedComments(message);
    });
    connect(this, &GameSession::banReceived, this, [this](const FromGame::Ban& message) {
        if (m_recorder)
            m_recorder->loadedBan(message);
    });
    connect(this, &GameSession::accountReceived, this, [this](const AccountRecord& record) {
        if (m_recorder)
            m_recorder->loadedAccount(record);
    });
    connect(this, &GameSession::accountAttributesReceived, this, [this](const AccountAttributes& record) {
        if (m_recorder)
            m_recorder->loadedAttributes(record);
    });
}

void GameSession::nameFilesAndStatus(SentActionRecorder& recorder) {
    recorder.setFolderOfFiles([this] { return m_fileBrowser.CurrentFolder; });
    recorder.setStatusName([this](int index) {
        return index >= 0 && index < static_cast<int>(m_statusNames.size())
                   ? TextFromWire(m_statusNames[static_cast<std::size_t>(index)])
                   : QString();
    });
}

void GameSession::onPollTimeout() {
    m_pollTimer->start(kPollIntervalMs);
    // The log, the count and the player list take everything one poll brings in a single
    // update: nothing is painted before the poll ends, so an earlier one would only be redone.
    m_inPoll = true;
    const bool cutShort = pollConnections();
    m_inPoll = false;
    flushLogLines();
    if (std::exchange(m_playerCountChanged, false))
        emit playerCountChanged(static_cast<int>(m_players.Count()));
    if (m_playerRows != nullptr)
        m_playerRows->sortIfMarked();
    // Bytes still waiting are taken at once, after the events that came meanwhile, not a
    // timer period later; a session that ended in the poll stays stopped.
    if (cutShort && m_pollTimer->isActive())
        m_pollTimer->start(0);
    watchGameSocket();
}

// A download's bytes come faster than a timer asks for them: waiting out the poll period
// each time the socket runs dry would hold a fast link to a fraction of its speed.
void GameSession::watchGameSocket() {
    const bool connected =
        m_gameConnection && m_gameConnection->client().PollConnect() == FramedConnection::ConnectState::Connected;
    const int descriptor = connected ? m_gameConnection->client().descriptor() : -1;
    if (m_gameReadable && m_gameReadable->socket() == descriptor) {
        if (!m_gameReadable->isEnabled())
            m_gameReadable->setEnabled(true);
        return;
    }
    m_gameReadable.reset();
    if (descriptor < 0)
        return;
    m_gameReadable = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(m_gameReadable.get(), &QSocketNotifier::activated, this, [this] {
        // Inside a handler's modal box the poll cannot read, and the socket would call
        // again and again: it rests until that poll ends.
        if (m_inPoll)
            m_gameReadable->setEnabled(false);
        else
            onPollTimeout();
    });
}

bool GameSession::pollConnections() {
    bool cutShort = false;
    if (m_npcConnection) {
        GatedConnection* npc = m_npcConnection.get();
        if (!m_npcOpen && npc->client().PollConnect() == FramedConnection::ConnectState::Connected) {
            m_npcOpen = true;
            emit npcSessionOpened();
        }
        // A handler's modal box may have ended the session meanwhile.
        if (m_npcConnection.get() == npc) {
            npc->client().ReceivePending();
            cutShort = npc->client().receiveCutShort();
        }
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
        return cutShort;
    GatedConnection* game = m_gameConnection.get();
    const bool connecting = game->client().PollConnect() == FramedConnection::ConnectState::Connecting;
    if (m_state == SessionState::Connecting && !connecting)
        setState(SessionState::LoggingIn);
    game->client().ReceivePending();
    if (m_gameConnection.get() != game)
        return cutShort;
    cutShort = cutShort || game->client().receiveCutShort();
    ClientLink link(game->client(), [this](std::string_view header, std::size_t size) {
        if (m_recorder)
            m_recorder->sentUpload(header, size);
    });
    m_fileTransfer.WatchStep();
    m_fileTransfer.UploadStep(&link);
    emit fileTransferTurn(link);
    // An unreadable upload's box keeps the poll running; the session may have ended meanwhile.
    if (m_gameConnection.get() != game)
        return cutShort;
    game->client().SendPending();
    // The connect may time out inside either call.
    if (game->client().closed())
        gameConnectionEnded();
    return cutShort;
}

// A session that was logged in and lost without the server's word, or a reconnect that
// failed again, waits for its next attempt. A server that never came up, or that gave its
// reason, ends the session.
void GameSession::gameConnectionEnded() {
    const bool neverCameUp = m_gameConnection->client().connectFailed();
    if (neverCameUp)
        logConnectFailure(m_gameConnection->client());
    const bool lostSession = m_reconnecting || (m_loggedIn && !neverCameUp);
    const bool serverSaidWhy = m_serverSaidWhy;
    endSession();
    if (lostSession) {
        if (const std::optional<std::int64_t> attemptAt =
                m_reconnectSchedule.ConnectionLost(serverSaidWhy, m_clock.UtcMillisecondsNow())) {
            waitToReconnect(*attemptAt);
            return;
        }
    }
    stopReconnecting();
    if (serverSaidWhy)
        finish(SessionEnd::ServerSaidWhy);
    else if (neverCameUp)
        finish(SessionEnd::NeverCameUp);
    else
        finish(SessionEnd::Disconnected);
}

void GameSession::finish(SessionEnd how) {
    setState(SessionState::Ended);
    emit sessionClosed();
    emit ended(how);
}

void GameSession::sessionLoggedIn() {
    const bool again = m_reconnecting;
    m_loggedIn = true;
    m_reconnectSchedule.LoggedIn(m_clock.UtcMillisecondsNow());
    stopReconnecting();
    setState(SessionState::LoggedIn);
    if (again) {
        addLogText(tr("Connected again to %1").arg(TextFromWire(m_profile.serverName)));
        emit reconnected();
    }
}

void GameSession::waitToReconnect(std::int64_t attemptAt) {
    const std::int64_t delay = attemptAt - m_clock.UtcMillisecondsNow();
    addLogText(tr("Connection lost; reconnecting in %1 s").arg((delay + 999) / 1000));
    m_reconnecting = true;
    m_reconnectAt = attemptAt;
    setState(SessionState::WaitingToReconnect);
    m_reconnectTimer->start();
    onReconnectTick();
}

void GameSession::onReconnectTick() {
    const std::int64_t left = m_reconnectAt - m_clock.UtcMillisecondsNow();
    if (left <= 0) {
        reconnectNow();
        return;
    }
    emit reconnectCountdown(left, reconnectAttempt());
}

void GameSession::reconnectNow() {
    if (!m_reconnecting || m_gameConnection)
        return;
    m_reconnectTimer->stop();
    // A name that cannot be looked up now may well be found again once the network is back.
    if (!startGameSession())
        waitToReconnect(*m_reconnectSchedule.ConnectionLost(false, m_clock.UtcMillisecondsNow()));
}

void GameSession::cancelReconnect() {
    stopReconnecting();
    endSession();
    finish(SessionEnd::ReconnectCancelled);
}

void GameSession::close() {
    const bool wasOpen = m_gameConnection || m_reconnecting;
    stopReconnecting();
    endSession();
    if (wasOpen)
        finish(SessionEnd::UserClosed);
    else
        emit sessionClosed();
}

void GameSession::stopReconnecting() {
    m_reconnectTimer->stop();
    m_reconnecting = false;
}

void GameSession::retireConnection(std::unique_ptr<GatedConnection> connection) {
    if (!connection)
        return;
    connection->Retire();
    m_retiredConnections.push_back(std::move(connection));
    destroyRetiredConnections();
}

void GameSession::destroyRetiredConnections() {
    std::erase_if(m_retiredConnections, [](const std::unique_ptr<GatedConnection>& connection) {
        return !connection->client().isReceiving();
    });
    if (!m_retiredConnections.empty())
        QTimer::singleShot(kPollIntervalMs, this, &GameSession::destroyRetiredConnections);
}

void GameSession::RequestServerPlayerLocations() {
    m_players.RequestServerPlayerLocations();
}

void GameSession::closeNpcSession() {
    retireConnection(std::move(m_npcConnection));
    const bool wasOpen = m_npcOpen;
    m_npcOpen = false;
    // The rows go before the records they point at.
    if (wasOpen || !m_npcs.empty())
        emit npcSessionClosed();
    m_npcs.Clear();
}

void GameSession::endSession() {
    m_journalQuestions.clear();
    closeNpcSession();
    // Before its socket can close.
    m_gameReadable.reset();
    retireConnection(std::move(m_gameConnection));
    m_pollTimer->stop();
    // Nothing of the connection is still on its way, so nothing waits for it.
    m_fileTransfer.sessionClosed();
    emit connectionEnded();
    if (m_playerRows != nullptr)
        m_playerRows->clearRows();
    m_players.Clear();
    UpdatePlayerCount();
}

// A burst of arrivals changes the count thousands of times in one poll; its label is set
// once, at the poll's end.
void GameSession::UpdatePlayerCount() {
    if (m_inPoll) {
        m_playerCountChanged = true;
        return;
    }
    emit playerCountChanged(static_cast<int>(m_players.Count()));
}

void GameSession::AddPlayer(Player& player) {
    if (m_playerRows != nullptr)
        m_playerRows->addRow(player);
}

void GameSession::RefreshPlayer(Player& player, int aspect) {
    if (m_playerRows != nullptr)
        m_playerRows->refreshRow(player, aspect);
}

void GameSession::RemovePlayer(Player& player) {
    if (m_playerRows != nullptr)
        m_playerRows->removeRow(player);
}

Player* GameSession::FindPlayerById(int id) const {
    return m_players.FindPlayerById(id);
}

Player* GameSession::FindPlayerByAccount(std::string_view account) {
    return m_players.FindPlayerByAccount(account);
}

ServerNpc* GameSession::FindNpcById(int id) const {
    return m_npcs.FindNpcById(id);
}

int GameSession::FindFreeNpcId() const {
    return m_npcs.FindFreeNpcId();
}

void GameSession::HandleRawData(std::string_view rawMessage) {
    m_fileTransfer.HandleRawData(rawMessage);
    emit rawDataReceived(rawMessage);
}

void GameSession::AddStatusText(const QString& text) {
    emit fileStatusText(text);
}

void GameSession::OpenWithDesktop(const QString& path) {
    emit fileOpenRequested(path);
}

void GameSession::UploadUnreadable(const QString& path) {
    emit uploadUnreadable(path);
}

void GameSession::UploadRefused(const QString& text) {
    emit uploadRefused(text);
}

void GameSession::UploadNotSent(SendResult result) {
    emit uploadNotSent(result);
}

std::optional<std::uint32_t> GameSession::ListedTime(std::string_view name) const {
    return m_fileQuestions != nullptr ? m_fileQuestions->ListedTime(name) : std::nullopt;
}

bool GameSession::ConfirmOverwrite(std::string_view name) {
    return m_fileQuestions != nullptr && m_fileQuestions->ConfirmOverwrite(name);
}

void GameSession::BlockHandled() {
    if (!m_inPoll && m_playerRows != nullptr)
        m_playerRows->sortIfMarked();
}

void GameSession::DecompressionError() {
    emit decompressionFailed();
}

void GameSession::addLogLine(std::string_view text) {
    QString line = TextFromWire(text);
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pendingLogLines.push_back(std::move(line));
    if (!m_inPoll)
        flushLogLines();
}

void GameSession::addLogText(const QString& text) {
    m_pendingLogLines.push_back(text);
    if (!m_inPoll)
        flushLogLines();
}

void GameSession::logConnectFailure(const FramedConnection& connection) {
    if (const QString text = ConnectFailureText(connection); !text.isEmpty())
        addLogText(text);
}

void GameSession::flushLogLines() {
    if (m_pendingLogLines.isEmpty())
        return;
    QStringList lines;
    lines.swap(m_pendingLogLines);
    emit logLinesAdded(lines);
}

int GameSession::ownStatus() const {
    return std::max(0, m_ownStatus);
}

void GameSession::setOwnStatus(int index) {
    if (index == m_ownStatus)
        return;
    m_ownStatus = index;
    emit ownStatusChanged(index);
}

void GameSession::setAway(bool away) {
    setOwnStatus(StatusIndexAfterSetAway(m_statusNames, m_ownStatus, away));
}

SendResult GameSession::sendOwnStatus() {
    return SendToGame(TO_GAME_SET_OWN_ATTRIBUTES, 'U' + EncodeNum1(ownStatus()));
}

void GameSession::setStatusNames(const std::string& text) {
    try {
        std::vector<std::string> names = ParseStatusNames(text);
        const std::string shown = m_ownStatus >= 0 && m_ownStatus < static_cast<int>(m_statusNames.size())
                                      ? m_statusNames[static_cast<std::size_t>(m_ownStatus)]
                                      : std::string();
        const int selected = StatusIndexAfterReplace(names, shown);
        m_statusNames = std::move(names);
        // The names first: whoever hears of the index shows it among them.
        emit statusNamesReceived(text);
        m_ownStatus = selected;
        emit ownStatusChanged(selected);
    } catch (const std::exception&) {
        // The names stay what they were.
    }
}

void GameSession::setTrayImage(int image) {
    if (image == m_trayImage)
        return;
    m_trayImage = image;
    emit trayImageChanged(image);
}
