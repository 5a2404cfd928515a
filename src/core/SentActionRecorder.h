#pragma once

// Turns the messages a session queues into journal rows: what kind of staff action each
// is, on what, a one-line summary, and the value before and after where it is known.
// The before of an account edit is the value the server last handed out for that
// account (what the editor loaded); the texts of the text editor are recorded by the
// editor itself, which knows them exactly. Private messages are summarised: their
// texts are in the history files already.

#include "core/ActionJournal.h"
#include "protocol/GameMessages.h"

struct AccountAttributes;
struct AccountRecord;

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

class SentActionRecorder final {
public:
    // nameOfPlayer / nameOfNpc: the nickname of a player id and the name of an NPC
    // number of the session, empty when none is known.
    SentActionRecorder(ActionJournal& journal, std::function<QString(int)> nameOfPlayer,
                       std::function<QString(int)> nameOfNpc);

    // The server handed out a value for editing.
    void loadedRights(const FromGame::Rights& reply);
    void loadedComments(const FromGame::Comments& reply);
    void loadedBan(const FromGame::Ban& reply);
    void loadedAccount(const AccountRecord& record);
    void loadedAttributes(const AccountAttributes& record);

    // A message was queued for the game server (or, with toNpc, the NPC server).
    void sent(bool toNpc, int id, std::string_view payload);
    // An upload's raw message was queued: its header (the file name as a Str1) and the
    // size of the file's bytes behind it.
    void sentUpload(std::string_view header, std::size_t size);
    // The file browser's current folder, which the bare file names of the file messages
    // are in; the names alone while none is set.
    void setFolderOfFiles(std::function<std::string()> folder) { m_folderOfFiles = std::move(folder); }
    // The own status's name of a status index; the number while none is set.
    void setStatusName(std::function<QString(int)> name) { m_statusName = std::move(name); }
    // The next row is a revert of another one: it keeps its own kind, with this summary
    // and the value the server had just said it holds as its before. An empty summary
    // takes the mark back.
    void markNextAsRevert(const QString& summary, std::optional<QString> before = std::nullopt);

private:
    void record(JournalKind kind, QString target, QString summary,
                std::optional<QString> before = std::nullopt, std::optional<QString> after = std::nullopt);
    std::optional<QString> takeLoaded(JournalKind kind, const QString& account);
    // The before of a send of this kind: the revert's, or else what the editor loaded,
    // which a revert leaves to the editor's own next send.
    std::optional<QString> beforeOf(JournalKind kind, const QString& account);
    void recordAccount(int id, std::string_view payload);
    void recordAttributes(std::string_view payload);
    QString playerName(std::string_view encodedId) const;
    QString npcName(std::string_view encodedNumber) const;
    QString pathOfFile(std::string_view name) const;
    QString folderOfFiles() const;

    ActionJournal& m_journal;
    std::function<QString(int)> m_nameOfPlayer;
    std::function<QString(int)> m_nameOfNpc;
    std::function<std::string()> m_folderOfFiles;
    std::function<QString(int)> m_statusName;
    std::map<std::pair<JournalKind, QString>, QString> m_loaded;
    std::optional<QString> m_revertSummary;
    std::optional<QString> m_revertBefore;
};
