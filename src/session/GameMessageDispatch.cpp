// The dispatch of every line the servers send: the decoders turn a payload into its
// record (or nothing, for unknown identifiers and short payloads), and one handler
// per record hands the values on. Records whose windows this build does not have yet
// fall through to the catch-all and are ignored like unknown identifiers.

#include "admin/UClasses.h"
#include "admin/UFileBrowser.h"
#include "admin/UFlagList.h"
#include "admin/UNPCList.h"
#include "admin/UWeapons.h"
#include "app/AppContext.h"
#include "app/ClientSettings.h"
#include "app/Clock.h"
#include "app/UiServices.h"
#include "messaging/UChatWindow.h"
#include "messaging/MessageHistory.h"
#include "players/UDBAccountsList.h"
#include "players/UEditAccount.h"
#include "players/UEditAccountPlayer.h"
#include "players/UEditComments.h"
#include "players/UEditRights.h"
#include "players/ULocalBan.h"
#include "players/UPlayerStats.h"
#include "session/GameMessageDecoders.h"
#include "session/NpcMessageDecoders.h"
#include "session/UAdmora.h"

#include <variant>

// The visitor for the records of both servers. std::visit picks the overload by record type, so
// handling a new record means adding an operator() that takes exactly that type. Being nested in
// TRemoteFrame, it reaches the frame's private members. It holds nothing but the reference to the
// frame and is built anew for each message, so anything that must outlast a message has to go into
// the frame, the settings or a window.
class TRemoteFrame::GameDispatch final {
public:
    explicit GameDispatch(TRemoteFrame& frame) : m_frame(frame) {}

    void operator()(const FromGame::PlayerAttributes& message) const {
        m_frame.Players.ApplyPlayerAttributes(message.playerId, message.attributes);
    }
    // Only stores the text in the settings; nothing is shown or logged at this point.
    void operator()(const FromGame::DisconnectMessage& message) const {
        m_frame.m_context.settings.DisconnectMessage = message.text;
    }
    void operator()(const FromGame::ToallMessage& message) const {
        // Toall lines are only recorded while somebody can read them.
        TChatWindow* chatWindow = m_frame.m_context.chatWindow;
        if (chatWindow == nullptr || !chatWindow->isVisible())
            return;
        // A message whose sender is not in the player list is dropped, because the line's heading
        // is built from that entry as account:nickname.
        if (const TServerPlayer* player = m_frame.Players.FindPlayerById(message.playerId))
            chatWindow->AddChatLine(player->account + ':' + player->nickname, message.message);
    }
    // The log line is written even when there is no chat window. An existing but hidden window
    // gets the text too, unlike with toall messages.
    void operator()(const FromGame::AdminMessage& message) const {
        if (m_frame.m_context.chatWindow != nullptr)
            m_frame.m_context.chatWindow->AddChatLine("Admin Msg", message.text);
        m_frame.AddLogLine("Admin Msg: " + message.text);
    }
    // The sender must be a known player, as both the history and the pending message are filed
    // under that entry; otherwise the message is dropped. The history is written first and takes
    // its time from the clock of the services.
    void operator()(const FromGame::PrivateMessage& message) const {
        TServerPlayer* player = m_frame.Players.FindPlayerById(message.senderId);
        if (player == nullptr)
            return;
        AppendHistory(m_frame.ProgramFolder(), *player, kHistoryReceived, message.message,
                      m_frame.m_context.services.clock().UtcMillisecondsNow());
        m_frame.Players.AddPendingMessage(*player, message.message);
    }
    void operator()(const FromGame::AddPlayer& message) const {
        m_frame.Players.AddOrUpdatePlayer(message.playerId, message.account, message.attributes);
    }
    void operator()(const FromGame::RemovePlayer& message) const {
        m_frame.Players.RemovePlayer(message.playerId);
    }
    void operator()(const FromGame::SetPlayerAccount& message) const {
        m_frame.Players.SetPlayerAccount(message.playerId, message.account);
    }
    // The record belongs to the decoded message, which is gone once the visit ends. The window
    // therefore receives a copy of its own through the unique_ptr.
    void operator()(const TServerAccountPlayer& record) const {
        if (m_frame.m_context.editAccountPlayer != nullptr)
            m_frame.m_context.editAccountPlayer->ShowAccountAttributes(std::make_unique<TServerAccountPlayer>(record));
    }
    // Copied for the same reason as the account attributes above. Without the window the record is
    // dropped.
    void operator()(const TServerAccount& record) const {
        if (m_frame.m_context.editAccount != nullptr)
            m_frame.m_context.editAccount->ShowAccount(std::make_unique<TServerAccount>(record), false);
    }
    void operator()(const FromGame::LogLine& message) const { m_frame.AddLogLine(message.text); }
    // Locations of ordinary players are ignored here, and so is a further answer while an NPC
    // connection exists.
    void operator()(const FromGame::PlayerLocation& message) const {
        // The answer for the server pseudo player names the NPC server; one session at a time.
        if (!m_frame.m_npcConnection && m_frame.Players.IsServerPlayer(message.playerId))
            m_frame.ConnectNpcServer(message.host, message.port);
    }
    // Names that arrive while there is no player list window are not kept for later.
    void operator()(const FromGame::StatusList& message) const {
        if (m_frame.m_context.playerStats != nullptr)
            m_frame.m_context.playerStats->SetStatusNames(message.text);
    }
    void operator()(const FromGame::ServerFlags& message) const {
        ShowText(EditorMode::ServerFlags, message.flags);
    }
    void operator()(const FromGame::ServerOptions& message) const {
        ShowText(EditorMode::ServerOptions, message.items);
    }
    void operator()(const FromGame::FolderConfig& message) const {
        ShowText(EditorMode::FolderConfiguration, message.items);
    }

    // The NPC server's own messages.
    void operator()(const FromNpc::Weapon& message) const {
        ShowText(EditorMode::WeaponScript, message.script, nullptr, message.image, message.name);
    }
    void operator()(const FromNpc::LevelList& message) const {
        ShowText(EditorMode::NpcLevelList, message.levels);
    }
    void operator()(const FromNpc::NpcAttributes& message) const {
        ShowText(EditorMode::NpcAttributes, message.lines);
    }
    // Runs whether or not the NPC list window exists: the change goes to Npcs, and the window
    // pointer is handed along, null or not.
    void operator()(const FromNpc::SetNpc& message) const {
        m_frame.Npcs.SetNpc(message.npcId, message.properties, m_frame.m_context.npcList);
    }
    // Like SetNpc, this reaches Npcs even when the list window is absent.
    void operator()(const FromNpc::RemoveNpc& message) const {
        m_frame.Npcs.RemoveNpc(message.npcId, m_frame.m_context.npcList);
    }
    // The message carries only the NPC's id, so the name for the editor comes from the frame's own
    // entry. A script for an id that is not found is dropped.
    void operator()(const FromNpc::NpcScript& message) const {
        if (const TServerSideNPC* npc = m_frame.FindNpcById(message.npcId))
            ShowText(EditorMode::NpcScript, message.lines, npc, {}, npc->NpcName);
    }
    // Follows the same path as the script, including the drop for an unknown id; only the editor
    // mode differs.
    void operator()(const FromNpc::NpcFlags& message) const {
        if (const TServerSideNPC* npc = m_frame.FindNpcById(message.npcId))
            ShowText(EditorMode::NpcFlags, message.lines, npc, {}, npc->NpcName);
    }
    void operator()(const FromNpc::Class& message) const {
        ShowText(EditorMode::ClassScript, message.lines, nullptr, {}, message.name);
    }
    // Passes on a single name, while the weapon list below arrives as a whole.
    void operator()(const FromNpc::AddClass& message) const {
        if (m_frame.m_context.classesList != nullptr)
            m_frame.m_context.classesList->AddClassName(message.name);
    }
    void operator()(const FromNpc::LevelAttributes& message) const {
        ShowText(EditorMode::LevelAttributes, message.lines);
    }
    void operator()(const FromNpc::WeaponList& message) const {
        if (m_frame.m_context.weaponsList != nullptr)
            m_frame.m_context.weaponsList->ShowWeaponList(message.names);
    }
    // This and the next three handlers pass the answer straight to the window that shows it and
    // drop it when that window does not exist.
    void operator()(const FromGame::Rights& message) const {
        if (m_frame.m_context.editRights != nullptr)
            m_frame.m_context.editRights->ShowRights(message.account, message.rightBits, message.ipRange,
                                                     message.folderRights);
    }
    void operator()(const FromGame::Comments& message) const {
        if (m_frame.m_context.editComments != nullptr)
            m_frame.m_context.editComments->ShowComments(message.account, message.comments);
    }
    void operator()(const FromGame::Ban& message) const {
        if (m_frame.m_context.localBan != nullptr)
            m_frame.m_context.localBan->ShowBan(message.account, message.banned, message.reason);
    }
    void operator()(const FromGame::AccountList& message) const {
        if (m_frame.m_context.dbAccountsList != nullptr)
            m_frame.m_context.dbAccountsList->ShowAccountList(message.names);
    }
    // The file browser handlers from here on share one pattern: without a browser the message has
    // no effect, and nothing is kept for one that is created later.
    void operator()(const FromGame::FolderRights& message) const {
        if (TFileBrowser* browser = m_frame.m_context.fileBrowser)
            browser->ShowFolderRights(message.entries);
    }
    void operator()(const FromGame::FileList& message) const {
        if (TFileBrowser* browser = m_frame.m_context.fileBrowser)
            browser->ShowFileList(message.folder, message.files);
    }
    void operator()(const FromGame::FileBrowserMessage& message) const {
        if (TFileBrowser* browser = m_frame.m_context.fileBrowser)
            browser->AddStatusLine(message.text);
    }
    void operator()(const FromGame::DownloadFailed& message) const {
        if (TFileBrowser* browser = m_frame.m_context.fileBrowser)
            browser->DownloadFailed(message.fileName);
    }
    // Start and end of a large file are matched by nothing here; both just pass the file name, so
    // keeping track of the transfer is up to the browser.
    void operator()(const FromGame::LargeFileStart& message) const {
        if (TFileBrowser* browser = m_frame.m_context.fileBrowser)
            browser->LargeFileStart(message.fileName);
    }
    void operator()(const FromGame::LargeFileEnd& message) const {
        if (TFileBrowser* browser = m_frame.m_context.fileBrowser)
            browser->LargeFileEnd(message.fileName);
    }
    // std::visit needs a callable for every record type, and this one fills the gaps. An exact
    // overload above wins over the template, but a record without one is swallowed with no
    // compiler error, so a forgotten handler shows up only as a message without effect.
    template <typename Unhandled> void operator()(const Unhandled&) const {}

private:
    // The one way into the shared text editor window, with the mode telling it what the lines are.
    // The pointer to lines and both string views refer to data that may end with the current
    // message, so the window has to copy what it wants to keep during this call.
    void ShowText(EditorMode mode, const std::vector<std::string>& lines, const TServerSideNPC* npc = nullptr,
                  std::string_view weaponImage = {}, std::string_view subjectName = {}) const {
        if (m_frame.m_context.flagList != nullptr)
            m_frame.m_context.flagList->ShowText(mode, &lines, npc, weaponImage, subjectName);
    }

    TRemoteFrame& m_frame;
};

// The decoded record lives in the optional until the visit returns, which is what makes the
// references in the handlers valid. An empty optional ends the matter without a log line.
void TRemoteFrame::HandleGameMessage(int id, std::string_view payload) {
    if (const std::optional<FromGame::Message> message = DecodeGameMessage(id, payload))
        std::visit(GameDispatch(*this), *message);
}

// Uses the same visitor but its own decoder, so the id is read by the NPC server's numbering.
// Lines must therefore reach the function that matches the connection they came from.
void TRemoteFrame::HandleNpcMessage(int id, std::string_view payload) {
    if (const std::optional<FromNpc::Message> message = DecodeNpcMessage(id, payload))
        std::visit(GameDispatch(*this), *message);
}
