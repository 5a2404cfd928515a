// The dispatch of every line the servers send: the decoders turn a payload into its
// record (or nothing, for unknown identifiers and short payloads), and one handler
// per record hands the values on. Records whose windows this build does not have yet
// fall through to the catch-all and are ignored like unknown identifiers.

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/MessageHistory.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/NpcMessageDecoders.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/accounts/BanEditor.h"
#include "ui/accounts/CommentsEditor.h"
#include "ui/accounts/PlayerAttributesEditor.h"
#include "ui/accounts/RightsEditor.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/common/AppContext.h"
#include "ui/common/UiServices.h"
#include "ui/files/FileBrowserWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/messages/ToallWindow.h"
#include "ui/npcs/NpcListWindow.h"
#include "ui/players/PlayerListWindow.h"

#include <variant>

// Visitor for the records of both servers: std::visit picks the overload matching the decoded
// record's type. It holds nothing but a reference to the window and is built anew for each
// message. Player and NPC records go to Players and Npcs, while most others go to a window reached
// through m_context. Those pointers may be null, and the record is then dropped. Being nested in
// MainWindow, it may use the window's private members.
class MainWindow::GameDispatch final {
public:
    explicit GameDispatch(MainWindow& frame) : m_frame(frame) {}

    void operator()(const FromGame::PlayerAttributes& message) const {
        m_frame.Players.ApplyPlayerAttributes(message.playerId, message.attributes);
    }
    void operator()(const FromGame::DisconnectMessage& message) const {
        m_frame.m_context.settings.DisconnectMessage = message.text;
    }
    void operator()(const FromGame::ToallMessage& message) const {
        // Toall lines are only recorded while somebody can read them.
        ToallWindow* chatWindow = m_frame.m_context.chatWindow;
        // Existing is not enough: a hidden toall window gets no lines either.
        if (chatWindow == nullptr || !chatWindow->isVisible())
            return;
        // The message carries just an id, so the caption comes from the player list: account "abc"
        // with nickname "Xy" gives "abc:Xy". A line from an id not in the list is dropped.
        if (const Player* player = m_frame.Players.FindPlayerById(message.playerId))
            chatWindow->addChatLine(player->account + ':' + player->nickname, message.message);
    }
    // Unlike toall lines, these reach the chat window even when it is hidden, and the log in every
    // case, so they are kept when no chat window exists.
    void operator()(const FromGame::AdminMessage& message) const {
        if (m_frame.m_context.chatWindow != nullptr)
            m_frame.m_context.chatWindow->addChatLine("Admin Msg", message.text);
        m_frame.addLogLine("Admin Msg: " + message.text);
    }
    void operator()(const FromGame::PrivateMessage& message) const {
        Player* player = m_frame.Players.FindPlayerById(message.senderId);
        // Without a known sender the message reaches neither the history nor the pending messages,
        // since both need the Player object.
        if (player == nullptr)
            return;
        // The history entry is stamped with the local clock at the time of handling; no time is
        // taken from the message.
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
    void operator()(const AccountAttributes& record) const {
        // The visitor sees the record by const reference, and it is gone once the dispatch
        // returns. The editor therefore gets its own heap copy, whose ownership moves to it.
        if (m_frame.m_context.editAccountPlayer != nullptr)
            m_frame.m_context.editAccountPlayer->showAccountAttributes(std::make_unique<AccountAttributes>(record));
    }
    void operator()(const AccountRecord& record) const {
        if (m_frame.m_context.editAccount != nullptr)
            m_frame.m_context.editAccount->showAccount(std::make_unique<AccountRecord>(record), false);
    }
    void operator()(const FromGame::LogLine& message) const { m_frame.addLogLine(message.text); }
    void operator()(const FromGame::PlayerLocation& message) const {
        // The answer for the server pseudo player names the NPC server; one session at a time.
        if (!m_frame.m_npcConnection && m_frame.Players.IsServerPlayer(message.playerId))
            m_frame.connectNpcServer(message.host, message.port);
    }
    void operator()(const FromGame::StatusList& message) const {
        if (m_frame.m_context.playerStats != nullptr)
            m_frame.m_context.playerStats->SetStatusNames(message.text);
    }
    void operator()(const FromGame::ServerFlags& message) const {
        // Flags, options, scripts and attribute lists all share one editor window, flagList; the
        // mode tells it which kind of text it is getting.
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
        // The nullptr stands for "no NPC" and has to be written out, because image and name follow
        // it by position.
        showText(EditorMode::WeaponScript, message.script, nullptr, message.image, message.name);
    }
    void operator()(const FromNpc::LevelList& message) const {
        showText(EditorMode::NpcLevelList, message.levels);
    }
    void operator()(const FromNpc::NpcAttributes& message) const {
        showText(EditorMode::NpcAttributes, message.lines);
    }
    void operator()(const FromNpc::SetNpc& message) const {
        // The list pointer is passed on unchecked, unlike the window pointers elsewhere: Npcs is
        // updated whether or not a list window exists, so the callee has to cope with null.
        // RemoveNpc works the same way.
        m_frame.Npcs.SetNpc(message.npcId, message.properties, m_frame.m_context.npcList);
    }
    void operator()(const FromNpc::RemoveNpc& message) const {
        m_frame.Npcs.RemoveNpc(message.npcId, m_frame.m_context.npcList);
    }
    void operator()(const FromNpc::NpcScript& message) const {
        // The message identifies the NPC by id alone, so the name shown as the subject comes from
        // the local NPC record. If the id is not known there, the script is dropped.
        if (const ServerNpc* npc = m_frame.FindNpcById(message.npcId))
            showText(EditorMode::NpcScript, message.lines, npc, {}, npc->NpcName);
    }
    void operator()(const FromNpc::NpcFlags& message) const {
        if (const ServerNpc* npc = m_frame.FindNpcById(message.npcId))
            showText(EditorMode::NpcFlags, message.lines, npc, {}, npc->NpcName);
    }
    void operator()(const FromNpc::Class& message) const {
        showText(EditorMode::ClassScript, message.lines, nullptr, {}, message.name);
    }
    void operator()(const FromNpc::AddClass& message) const {
        // Adds a single name to the classes window, whereas the weapons window is handed a whole
        // list of names at once.
        if (m_frame.m_context.classesList != nullptr)
            m_frame.m_context.classesList->addClassName(message.name);
    }
    void operator()(const FromNpc::LevelAttributes& message) const {
        showText(EditorMode::LevelAttributes, message.lines);
    }
    void operator()(const FromNpc::WeaponList& message) const {
        if (m_frame.m_context.weaponsList != nullptr)
            m_frame.m_context.weaponsList->showWeaponList(message.names);
    }
    void operator()(const FromGame::Rights& message) const {
        if (m_frame.m_context.editRights != nullptr)
            m_frame.m_context.editRights->showRights(message.account, message.rightBits, message.ipRange,
                                                     message.folderRights);
    }
    void operator()(const FromGame::Comments& message) const {
        if (m_frame.m_context.editComments != nullptr)
            m_frame.m_context.editComments->showComments(message.account, message.comments);
    }
    void operator()(const FromGame::Ban& message) const {
        if (m_frame.m_context.localBan != nullptr)
            m_frame.m_context.localBan->showBan(message.account, message.banned, message.reason);
    }
    void operator()(const FromGame::AccountList& message) const {
        if (m_frame.m_context.dbAccountsList != nullptr)
            m_frame.m_context.dbAccountsList->showAccountList(message.names);
    }
    void operator()(const FromGame::FolderRights& message) const {
        // The browser pointer is read afresh for each message, so answers that arrive when there
        // is no browser are dropped. The other file handlers below follow the same pattern.
        if (FileBrowserWindow* browser = m_frame.m_context.fileBrowser)
            browser->showFolderRights(message.entries);
    }
    void operator()(const FromGame::FileList& message) const {
        if (FileBrowserWindow* browser = m_frame.m_context.fileBrowser)
            browser->showFileList(message.folder, message.files);
    }
    void operator()(const FromGame::FileBrowserMessage& message) const {
        if (FileBrowserWindow* browser = m_frame.m_context.fileBrowser)
            browser->addStatusLine(message.text);
    }
    void operator()(const FromGame::DownloadFailed& message) const {
        if (FileBrowserWindow* browser = m_frame.m_context.fileBrowser)
            browser->DownloadFailed(message.fileName);
    }
    void operator()(const FromGame::LargeFileStart& message) const {
        // Start and end pass on just the file name, so pairing the two is up to the browser.
        if (FileBrowserWindow* browser = m_frame.m_context.fileBrowser)
            browser->LargeFileStart(message.fileName);
    }
    void operator()(const FromGame::LargeFileEnd& message) const {
        if (FileBrowserWindow* browser = m_frame.m_context.fileBrowser)
            browser->LargeFileEnd(message.fileName);
    }
    // Lets std::visit compile for records without a handler. For an exact type match the ordinary
    // overloads win over a template, so this takes what is left. A new record added to either
    // variant therefore compiles without a handler and is silently ignored until one is written.
    template <typename Unhandled> void operator()(const Unhandled&) const {}

private:
    // The lines go on by address and the names as views, all pointing into the message or the NPC
    // record. The message dies when the dispatch returns, so the editor must copy whatever it
    // keeps. The defaults suit texts that belong to no particular NPC, weapon or class.
    void showText(EditorMode mode, const std::vector<std::string>& lines, const ServerNpc* npc = nullptr,
                  std::string_view weaponImage = {}, std::string_view subjectName = {}) const {
        if (m_frame.m_context.flagList != nullptr)
            m_frame.m_context.flagList->showText(mode, &lines, npc, weaponImage, subjectName);
    }

    // The handlers are const and still change the window, because constness does not pass through
    // a reference.
    MainWindow& m_frame;
};

void MainWindow::HandleGameMessage(int id, std::string_view payload) {
    // An empty optional, as for an unknown identifier, skips the visit. The decoded message lives
    // in this scope, which bounds the lifetime of every reference the handlers receive.
    if (const std::optional<FromGame::Message> message = DecodeGameMessage(id, payload))
        std::visit(GameDispatch(*this), *message);
}

void MainWindow::HandleNpcMessage(int id, std::string_view payload) {
    // The NPC server has its own decoder and its own variant, so its identifiers are looked up
    // apart from the game server's. The record types are distinct, which lets one visitor serve
    // both.
    if (const std::optional<FromNpc::Message> message = DecodeNpcMessage(id, payload))
        std::visit(GameDispatch(*this), *message);
}
