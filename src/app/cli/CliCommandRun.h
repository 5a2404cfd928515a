#pragma once

// One command of admora-cli on a GameSession of its own: log in, wait for what the
// command needs (the players announced, the file browser's rights and list, the NPC
// server's NPCs), do it, see that it went out, and end with its exit status. Nothing
// here knows a window; the file transfers are the session's, as the file browser's are.

#include "app/cli/CliCommandLine.h"
#include "app/cli/CliLogin.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliRun.h"
#include "app/cli/ServerLookup.h"
#include "core/DownloadFolder.h"
#include "core/FileTransfer.h"
#include "core/SessionJournal.h"
#include "session/GameSession.h"

#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <string>

class Clock;
class JournalStore;
class QTimer;

class CliCommandRun final : public QObject, private PlayerRows, private NpcRows, private FileTransferQuestions {
    Q_OBJECT

public:
    // Without a login for this long the server counts as not answering.
    static constexpr int kLoginTimeoutMs = 30000;
    // A request the server has not answered, nor made progress on, for this long has failed.
    static constexpr int kAnswerTimeoutMs = 30000;

    CliCommandRun(const CliRequest& request, const CliLogin& login, const FoundServer& server,
                  const QString& programFolder, const Clock& clock, QObject* parent = nullptr);
    ~CliCommandRun() override;

    void start();
    // SIGINT or SIGTERM: a watch ends as done; any other command ends unfinished.
    void interrupt();

signals:
    void finished(ExitStatus status);

private:
    // PlayerRows: arrivals and departures.
    void addRow(Player& player) override;
    void refreshRow(Player&, int) override {}
    void removeRow(Player& player) override;
    void clearRows() override {}
    void sortIfMarked() override {}
    // NpcRows.
    void AddNpcRow(ServerNpc& npc) override { noticeNpc(npc); }
    // A name may come after the NPC's number.
    void UpdateNpcRow(const ServerNpc& npc, int) override { noticeNpc(npc); }
    void RemoveNpcRow(const ServerNpc&) override {}
    // FileTransferQuestions.
    std::optional<std::uint32_t> ListedTime(std::string_view name) const override;
    bool ConfirmOverwrite(std::string_view) override { return true; }

    void onStateChanged(SessionState state);
    void onEnded(SessionEnd how);
    void onLoggedIn();
    // No arrival for the quiet time: the roster is what the server has.
    void onRosterSettled();
    void noticeNpc(const ServerNpc& npc);
    void onNpcsSettled();
    void onFileTransferTurn(GameLink& link);
    void onFolderRights(const std::vector<std::string>& entries);
    void onFileList(const FromGame::FileList& message);
    void onDownloadEvent();
    void onText(EditorMode mode, const std::vector<std::string>& lines, const ServerNpc* npc);

    // False, and the run ends, when the message cannot go.
    bool queued(SendResult result, const QString& what);
    // The command is done once the message has been written out; false when it cannot go.
    bool sendAndFinish(SendResult result, const QString& what);
    void sendNpcScript();
    void writeDownload(const QString& downloaded);
    void printEvent(WatchKind kind, const Player& player, const std::string& text);
    // A staff action whose send is queued goes into the journal, as the client's do.
    void record(JournalKind kind, const QString& target, const QString& summary,
                std::optional<QString> before = std::nullopt, std::optional<QString> after = std::nullopt);
    void armAnswerTimeout();

    void succeed();
    void fail(ExitStatus status, const QString& reason);
    void end(ExitStatus status);

    const CliRequest& m_request;
    const CliLogin& m_login;
    const FoundServer m_server;
    const QString m_programFolder;
    std::unique_ptr<GameSession> m_session;
    std::unique_ptr<JournalStore> m_journalStore;
    SessionJournal m_journal;
    QTimer* m_quietTimer;
    QTimer* m_npcQuietTimer;
    QTimer* m_answerTimer;
    bool m_loggedIn = false;
    bool m_rosterSettled = false;
    bool m_ended = false;
    // A message is queued; done once the connection has written it.
    bool m_awaitingFlush = false;
    int m_turnsSinceSend = 0;

    // The watch's players, kept over a reconnect so that a roster sent again is no news.
    std::map<int, std::pair<std::string, std::string>> m_watched;
    std::map<int, std::pair<std::string, std::string>> m_unseenSinceLogin;

    // The session's file browser state and transfers.
    FileBrowserState& m_files;
    FileTransfer& m_transfer;
    std::string m_remoteFolder;
    std::string m_remoteName;
    std::vector<FromGame::FileListEntry> m_listed;
    bool m_rightsSeen = false;
    bool m_openingListSeen = false;
    int m_listsToSkip = 0;
    bool m_requested = false;
    bool m_uploaded = false;
    QString m_lastStatus;

    // The script commands' NPC and, for put-script, the script before and the lines sent.
    std::optional<int> m_npcId;
    std::optional<std::vector<std::string>> m_scriptBefore;
    std::optional<std::vector<std::string>> m_scriptSent;
};
