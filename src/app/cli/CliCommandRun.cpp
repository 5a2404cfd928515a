/*
 * Runs one parsed command against a game server, from login to exit status, driven by the
 * session's signals and three timers. After login each command waits only for what it needs: a
 * message to everyone goes out at once, a command aimed at a player waits until the player list is
 * quiet, the script commands wait for their NPC to be listed, and the file commands open the file
 * browser and wait for its lists. A send counts as done once its bytes have left or the server's
 * answer proves it. Every path ends in succeed or fail, and the flag set there turns later events
 * into nothing.
 */
#include "app/cli/CliCommandRun.h"

#include "app/cli/CliOutput.h"
#include "app/cli/CliTargets.h"
#include "app/cli/CliTr.h"
#include "core/Clock.h"
#include "core/GameRequests.h"
#include "core/PlayerListRules.h"
#include "core/SqliteJournalStore.h"
#include "core/WireText.h"
#include "protocol/Recipients.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// A command that waits for a whole list asks for this much quiet after the last arrival.
PasswordSource SourceOf(CliPasswordSource source) {
    switch (source) {
    case CliPasswordSource::File:
        return PasswordSource::File;
    case CliPasswordSource::Environment:
        return PasswordSource::Environment;
    case CliPasswordSource::Stored:
        break;
    }
    return PasswordSource::Stored;
}

// The length is passed along, so zero bytes in a script come through. The flush lets a program
// reading a pipe see each watch event when it happens and not when a buffer fills.
void WriteOut(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// Puts the folder into the form that is later compared with the one the server lists: "scripts"
// becomes "scripts/", while an ending slash or backslash stays. An empty folder stays empty.
std::string WithFolderEnd(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder.push_back('/');
    return folder;
}

// A script file's lines: split at each line feed, so that joining them gives the file again.
std::vector<std::string> ScriptLines(const QByteArray& content) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : content) {
        if (c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string holds an unspecified value, so it is cleared before the next
            // line is gathered.
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    // The rest after the last line feed is a line too, even when empty: "a\nb\n" gives a, b and an
    // empty line, and an empty file gives one empty line. Dropping it would lose the file's final
    // line feed.
    lines.push_back(std::move(line));
    return lines;
}

// Line feeds go between the lines and not after the last one, which makes this the inverse of
// ScriptLines. No lines and one empty line both give empty bytes, so scripts are compared in this
// form.
QByteArray ScriptBytes(const std::vector<std::string>& lines) {
    QByteArray bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            bytes.append('\n');
        bytes.append(lines[i].data(), static_cast<qsizetype>(lines[i].size()));
    }
    return bytes;
}

// Written whole or not at all: a file half written is worse than none.
bool WriteWhole(const QString& path, const QByteArray& content, QString& error) {
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit. If an earlier step fails, commit is not
    // reached and a file already at the path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        error = Cli::tr("Cannot write the file \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool NeedsNpcServer(CliCommand command) {
    return command == CliCommand::GetScript || command == CliCommand::PutScript;
}

bool NeedsFileBrowser(CliCommand command) {
    return command == CliCommand::GetFile || command == CliCommand::PutFile;
}

} // namespace

// The file parts are taken from the session and the journal is built on the store, so the members
// must be declared in an order that makes the session and the store first.
CliCommandRun::CliCommandRun(const CliRequest& request, const CliLogin& login, const FoundServer& server,
                             const QString& programFolder, const Clock& clock, QObject* parent)
    : QObject(parent), m_request(request), m_login(login), m_server(server), m_programFolder(programFolder),
      m_session(std::make_unique<GameSession>(1, login.settings, clock, programFolder)),
      m_journalStore([&programFolder] {
          SqliteJournalOptions options;
          options.path = JournalPath(programFolder);
          // Journal messages go to standard error, so that standard output holds nothing but the
          // command's result.
          options.log = [](const QString& line) { std::fprintf(stderr, "admora-cli: %s\n", line.toLocal8Bit().constData()); };
          return std::make_unique<SqliteJournalStore>(std::move(options));
      }()),
      m_journal(m_journalStore.get(), clock),
      m_quietTimer(new QTimer(this)), m_npcQuietTimer(new QTimer(this)), m_answerTimer(new QTimer(this)),
      m_files(m_session->fileBrowser()), m_transfer(m_session->fileTransfer()) {
    m_session->setPlayerRows(this);
    m_session->setNpcRows(this);
    m_session->setFileTransferQuestions(this);
    // The session records what it sends as the client's session does, uploads too; only
    // a script, whose before the session does not know, is recorded here.
    m_session->setJournal(&m_journal);
    // Each arrival starts this timer afresh, so it fires once the list has been quiet for the
    // whole interval, not a fixed time after login.
    m_quietTimer->setSingleShot(true);
    m_quietTimer->setInterval(m_request.quietMilliseconds);
    connect(m_quietTimer, &QTimer::timeout, this, &CliCommandRun::onRosterSettled);
    m_npcQuietTimer->setSingleShot(true);
    // The NPC list gets at least a second, whatever --wait says: 0 gives 1000 milliseconds here, 5
    // seconds give 5000.
    m_npcQuietTimer->setInterval(std::max(m_request.quietMilliseconds, 1000));
    connect(m_npcQuietTimer, &QTimer::timeout, this, &CliCommandRun::onNpcsSettled);
    m_answerTimer->setSingleShot(true);
    // One timer covers both the login and the later answers; the login flag decides which failure
    // and which exit status its firing means.
    connect(m_answerTimer, &QTimer::timeout, this, [this] {
        fail(m_loggedIn ? ExitStatus::Refused : ExitStatus::NoLogin,
             m_loggedIn ? Cli::tr("The server did not answer.")
                        : Cli::tr("The game server did not answer the login."));
    });

    GameSession* session = m_session.get();
    connect(session, &GameSession::stateChanged, this, &CliCommandRun::onStateChanged);
    connect(session, &GameSession::ended, this, &CliCommandRun::onEnded);
    connect(session, &GameSession::fileTransferTurn, this, &CliCommandRun::onFileTransferTurn);
    connect(session, &GameSession::folderRightsReceived, this, &CliCommandRun::onFolderRights);
    connect(session, &GameSession::fileListReceived, this, &CliCommandRun::onFileList);
    // Only remembered, because a status text does not say whether the command failed. A later
    // failure uses the last one as its reason.
    connect(session, &GameSession::fileStatusText, this, [this](const QString& text) { m_lastStatus = text; });
    connect(session, &GameSession::uploadUnreadable, this, [this](const QString& path) {
        fail(ExitStatus::Refused, Cli::tr("Cannot read the file \"%1\".").arg(path));
    });
    connect(session, &GameSession::uploadRefused, this,
            [this](const QString& text) { fail(ExitStatus::Refused, text); });
    connect(session, &GameSession::uploadNotSent, this, [this](SendResult result) {
        fail(ExitStatus::Refused, SendFailureText(result, TargetServer::Game, Cli::tr("file")));
    });
    connect(session, &GameSession::rawDataReceived, this, &CliCommandRun::onDownloadEvent);
    connect(session, &GameSession::largeFileStarted, this, &CliCommandRun::armAnswerTimeout);
    connect(session, &GameSession::largeFileEnded, this, &CliCommandRun::onDownloadEvent);
    // The client leaves an empty file for a drag-out that waits; here the failure is the answer.
    connect(session, &GameSession::downloadFailed, this, [this](const std::string& name) {
        // The name is compared without regard to ASCII case, and only once our own download was
        // asked for, so a failure of another file does not end the command.
        if (m_request.command == CliCommand::GetFile && m_requested &&
            LowerAscii(name) == LowerAscii(m_remoteName))
            fail(ExitStatus::Refused, Cli::tr("Download of %1 failed").arg(TextFromWire(name)));
    });
    connect(session, &GameSession::textReceived, this,
            [this](EditorMode mode, const std::vector<std::string>& lines, const ServerNpc* npc,
                   const std::string&, const std::string&) { onText(mode, lines, npc); });
    connect(session, &GameSession::npcSessionOpened, this, [this] {
        // Starts the wait even before a first NPC is seen, so a server that lists none still leads
        // to an answer.
        if (NeedsNpcServer(m_request.command))
            m_npcQuietTimer->start();
    });
    connect(session, &GameSession::privateMessageReceived, this, [this](const Player& player, const std::string& text) {
        // The message is the lines the sender wrote, as a list.
        std::string joined;
        for (const std::string& line : FromCommaList(text))
            joined += (joined.empty() ? "" : "\n") + line;
        // These signals are connected for all commands; printEvent drops the event unless the
        // command is watch.
        printEvent(WatchKind::PrivateMessage, player, joined);
    });
    connect(session, &GameSession::toallReceived, this, [this](const std::string& sender, const std::string& text) {
        // The sender is named by account and nickname: several players may share an account.
        for (const Player& player : m_session->players())
            if (player.account + ':' + player.nickname == sender) {
                printEvent(WatchKind::Toall, player, text);
                return;
            }
    });
}

CliCommandRun::~CliCommandRun() {
    // The session's rows point here.
    m_session->setPlayerRows(nullptr);
    m_session->setNpcRows(nullptr);
    m_session->setFileTransferQuestions(nullptr);
    // The journal is a member as well. The session lets go of it before the members are destroyed,
    // so their order does not matter here.
    m_session->setJournal(nullptr);
}

void CliCommandRun::start() {
    SessionProfile profile;
    profile.listServerHost = m_login.settings.ListServerHost;
    profile.listServerPort = m_login.settings.ListServerPort;
    profile.serverName = m_server.name;
    profile.host = m_server.host;
    profile.port = m_server.port;
    profile.account = m_login.settings.AccountName;
    profile.nickname = m_login.settings.Nickname;
    profile.passwordSource = SourceOf(m_login.passwordSource);
    // The journal keeps display text, so the wire bytes are converted. This is set before the
    // session opens, so that what the session records already carries the account and server.
    m_journal.setProfile({TextFromWire(profile.account), TextFromWire(profile.nickname),
                          TextFromWire(profile.listServerHost + ':' + profile.listServerPort),
                          TextFromWire(profile.serverName)});
    // Runs from before the connection is opened until the login is through, so connecting and
    // logging in share one limit. Started after open, it could be left running by a session that
    // ended inside that call.
    m_answerTimer->start(kLoginTimeoutMs);
    m_session->open(profile, m_login.settings.Password);
}

// A watch has no end of its own, so an interrupt is its normal finish and counts as done.
void CliCommandRun::interrupt() {
    if (m_request.command == CliCommand::Watch)
        succeed();
    else
        fail(ExitStatus::Refused, Cli::tr("Interrupted before the command was done."));
}

void CliCommandRun::onStateChanged(SessionState state) {
    if (state == SessionState::LoggedIn)
        onLoggedIn();
    // Only a watch lives through a lost connection; a command would not know what went out.
    if (state == SessionState::WaitingToReconnect && m_request.command != CliCommand::Watch)
        fail(ExitStatus::NoLogin, Cli::tr("You have been disconnected!"));
}

void CliCommandRun::onEnded(SessionEnd how) {
    // Closing the session in end may bring this signal as well; a run that already has its result
    // must not gain a failure from it.
    if (m_ended)
        return;
    const std::string& said = m_session->disconnectText();
    switch (how) {
    case SessionEnd::NeverCameUp:
        fail(ExitStatus::NoLogin, Cli::tr("Cannot connect to the server!"));
        return;
    case SessionEnd::LoginNotSent:
        fail(ExitStatus::NoLogin,
             SendFailureText(m_session->refusedLogin(), TargetServer::Game, Cli::tr("login")));
        return;
    case SessionEnd::ServerSaidWhy:
    case SessionEnd::Disconnected:
    case SessionEnd::ReconnectCancelled:
    case SessionEnd::UserClosed:
        fail(ExitStatus::NoLogin, said.empty() ? Cli::tr("You have been disconnected!") : TextFromWire(said));
        return;
    }
}

void CliCommandRun::onLoggedIn() {
    const bool again = m_loggedIn;
    m_loggedIn = true;
    m_answerTimer->stop();
    // Started at login and not only at the first arrival, so a list without anyone settles too.
    m_quietTimer->start();
    // Say 7 and 9 were watched when the connection broke. Both are copied as unseen; when 7
    // arrives again under the same names it is struck out silently, and 9, still there when the
    // list goes quiet, is printed as a departure.
    if (again) {
        // After a reconnect the roster comes again; whoever it leaves out has gone meanwhile.
        m_unseenSinceLogin = m_watched;
        return;
    }
    // Only commands that need no player from the list act here. An admin message with a recipient
    // falls through and is sent by onRosterSettled, once the nickname can be looked up.
    switch (m_request.command) {
    case CliCommand::Toall:
        sendAndFinish(m_session->SendToGame(TO_GAME_TOALL_MESSAGE, EncodeStr1(m_request.text)),
                      Cli::tr("toall line"));
        break;
    case CliCommand::AdminMessage:
        if (m_request.target.empty())
            sendAndFinish(m_session->SendToGame(TO_GAME_ADMIN_MESSAGE_ALL, m_request.text),
                          Cli::tr("message"));
        break;
    case CliCommand::GetFile:
    case CliCommand::PutFile:
        m_remoteFolder = m_request.command == CliCommand::GetFile ? FolderOfPath(m_request.remotePath)
                                                                  : WithFolderEnd(m_request.remotePath);
        m_remoteName = m_request.command == CliCommand::GetFile ? FileNameOfPath(m_request.remotePath)
                                                                : UploadNameOf(m_request.localFile).bytes;
        // Armed before the send on purpose: a refused send ends the run and stops the timers, and
        // arming afterwards would start this one again.
        armAnswerTimeout();
        queued(m_session->SendToGame(TO_GAME_OPEN_FILE_BROWSER, {}), Cli::tr("request"));
        break;
    case CliCommand::Players:
    case CliCommand::PrivateMessage:
    case CliCommand::Disconnect:
    case CliCommand::GetScript:
    case CliCommand::PutScript:
    case CliCommand::Watch:
    case CliCommand::Journal:
        break;
    }
}

void CliCommandRun::addRow(Player& player) {
    // For most commands arrivals stop mattering once the list has settled. A watch keeps
    // restarting the timer, because a reconnect brings the list again and it must settle anew.
    if (!m_rosterSettled || m_request.command == CliCommand::Watch)
        m_quietTimer->start();
    if (m_request.command != CliCommand::Watch)
        return;
    const std::pair<std::string, std::string> names{player.account, player.nickname};
    const auto unseen = m_unseenSinceLogin.find(player.id);
    // The id alone is not enough: the names must match as well before a player counts as the one
    // already printed.
    if (unseen != m_unseenSinceLogin.end() && unseen->second == names) {
        m_unseenSinceLogin.erase(unseen);
        return;
    }
    // The names are kept beside the id because a departure found after a reconnect has no row left
    // to take them from.
    m_watched[player.id] = names;
    printEvent(WatchKind::Arrival, player, {});
}

void CliCommandRun::removeRow(Player& player) {
    // The erase doubles as the test: it gives 0 for an id no arrival was printed for, so a
    // departure needs an arrival before it.
    if (m_request.command != CliCommand::Watch || m_watched.erase(player.id) == 0)
        return;
    printEvent(WatchKind::Departure, player, {});
}

void CliCommandRun::onRosterSettled() {
    if (m_ended)
        return;
    const bool first = !m_rosterSettled;
    m_rosterSettled = true;
    if (m_request.command == CliCommand::Watch) {
        for (const auto& [id, names] : m_unseenSinceLogin) {
            Player gone(id, 0, m_login.settings);
            gone.account = names.first;
            gone.nickname = names.second;
            m_watched.erase(id);
            printEvent(WatchKind::Departure, gone, {});
        }
        m_unseenSinceLogin.clear();
        return;
    }
    // The commands below send or print once; if the timer fires again, it must not repeat them.
    if (!first)
        return;
    const PlayerRoster& players = m_session->players();
    // A lookup that finds no single target gives null and leaves its reason here. Those cases
    // break out of the switch to the shared failure at its end, while the others return.
    QString refusal;
    switch (m_request.command) {
    case CliCommand::Players: {
        std::vector<PlayerLine> lines;
        for (const Player& player : players)
            lines.push_back({player.id, player.account, player.nickname, LevelText(player),
                             StatusText(player, m_session->statusNames())});
        // Sorted by id, so the output does not depend on the order in which the players arrived.
        std::sort(lines.begin(), lines.end(),
                  [](const PlayerLine& a, const PlayerLine& b) { return a.id < b.id; });
        WriteOut(FormatPlayers(lines, m_request.format));
        succeed();
        return;
    }
    case CliCommand::PrivateMessage:
        if (const Player* player =
                FindTarget(players, m_request.target, TargetBy::NicknameOrAccount, refusal)) {
            // The text is wrapped as a comma list with one entry, the form the watch side takes
            // apart again for incoming messages.
            const std::string payload = MakeRecipients({player->id}) + ToCommaList({m_request.text});
            sendAndFinish(SendPrivateMessage(*m_session, players, m_programFolder,
                                             m_login.settings.IgnoredReply, payload,
                                             m_session->clock().UtcMillisecondsNow()),
                          Cli::tr("message"));
            return;
        }
        break;
    case CliCommand::AdminMessage:
        // The message to everyone already went out at login; the run ends once its bytes are
        // flushed, so there is nothing to fail here.
        if (m_request.target.empty())
            return;
        if (const Player* player = FindTarget(players, m_request.target, TargetBy::Nickname, refusal)) {
            sendAndFinish(m_session->SendToGame(TO_GAME_ADMIN_MESSAGE, player->EncodeId() + m_request.text),
                          Cli::tr("message"));
            return;
        }
        break;
    case CliCommand::Disconnect:
        if (const Player* player = FindTarget(players, m_request.target, TargetBy::NicknameOrId, refusal)) {
            sendAndFinish(m_session->SendToGame(TO_GAME_DISCONNECT_PLAYER, player->EncodeId()),
                          Cli::tr("request"));
            return;
        }
        break;
    case CliCommand::GetScript:
    case CliCommand::PutScript:
        // The game server names the NPC server among its players; without it there is none.
        if (!m_session->hasNpcConnection())
            fail(ExitStatus::Refused, SendFailureText(SendResult::NotConnected, TargetServer::Npc, {}));
        return;
    default:
        return;
    }
    fail(ExitStatus::Refused, refusal);
}

void CliCommandRun::noticeNpc(const ServerNpc& npc) {
    // Once the NPC is found, later rows are ignored, so its script is not requested a second time.
    if (!NeedsNpcServer(m_request.command) || m_npcId)
        return;
    m_npcQuietTimer->start();
    // The name is compared byte for byte, so upper and lower case matter. An NPC that is not
    // listed is reported only when the quiet timer fires.
    if (npc.NpcName == m_request.target) {
        m_npcId = npc.NpcId;
        m_npcQuietTimer->stop();
        // Out of the connection's handler: the request goes with the next poll.
        QTimer::singleShot(0, this, &CliCommandRun::sendNpcScript);
    }
}

void CliCommandRun::onNpcsSettled() {
    if (!m_npcId)
        fail(ExitStatus::Refused,
             Cli::tr("The NPC server has no NPC \"%1\".").arg(TextFromWire(m_request.target)));
}

// put-script passes through here twice. The first time no old script is known, so the block is
// skipped and the script is requested; onText stores the answer and calls again. The second time
// the new script is sent and then requested back for comparison. get-script needs only the
// request.
void CliCommandRun::sendNpcScript() {
    if (m_ended || !m_npcId)
        return;
    const std::string number = EncodeNum3(*m_npcId);
    // put-script asks for the script first: the journal keeps what it replaced.
    if (m_request.command == CliCommand::PutScript && m_scriptBefore && !m_scriptSent) {
        // The local file is read only after the old script has arrived, and before anything is
        // sent, so an unreadable file leaves the NPC unchanged.
        QFile file(m_request.localFile);
        if (!file.open(QIODevice::ReadOnly)) {
            fail(ExitStatus::Usage,
                 Cli::tr("Cannot read the file \"%1\": %2").arg(m_request.localFile, file.errorString()));
            return;
        }
        std::vector<std::string> lines = ScriptLines(file.readAll());
        const SendResult result = m_session->SendToNpc(TO_NPC_SET_NPC_SCRIPT, number + ToCommaList(lines));
        if (result != SendResult::Queued) {
            fail(ExitStatus::Refused, SendFailureText(result, TargetServer::Npc, Cli::tr("script")));
            return;
        }
        // Recorded only after the send was queued, so the journal names no script that was refused
        // here.
        record(JournalKind::NpcScript, TextFromWire(m_request.target),
               Cli::tr("Script from NPC %1 sent").arg(TextFromWire(m_request.target)),
               TextFromWire(ScriptBytes(*m_scriptBefore).toStdString()), TextFromWire(ScriptBytes(lines).toStdString()));
        // Moved last, since the record above still reads the lines. Having a value also marks the
        // script as sent, so the next answer is taken as the read-back.
        m_scriptSent = std::move(lines);
    }
    // put-script reads the script back: what the NPC server holds now is the proof it arrived whole.
    const SendResult asked = m_session->SendToNpc(TO_NPC_GET_NPC_SCRIPT, number);
    if (asked != SendResult::Queued) {
        fail(ExitStatus::Refused, SendFailureText(asked, TargetServer::Npc, Cli::tr("request")));
        return;
    }
    armAnswerTimeout();
}

void CliCommandRun::onText(EditorMode mode, const std::vector<std::string>& lines, const ServerNpc* npc) {
    // The session may deliver other texts or other NPCs' scripts; only a script of the NPC this
    // run asked about goes on.
    if (mode != EditorMode::NpcScript || npc == nullptr || !m_npcId || npc->NpcId != *m_npcId || m_ended)
        return;
    if (m_request.command == CliCommand::PutScript) {
        if (!m_scriptBefore) {
            m_scriptBefore = lines;
            sendNpcScript();
            return;
        }
        if (m_scriptSent && ScriptBytes(*m_scriptSent) == ScriptBytes(lines))
            succeed();
        else
            fail(ExitStatus::Refused, Cli::tr("The NPC server holds another script than the one sent."));
        return;
    }
    if (m_request.command != CliCommand::GetScript)
        return;
    const QByteArray script = ScriptBytes(lines);
    // Without a file the script goes to standard output byte for byte, with no line feed added at
    // its end.
    if (m_request.localFile.isEmpty()) {
        WriteOut(script);
    } else if (QString error; !WriteWhole(m_request.localFile, script, error)) {
        fail(ExitStatus::Refused, error);
        return;
    }
    succeed();
}

void CliCommandRun::onFolderRights(const std::vector<std::string>&) {
    if (!NeedsFileBrowser(m_request.command) || m_rightsSeen)
        return;
    // Only the first rights message counts. With the usual order, the opening list takes the one
    // skip and the next list is ours; if a list came before the rights, that was the opening one
    // and nothing is skipped.
    m_rightsSeen = true;
    // The browser's opening list follows its rights; ours is the one after it.
    m_listsToSkip = m_openingListSeen ? 0 : 1;
    armAnswerTimeout();
    queued(m_session->SendToGame(TO_GAME_GET_FILE_LIST, m_remoteFolder), Cli::tr("request"));
}

void CliCommandRun::onFileList(const FromGame::FileList& message) {
    if (!NeedsFileBrowser(m_request.command) || m_ended)
        return;
    if (!m_rightsSeen) {
        m_openingListSeen = true;
        return;
    }
    if (m_listsToSkip > 0) {
        --m_listsToSkip;
        return;
    }
    // The answer may name another folder than the one asked for, which means the request was not
    // met. ASCII case is ignored for the folder, while the file name below must match exactly.
    if (LowerAscii(message.folder) != LowerAscii(m_remoteFolder)) {
        fail(ExitStatus::Refused, m_lastStatus.isEmpty()
                                      ? Cli::tr("The server lists no folder %1.").arg(TextFromWire(m_remoteFolder))
                                      : m_lastStatus);
        return;
    }
    m_files.CurrentFolder = message.folder;
    // Kept as a member because ListedTime answers from it later; the iterator found below points
    // into this copy.
    m_listed = message.files;
    m_transfer.FileListShown();
    const auto entry = std::find_if(m_listed.begin(), m_listed.end(),
                                    [this](const FromGame::FileListEntry& file) { return file.Name == m_remoteName; });
    // An upload sees lists in three phases: the first one queues the file, those arriving while it
    // is under way are ignored, and the one after the upload must show the file with the local
    // file's size.
    if (m_request.command == CliCommand::PutFile) {
        if (m_uploaded) {
            // The list after the upload: the file is there, as large as the one sent.
            if (entry != m_listed.end() && entry->Size == QFileInfo(m_request.localFile).size())
                succeed();
            else
                fail(ExitStatus::Refused,
                     m_lastStatus.isEmpty() ? Cli::tr("The server did not take the file.") : m_lastStatus);
            return;
        }
        if (m_requested)
            return;
        m_requested = true;
        // A refusal signal may already have ended the run with its own reason; this fail then does
        // nothing.
        if (!m_transfer.QueueUpload(m_request.localFile)) {
            fail(ExitStatus::Refused, m_lastStatus);
            return;
        }
        armAnswerTimeout();
        return;
    }
    if (m_requested)
        return;
    m_requested = true;
    if (entry == m_listed.end()) {
        fail(ExitStatus::Refused, Cli::tr("The folder %1 holds no file %2.")
                                      .arg(TextFromWire(m_remoteFolder), TextFromWire(m_remoteName)));
        return;
    }
    // Registered as pending before the request goes out, because the download's progress is judged
    // by that state.
    if (!m_transfer.AddPendingDownload(m_remoteName, entry->Size)) {
        fail(ExitStatus::Refused, m_lastStatus);
        return;
    }
    armAnswerTimeout();
    queued(m_session->SendToGame(TO_GAME_DOWNLOAD_FILE, m_remoteName), Cli::tr("request"));
}

void CliCommandRun::onDownloadEvent() {
    if (m_request.command != CliCommand::GetFile || !m_requested || m_ended)
        return;
    // Each sign of progress restarts the limit, so it measures silence: a long download may take
    // longer than the limit as long as data keeps coming.
    armAnswerTimeout();
    // While the file is pending, more data is to come. Once it no longer is, the existence of the
    // file at the download path decides between success and failure.
    if (m_transfer.IsPending(m_remoteName))
        return;
    const QString downloaded = m_transfer.DownloadPath(m_remoteName);
    if (!QFileInfo::exists(downloaded)) {
        fail(ExitStatus::Refused, m_lastStatus);
        return;
    }
    writeDownload(downloaded);
}

void CliCommandRun::writeDownload(const QString& downloaded) {
    QString target = m_request.localFile;
    // No local file means the remote name in the working folder, an existing folder means that
    // name inside it, and anything else is the file to write: a target /tmp and a remote a.txt
    // give /tmp/a.txt.
    if (target.isEmpty())
        target = TextFromWire(m_remoteName);
    else if (QFileInfo(target).isDir())
        target = QDir(target).filePath(TextFromWire(m_remoteName));
    QFile file(downloaded);
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !WriteWhole(target, file.readAll(), error)) {
        // An empty error means that the downloaded file could not be opened, so its own error text
        // is used; otherwise the write has already filled in the reason.
        fail(ExitStatus::Refused, error.isEmpty() ? file.errorString() : error);
        return;
    }
    succeed();
}

void CliCommandRun::onFileTransferTurn(GameLink& link) {
    // The request flag matters because the queue is also empty before the upload was queued. From
    // here on the next list is read as the proof.
    if (m_request.command == CliCommand::PutFile && m_requested && !m_uploaded && m_files.UploadQueue.empty())
        m_uploaded = true;
    if (!m_awaitingFlush)
        return;
    // The poll writes right after this turn: two turns on, an empty queue means it is out.
    if (++m_turnsSinceSend >= 2 && link.unsentBytes() == 0) {
        m_awaitingFlush = false;
        succeed();
    }
}

bool CliCommandRun::queued(SendResult result, const QString& what) {
    if (result == SendResult::Queued)
        return true;
    fail(ExitStatus::Refused, SendFailureText(result, TargetServer::Game, what));
    return false;
}

// Queued is not yet sent: finishing at once would close the session with the bytes still waiting.
// The flag leaves the finish to onFileTransferTurn, which counts turns from zero and checks for
// unsent bytes.
bool CliCommandRun::sendAndFinish(SendResult result, const QString& what) {
    if (!queued(result, what))
        return false;
    m_awaitingFlush = true;
    m_turnsSinceSend = 0;
    return true;
}

void CliCommandRun::record(JournalKind kind, const QString& target, const QString& summary,
                           std::optional<QString> before, std::optional<QString> after) {
    m_journal.record({kind, target, summary, std::move(before), std::move(after)});
}

void CliCommandRun::armAnswerTimeout() {
    m_answerTimer->start(kAnswerTimeoutMs);
}

void CliCommandRun::printEvent(WatchKind kind, const Player& player, const std::string& text) {
    // Keeps watch events out of the other commands' output, and silences those still arriving
    // after the end.
    if (m_request.command != CliCommand::Watch || m_ended)
        return;
    const WatchEvent event{kind, QDateTime::currentDateTimeUtc(), player.id, player.account, player.nickname,
                           text};
    WriteOut(FormatWatchEvent(event, m_request.format));
}

std::optional<std::uint32_t> CliCommandRun::ListedTime(std::string_view name) const {
    for (const FromGame::FileListEntry& entry : m_listed)
        if (entry.Name == name)
            return entry.Modified;
    return std::nullopt;
}

void CliCommandRun::succeed() {
    end(ExitStatus::Done);
}

void CliCommandRun::fail(ExitStatus status, const QString& reason) {
    // Checked before printing, so only the first reason reaches standard error, however many
    // failures follow from it.
    if (m_ended)
        return;
    std::fprintf(stderr, "admora-cli: %s\n", reason.toLocal8Bit().constData());
    end(status);
}

void CliCommandRun::end(ExitStatus status) {
    if (m_ended)
        return;
    // Set before the session is closed, because closing may signal back into this object. The
    // session is closed but not destroyed, as this often runs inside one of its own signals. The
    // finished signal comes last and is sent once.
    m_ended = true;
    m_quietTimer->stop();
    m_npcQuietTimer->stop();
    m_answerTimer->stop();
    m_session->close();
    emit finished(status);
}
