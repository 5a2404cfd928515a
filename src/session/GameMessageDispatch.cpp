// The dispatch of every line the servers send: the decoders turn a payload into its
// record (or nothing, for unknown identifiers and short payloads), and one handler
// per record keeps it in the session or hands it on as a signal of the session.
// Records that nothing shows fall through to the catch-all and are ignored like
// unknown identifiers. A reply to a question of the journal's goes to it alone.

#include "core/Clock.h"
#include "core/MessageHistory.h"
#include "core/WireText.h"
#include "protocol/FolderRights.h"
#include "protocol/FromGameIds.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/NpcMessageDecoders.h"
#include "session/GameSession.h"

#include <variant>

// Runs one handler for a decoded message, chosen at compile time by the record's type.
// HandleGameMessage and HandleNpcMessage decode a payload and visit the record with a temporary
// Dispatch, which holds nothing but a reference to the session, so whatever must last is stored
// there. Handlers for replies that the journal may have asked for first try toJournal or
// textToJournal, which use up the waiting question; when none matches, the reply goes out as a
// session signal. Slots connected directly run inside the handler, so session state is brought up
// to date before the signal.
class GameSession::Dispatch final {
public:
    explicit Dispatch(GameSession& session) : m_session(session) {}

    void operator()(const FromGame::PlayerAttributes& message) const {
        m_session.m_players.ApplyPlayerAttributes(message.playerId, message.attributes);
    }
    void operator()(const FromGame::DisconnectMessage& message) const {
        // Nothing is closed here. When the connection ends, gameConnectionEnded reads the flag,
        // hands it to the reconnect schedule and, if no new attempt follows, ends with
        // ServerSaidWhy ahead of the other reasons. startGameSession clears both fields for the
        // next connection.
        m_session.m_disconnectText = message.text;
        m_session.m_serverSaidWhy = true;
    }
    void operator()(const FromGame::ToallMessage& message) const {
        // A sender who is not in the player list has no account or nickname to show, so the
        // message is dropped.
        if (const Player* player = m_session.m_players.FindPlayerById(message.playerId))
            emit m_session.toallReceived(player->account + ':' + player->nickname, message.message);
    }
    void operator()(const FromGame::AdminMessage& message) const {
        emit m_session.chatLineReceived("Admin Msg", message.text);
        // During a poll addLogLine holds the line back until the poll ends, so the chat signal
        // above goes out before the log shows it.
        m_session.addLogLine("Admin Msg: " + message.text);
    }
    void operator()(const FromGame::PrivateMessage& message) const {
        Player* player = m_session.m_players.FindPlayerById(message.senderId);
        // Without a player there is nobody to file the message under: it gets no history entry, no
        // pending message and no signal.
        if (player == nullptr)
            return;
        const QString unsaved =
            AppendHistory(OpenServerHistoryFolder(m_session.m_programFolder, m_session.m_profile.serverName), *player,
                          kHistoryReceived, message.message, m_session.m_clock.UtcMillisecondsNow());
        // An empty result means the history was written. Otherwise the text goes into the log
        // line, and the player is marked before privateMessageReceived goes out, so its slots
        // already find the mark.
        if (!unsaved.isEmpty()) {
            m_session.addLogText(HistoryWriteFailureText(player->nickname, unsaved));
            player->pendingNotInHistory = true;
        }
        m_session.m_players.AddPendingMessage(*player, message.message);
        emit m_session.privateMessageReceived(*player, message.message);
    }
    void operator()(const FromGame::AddPlayer& message) const {
        m_session.m_players.AddOrUpdatePlayer(message.playerId, message.account, message.attributes);
    }
    void operator()(const FromGame::RemovePlayer& message) const {
        m_session.m_players.RemovePlayer(message.playerId);
    }
    void operator()(const FromGame::SetPlayerAccount& message) const {
        m_session.m_players.SetPlayerAccount(message.playerId, message.account);
    }
    void operator()(const AccountAttributes& record) const {
        if (!toJournal(About(JournalReply::Attributes, record.account), record))
            emit m_session.accountAttributesReceived(record);
    }
    void operator()(const AccountRecord& record) const {
        if (!toJournal(About(JournalReply::Account, record.name), record))
            emit m_session.accountReceived(record);
    }
    void operator()(const FromGame::LogLine& message) const { m_session.addLogLine(message.text); }
    void operator()(const FromGame::PlayerLocation& message) const {
        // The answer for the server pseudo player names the NPC server; one session at a time.
        if (!m_session.m_npcConnection && m_session.m_players.IsServerPlayer(message.playerId))
            m_session.connectNpcServer(message.host, message.port);
    }
    void operator()(const FromGame::StatusList& message) const { m_session.setStatusNames(message.text); }
    void operator()(const FromGame::ServerFlags& message) const {
        // This text has no subject, so a journal question for it is matched with an empty subject
        // and no NPC id; the mode tells it from the other texts.
        showText(EditorMode::ServerFlags, message.flags);
    }
    void operator()(const FromGame::ServerOptions& message) const {
        showText(EditorMode::ServerOptions, message.items);
    }
    void operator()(const FromGame::FolderConfig& message) const {
        showText(EditorMode::FolderConfiguration, message.items);
    }

    // The NPC server's own messages.
    void operator()(const FromNpc::Weapon& message) const {
        showText(EditorMode::WeaponScript, message.script, nullptr, message.image, message.name);
    }
    void operator()(const FromNpc::LevelList& message) const {
        showText(EditorMode::NpcLevelList, message.levels);
    }
    void operator()(const FromNpc::NpcAttributes& message) const {
        showText(EditorMode::NpcAttributes, message.lines);
    }
    void operator()(const FromNpc::SetNpc& message) const {
        m_session.m_npcs.SetNpc(message.npcId, message.properties, m_session.m_npcRows);
    }
    void operator()(const FromNpc::RemoveNpc& message) const {
        m_session.m_npcs.RemoveNpc(message.npcId, m_session.m_npcRows);
    }
    void operator()(const FromNpc::NpcScript& message) const {
        // A script for an NPC no longer known is dropped before the journal is asked. Its question
        // then stays in the list until it expires or the session ends. The journal is tried here,
        // by NPC id and with an empty subject, because showText skips that step when it is given
        // an NPC.
        if (const ServerNpc* npc = m_session.FindNpcById(message.npcId))
            if (!textToJournal(EditorMode::NpcScript, {}, message.npcId, message.lines))
                showText(EditorMode::NpcScript, message.lines, npc, {}, npc->NpcName);
    }
    void operator()(const FromNpc::NpcFlags& message) const {
        if (const ServerNpc* npc = m_session.FindNpcById(message.npcId))
            if (!textToJournal(EditorMode::NpcFlags, {}, message.npcId, message.lines))
                showText(EditorMode::NpcFlags, message.lines, npc, {}, npc->NpcName);
    }
    void operator()(const FromNpc::Class& message) const {
        showText(EditorMode::ClassScript, message.lines, nullptr, {}, message.name);
    }
    void operator()(const FromNpc::AddClass& message) const {
        emit m_session.classNameReceived(message.name);
    }
    void operator()(const FromNpc::LevelAttributes& message) const {
        showText(EditorMode::LevelAttributes, message.lines);
    }
    void operator()(const FromNpc::WeaponList& message) const {
        emit m_session.weaponListReceived(message.names);
    }
    void operator()(const FromGame::Rights& message) const {
        // A reply the journal takes also bypasses the recorder, which setJournal connects to this
        // signal to learn the state before the next edit.
        if (!toJournal(About(JournalReply::Rights, message.account), message))
            emit m_session.rightsReceived(message);
    }
    void operator()(const FromGame::Comments& message) const {
        if (!toJournal(About(JournalReply::Comments, message.account), message))
            emit m_session.commentsReceived(message);
    }
    void operator()(const FromGame::Ban& message) const {
        if (!toJournal(About(JournalReply::Ban, message.account), message))
            emit m_session.banReceived(message);
    }
    void operator()(const FromGame::AccountList& message) const {
        emit m_session.accountListReceived(message.names);
    }
    void operator()(const FromGame::FolderRights& message) const {
        FileBrowserState& browser = m_session.m_fileBrowser;
        // Read before the signal, so that its slots run after the browser's state has been handed
        // over for the new entries.
        ReadFolderRights(message.entries, browser.FolderRights, browser.Folders);
        emit m_session.folderRightsReceived(message.entries);
    }
    void operator()(const FromGame::FileList& message) const { emit m_session.fileListReceived(message); }
    void operator()(const FromGame::FileBrowserMessage& message) const {
        emit m_session.fileStatusText(TextFromWire(message.text));
    }
    void operator()(const FromGame::DownloadFailed& message) const {
        // The transfer hears of it before the signal does, so a slot that looks at the transfer
        // finds the failure already handled.
        m_session.m_fileTransfer.DownloadFailed(message.fileName);
        emit m_session.downloadFailed(message.fileName);
    }
    void operator()(const FromGame::LargeFileStart& message) const {
        m_session.m_fileTransfer.LargeFileStart(message.fileName);
        emit m_session.largeFileStarted(message.fileName);
    }
    void operator()(const FromGame::LargeFileEnd& message) const {
        m_session.m_fileTransfer.LargeFileEnd(message.fileName);
        emit m_session.largeFileEnded(message.fileName);
    }
    // An exact non-template overload wins over this one, so adding a handler above is enough to
    // take a record out of here. A record without a handler still compiles and is dropped
    // silently.
    template <typename Unhandled> void operator()(const Unhandled&) const {}

private:
    // A text the journal asked for goes to it alone; the others to the text editor.
    void showText(EditorMode mode, const std::vector<std::string>& lines, const ServerNpc* npc = nullptr,
                  const std::string& weaponImage = {}, const std::string& subjectName = {}) const {
        // With an NPC the caller has already tried the journal under the NPC's id; trying again
        // here would look for a question with a different key.
        if (npc == nullptr && textToJournal(mode, subjectName, std::nullopt, lines, weaponImage))
            return;
        emit m_session.textReceived(mode, lines, npc, weaponImage, subjectName);
    }
    // Fields not set here keep their defaults, so the question that was asked must have left them
    // alone too, or the comparison in takeJournalQuestion fails.
    static JournalQuestion About(JournalReply reply, const std::string& account) {
        JournalQuestion question;
        question.reply = reply;
        question.subject = account;
        return question;
    }
    template <typename Reply> bool toJournal(const JournalQuestion& reply, const Reply& answer) const {
        // This call removes the question it finds, so it may run once per reply. With two equal
        // questions waiting, the first two replies go to the journal and a third goes to the
        // ordinary signal.
        if (!m_session.takeJournalQuestion(reply))
            return false;
        emit m_session.journalAnswered(reply, JournalAnswer(answer));
        return true;
    }
    // True means the reply is spent and the caller must not show it.
    bool textToJournal(EditorMode mode, const std::string& subject, std::optional<std::int32_t> npcId,
                       const std::vector<std::string>& lines, const std::string& weaponImage = {}) const {
        JournalQuestion question = About(JournalReply::Text, subject);
        question.mode = mode;
        question.npcId = npcId;
        return toJournal(question, JournalText{lines, weaponImage});
    }

    GameSession& m_session;
};

// The check comes before decoding, so even an unknown identifier or a short payload counts as a
// login. sessionLoggedIn sets m_loggedIn, which makes this happen once per connection, and the
// state has changed before the message's own handler runs. A farewell that comes first leaves the
// flag false, so a first attempt refused that way is not taken for a lost session.
void GameSession::HandleGameMessage(int id, std::string_view payload) {
    // The first word of the server's other than its farewell: the login went through.
    if (!m_loggedIn && id != FROM_GAME_DISCONNECT_MESSAGE)
        sessionLoggedIn();
    if (const std::optional<FromGame::Message> message = DecodeGameMessage(id, payload))
        std::visit(Dispatch(*this), *message);
}

// No login check here: the NPC session counts as open once its connection is up, not at its first
// message.
void GameSession::HandleNpcMessage(int id, std::string_view payload) {
    if (const std::optional<FromNpc::Message> message = DecodeNpcMessage(id, payload))
        std::visit(Dispatch(*this), *message);
}
