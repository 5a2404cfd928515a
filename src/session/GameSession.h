#pragma once

// One game server's session, without a window: the game and NPC connections, the
// poll, the dispatch of everything the servers send, the players and NPCs, the own
// status, and the reconnect of a session lost without the server's word. Windows and
// the command-line client only listen to its signals and send through it; several
// sessions may be open at once, each knowing nothing of the others.

#include "core/DownloadFolder.h"
#include "core/FileTransfer.h"
#include "core/SessionJournal.h"
#include "core/NpcRoster.h"
#include "core/PlayerEvents.h"
#include "core/PlayerRoster.h"
#include "core/SendFailureText.h"
#include "protocol/AccountAttributes.h"
#include "protocol/AccountRecord.h"
#include "protocol/ConnectionReceiver.h"
#include "protocol/EditorMode.h"
#include "protocol/GameMessages.h"
#include "session/ReconnectSchedule.h"
#include "session/SessionProfile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class ActionJournal;
class Clock;
class FramedConnection;
class GameLink;
class GatedConnection;
class NameResolver;
class QSocketNotifier;
class QTimer;
class SentActionRecorder;
struct ClientSettings;

// Where the rows of the session's players are shown. The per-player path stays a
// call, not a signal: a busy server sends thousands of player messages a second.
class PlayerRows {
public:
    virtual ~PlayerRows() = default;
    virtual void addRow(Player& player) = 0;
    // aspect: a PlayerAspect value.
    virtual void refreshRow(Player& player, int aspect) = 0;
    virtual void removeRow(Player& player) = 0;
    // Before the records the rows point at are freed.
    virtual void clearRows() = 0;
    // After a block outside a poll, and at the end of each poll: sorts again when shown and marked.
    virtual void sortIfMarked() = 0;
};

// What a file transfer asks of whoever shows the file browser. Without one, no folder
// list gives a time to compare with, and no copy on the server is overwritten unasked.
class FileTransferQuestions {
public:
    virtual ~FileTransferQuestions() = default;
    // The modification time the current folder's list gives the file, if it lists it.
    virtual std::optional<std::uint32_t> ListedTime(std::string_view name) const = 0;
    // The server's copy changed since it was downloaded: true to upload over it.
    virtual bool ConfirmOverwrite(std::string_view name) = 0;
};

// A question the journal asks the server, for the value a revert would overwrite: the one
// reply that answers it is the journal's alone. No editor opens for it, and one the staff
// member has open keeps what it shows and the before of its own next send.
enum class JournalReply { Account, Attributes, Rights, Comments, Ban, Text };
struct JournalQuestion {
    JournalReply reply = JournalReply::Text;
    // The account, or the class or weapon of a script; empty for a text of the whole server.
    std::string subject;
    EditorMode mode = EditorMode::ServerFlags;
    std::optional<std::int32_t> npcId;
    bool operator==(const JournalQuestion&) const = default;
};
struct JournalText {
    std::vector<std::string> lines;
    std::string weaponImage;
};
using JournalAnswer = std::variant<AccountRecord, AccountAttributes, FromGame::Rights, FromGame::Comments,
                                   FromGame::Ban, JournalText>;

enum class SessionState {
    // Never opened.
    Idle,
    // The socket's connect is under way.
    Connecting,
    // Connected; the login went out and the server has not answered yet.
    LoggingIn,
    LoggedIn,
    // Lost without the server's word; the next attempt comes at reconnectAt().
    WaitingToReconnect,
    Ended,
};

enum class SessionEnd {
    // The server gave its reason first (a kick, a ban, a wrong password): disconnectText().
    ServerSaidWhy,
    // Closed before the login went through, without a word.
    Disconnected,
    // The server could not be reached.
    NeverCameUp,
    // The login could not go out as it is: refusedLogin() says why.
    LoginNotSent,
    // The user gave up waiting for the next attempt.
    ReconnectCancelled,
    // Logged out, or went to another server.
    UserClosed,
};

class GameSession final : public QObject,
                          public ConnectionReceiver,
                          public PlayerEvents,
                          public NpcSender,
                          private FileTransferEvents {
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 100;

    // programFolder: where the user's files live, ending in "/".
    GameSession(int id, const ClientSettings& settings, const Clock& clock, const QString& programFolder,
                QObject* parent = nullptr);
    ~GameSession() override;

    int id() const { return m_id; }
    const SessionProfile& profile() const { return m_profile; }
    // Who is logged in where, as the journal stamps it on this session's rows.
    JournalProfile journalProfile() const;
    // The nickname the next login sends; the options dialog tells the server itself.
    void setNickname(const std::string& nickname) { m_profile.nickname = nickname; }
    const QString& programFolder() const { return m_programFolder; }
    const Clock& clock() const { return m_clock; }
    // Who looks up the servers' host names; the system's when none is set. Tests give one
    // that answers late or never.
    void setNameResolver(NameResolver* resolver) { m_resolver = resolver; }

    // Every staff action this session queues becomes a row of it; none, no rows.
    void setJournal(ActionJournal* journal);
    // The next staff action queued is a revert of an earlier one, with this summary and
    // the value the server holds now as its before.
    void markNextSendAsRevert(const QString& summary, std::optional<QString> before = std::nullopt);

    // Until they are given, the rows are not shown anywhere.
    void setPlayerRows(PlayerRows* rows) { m_playerRows = rows; }
    void setNpcRows(NpcRows* rows) { m_npcRows = rows; }
    void setFileTransferQuestions(FileTransferQuestions* questions) { m_fileQuestions = questions; }
    FileTransferQuestions* fileTransferQuestions() const { return m_fileQuestions; }

    // The file browser's folders, rights and current folder, and the downloads, uploads
    // and the watched file that go with them.
    FileBrowserState& fileBrowser() { return m_fileBrowser; }
    FileTransfer& fileTransfer() { return m_fileTransfer; }

    // Logs in to the profile's server; a session that is open is closed first.
    void open(const SessionProfile& profile, const std::string& password);
    void connectNpcServer(const std::string& host, const std::string& port);
    // The user's end of the session; also ends the waiting for a reconnect.
    void close();
    void closeNpcSession();
    // While waiting: the next attempt at once, or none at all.
    void reconnectNow();
    void cancelReconnect();

    SessionState state() const { return m_state; }
    bool hasGameConnection() const;
    bool hasNpcConnection() const;
    // The NPC connection is up and its buttons may show.
    bool npcSessionOpen() const { return m_npcOpen; }
    // A lost session waits for its next login, or is making it.
    bool reconnecting() const { return m_reconnecting; }
    // The clock's time of the next attempt, and its number counted from 1.
    std::int64_t reconnectAt() const { return m_reconnectAt; }
    int reconnectAttempt() const { return m_reconnectSchedule.attempt(); }
    // The server's last disconnect text; empty when it gave none.
    const std::string& disconnectText() const { return m_disconnectText; }
    SendResult refusedLogin() const { return m_refusedLogin; }

    // A reply comes in this time or is the editors' again.
    static constexpr std::int64_t kJournalAnswerMs = 15'000;
    // Queues the question's message; the first reply that matches it answers it.
    SendResult askForJournal(const JournalQuestion& question, TargetServer server, int id,
                             std::string_view payload);

    // Queue only; the result says whether the message will go out.
    SendResult SendToGame(int id, std::string_view payload) override;
    SendResult SendToNpc(int id, std::string_view payload) override;

    void HandleGameMessage(int id, std::string_view payload) override;
    void HandleNpcMessage(int id, std::string_view payload) override;
    void HandleRawData(std::string_view rawMessage) override;
    void BlockHandled() override;
    void DecompressionError() override;

    // Inside a poll the lines wait for its end and go out in one signal.
    void addLogLine(std::string_view text);
    // A line of the client's own, not the server's bytes.
    void addLogText(const QString& text);

    Player* FindPlayerById(int id) const;
    // Exact, case-sensitive.
    Player* FindPlayerByAccount(std::string_view account);
    ServerNpc* FindNpcById(int id) const;
    int FindFreeNpcId() const;
    void RequestServerPlayerLocations();

    void UpdatePlayerCount() override;
    void AddPlayer(Player& player) override;
    void RefreshPlayer(Player& player, int aspect) override;
    void RemovePlayer(Player& player) override;

    // The own status as it is sent: an index into the server's status names, 0 while there are none.
    int ownStatus() const;
    // The entry shown for it; -1 when there are no names.
    int statusIndex() const { return m_ownStatus; }
    void setOwnStatus(int index);
    // Going away selects the away entry; coming back the first, unless another was picked.
    void setAway(bool away);
    SendResult sendOwnStatus();
    const std::vector<std::string>& statusNames() const { return m_statusNames; }

    // 0: the plain tray picture, 1: private messages wait.
    int trayImage() const { return m_trayImage; }
    void setTrayImage(int image);

    const NpcRoster& npcs() const { return m_npcs; }
    NpcRoster& npcs() { return m_npcs; }
    const PlayerRoster& players() const { return m_players; }
    PlayerRoster& players() { return m_players; }

signals:
    void stateChanged(SessionState state);
    // A login goes out: the first of the session, or a reconnect's (reconnecting() says which).
    void loginStarted();
    // After the records and rows are gone; the session may be opened again.
    void ended(SessionEnd how);
    // A lost session is logged in again: its windows ask again for what they showed.
    void reconnected();
    // While waiting to reconnect, on entering the wait and a few times a second.
    void reconnectCountdown(std::int64_t millisecondsLeft, int attempt);
    // The game connection went, for good or until the next attempt: nothing of it is
    // still on its way.
    void connectionEnded();
    // The session is over: every window of it hides.
    void sessionClosed();
    void npcSessionOpened();
    // Before the NPC records go: the rows that point at them go first.
    void npcSessionClosed();
    // The lines of one poll, or one line outside a poll, as text to show.
    void logLinesAdded(const QStringList& lines);
    void playerCountChanged(int count);
    void decompressionFailed();
    // A message of the session's own could not go out as it is.
    void sendRefused(SendResult result, TargetServer server, const QString& what);
    void ownStatusChanged(int index);
    void trayImageChanged(int image);

    // The transfers' turn of each poll is over; link is the game connection as it stands.
    void fileTransferTurn(GameLink& link);
    // The transfers took these; for whoever waits on a download.
    void rawDataReceived(std::string_view rawMessage);
    void largeFileStarted(const std::string& fileName);
    void largeFileEnded(const std::string& fileName);
    void downloadFailed(const std::string& fileName);
    // A line for the file browser's status pane: the server's, or the transfers' own.
    void fileStatusText(const QString& text);
    // A downloaded file the user asked to edit or view, for the desktop to open.
    void fileOpenRequested(const QString& path);
    void uploadUnreadable(const QString& path);
    // A file that cannot go out as it is (its name, or the message it would make).
    void uploadRefused(const QString& text);
    void uploadNotSent(SendResult result);

    // The reply to a question of the journal's; no other signal carries it.
    void journalAnswered(const JournalQuestion& question, const JournalAnswer& answer);
    void accountAttributesReceived(const AccountAttributes& record);
    void accountReceived(const AccountRecord& record);
    void rightsReceived(const FromGame::Rights& message);
    void commentsReceived(const FromGame::Comments& message);
    void banReceived(const FromGame::Ban& message);
    void accountListReceived(const std::vector<std::string>& names);
    // The names are already the session's; the text is for the list's model.
    void statusNamesReceived(const std::string& text);
    // A private message, kept with the player's waiting messages.
    void privateMessageReceived(const Player& player, const std::string& text);
    // A toall line of a player, for a chat window that is open.
    void toallReceived(const std::string& sender, const std::string& text);
    // An admin message, for the chat window whether it is open or not.
    void chatLineReceived(const std::string& sender, const std::string& text);
    // npc: the NPC the text belongs to, or null.
    void textReceived(EditorMode mode, const std::vector<std::string>& lines, const ServerNpc* npc,
                      const std::string& weaponImage, const std::string& subjectName);
    // The rights and folders are the file browser state's already.
    void folderRightsReceived(const std::vector<std::string>& entries);
    void fileListReceived(const FromGame::FileList& message);
    void classNameReceived(const std::string& name);
    void weaponListReceived(const std::vector<std::string>& names);

private:
    class Dispatch;

    void setState(SessionState state);
    // What the journal's rows of file messages and the own status are named by.
    void nameFilesAndStatus(SentActionRecorder& recorder);
    void onPollTimeout();
    // Whether a receive stopped at its time limit with bytes perhaps still waiting.
    bool pollConnections();
    // Between polls, bytes arriving on the game connection start the next poll at once.
    void watchGameSocket();
    void flushLogLines();
    // A lookup that failed or took too long says so; a refused connect has its own box.
    void logConnectFailure(const FramedConnection& connection);

    void AddStatusText(const QString& text) override;
    void OpenWithDesktop(const QString& path) override;
    void UploadUnreadable(const QString& path) override;
    void UploadRefused(const QString& text) override;
    void UploadNotSent(SendResult result) override;
    std::optional<std::uint32_t> ListedTime(std::string_view name) const override;
    bool ConfirmOverwrite(std::string_view name) override;
    // Connects to the profile's server and queues the login; false when the host
    // cannot even be tried.
    bool startGameSession();
    void sendOwnAttributes();
    void gameConnectionEnded();
    // The records and connections go; a reconnect stays.
    void endSession();
    void finish(SessionEnd how);
    void sessionLoggedIn();
    void waitToReconnect(std::int64_t attemptAt);
    void onReconnectTick();
    void stopReconnecting();
    void retireConnection(std::unique_ptr<GatedConnection> connection);
    void destroyRetiredConnections();
    void setStatusNames(const std::string& text);
    // Whether a reply like this answers a question of the journal's; the question is answered then.
    bool takeJournalQuestion(const JournalQuestion& reply);

    const int m_id;
    const ClientSettings& m_settings;
    const Clock& m_clock;
    const QString m_programFolder;
    SessionProfile m_profile;
    std::unique_ptr<SentActionRecorder> m_recorder;
    bool m_recorderConnected = false;
    // In memory only, for the logins of this session.
    std::string m_password;
    PlayerRows* m_playerRows = nullptr;
    NpcRows* m_npcRows = nullptr;
    PlayerRoster m_players;
    NpcRoster m_npcs;
    NameResolver* m_resolver = nullptr;
    FileTransferQuestions* m_fileQuestions = nullptr;
    DownloadFolder m_downloadFolder;
    FileBrowserState m_fileBrowser;
    FileTransfer m_fileTransfer;
    std::unique_ptr<GatedConnection> m_gameConnection;
    std::unique_ptr<GatedConnection> m_npcConnection;
    // Closed while one of their handlers still runs; freed once it has returned.
    std::vector<std::unique_ptr<GatedConnection>> m_retiredConnections;
    QStringList m_pendingLogLines;
    // Inside a poll the log lines and the player list's sort wait for its end.
    bool m_inPoll = false;
    // The player count changed inside the poll under way.
    bool m_playerCountChanged = false;
    std::unique_ptr<QSocketNotifier> m_gameReadable;
    SessionState m_state = SessionState::Idle;
    bool m_npcOpen = false;
    // Something other than a farewell came from the game server since the login went out.
    bool m_loggedIn = false;
    // The server sent its disconnect text: the end is its decision, never retried.
    bool m_serverSaidWhy = false;
    std::string m_disconnectText;
    SendResult m_refusedLogin = SendResult::Queued;
    bool m_reconnecting = false;
    ReconnectSchedule m_reconnectSchedule;
    std::int64_t m_reconnectAt = 0;
    // The journal's questions with the clock's time each was asked.
    std::vector<std::pair<JournalQuestion, std::int64_t>> m_journalQuestions;
    std::vector<std::string> m_statusNames;
    int m_ownStatus = 0;
    int m_trayImage = 0;
    QTimer* m_pollTimer;
    QTimer* m_reconnectTimer;
};
