#pragma once

// File contents between the game server and this machine: downloads into the
// session's download folder (whole, or in pieces between the large-file start and
// end), the pending downloads a drag-out waits for, the upload queue, and the file
// opened for editing that goes back to the server whenever it is saved.
//
// Names from the server only ever name a file directly inside the download folder:
// a name that could reach anywhere else is refused, and every file is written under
// a temporary name and renamed, so an editor never sees half a file.

#include "core/ServerSenders.h"
#include "core/TransferList.h"
#include "protocol/FolderRights.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The browser's state for the whole process; the file entries themselves live in the list model.
struct FileBrowserState final {
    std::vector<FolderRight> FolderRights;
    std::vector<std::string> Folders;
    std::string CurrentFolder;
    // The download folder, ending in "/".
    QString TempFolder;
    // Where large files grow until their end arrives; beside TempFolder, ending in "/".
    QString piecesFolder;
    bool DragOutBusy = false;

    std::vector<std::string> PendingDownloads;
    // The size the folder list gave each pending name, by lower-cased name: a download
    // is kept only when exactly that much arrived.
    std::map<std::string, std::int64_t> AnnouncedSizes;
    std::deque<QString> UploadQueue;
    std::string LargeFileName;
    // The large file's pieces are dropped until its end: its download was forgotten or
    // outgrew its size, and a request made since must not take the rest for the whole.
    bool LargeFileDropped = false;
    std::string OpenAfterDownload;
    bool OpenForEditing = false;
    QString WatchedFile;
    std::string WatchedFolder;
    std::uint32_t WatchedTime = 0;
    // The clock's time of the last look at the watched file.
    std::int64_t WatchCheckedAt = 0;
    // The server's time of the watched file when it was downloaded: a list that gives
    // another means someone changed the server's copy since.
    std::uint32_t WatchedServerTime = 0;
    // Our own upload of it went out; the next time the list gives is ours.
    bool WatchedUploadSent = false;
};

inline constexpr std::int64_t kMaxUploadSize = 64000;
// The upload step adds no raw block once this much output waits for the socket.
inline constexpr std::size_t kUploadBacklogLimit = 131072;
inline constexpr int kWatchIntervalMs = 2500;

// Empty, ".", "..", a separator, NUL or another control byte: never a file of the download folder.
bool IsSafeDownloadName(std::string_view name);

// Seconds since 1970 of the last write, 0 for a missing file.
std::uint32_t FileTime(const QString& path);

// The user's words for a local file over kMaxUploadSize.
QString TooBigText(const QString& path);

// The name a local file is uploaded under, or the user's words for why it cannot be.
struct UploadName final {
    std::string bytes;
    QString refusal;
};
UploadName UploadNameOf(const QString& path);

// What the transfers need from the window.
class FileTransferEvents {
public:
    virtual ~FileTransferEvents() = default;
    virtual void AddStatusText(const QString& text) = 0;
    // Only ever for a file the user asked to edit or view.
    virtual void OpenWithDesktop(const QString& path) = 0;
    virtual void UploadUnreadable(const QString& path) = 0;
    // A file that cannot go out as it is (its name, or the message it would make).
    virtual void UploadRefused(const QString& text) = 0;
    virtual void UploadNotSent(SendResult result) = 0;
    // The modification time the current folder's list gives the file, if it lists it.
    virtual std::optional<std::uint32_t> ListedTime(std::string_view name) const = 0;
    // The server's copy changed since it was downloaded: true to upload over it.
    virtual bool ConfirmOverwrite(std::string_view name) = 0;
};

// The game connection as the upload step sees it.
class GameLink : public GameSender {
public:
    virtual std::size_t unsentBytes() const = 0;
    virtual SendResult SendUpload(std::string_view header, std::string_view data) = 0;
};

class FileTransfer final {
public:
    FileTransfer(FileBrowserState& state, FileTransferEvents& events, const Clock& clock);

    // The transfers under way, for the panel.
    TransferList& transfers() { return m_transfers; }
    // The user's Cancel: a download's later pieces are dropped and nothing is opened;
    // a queued upload is not sent.
    void Cancel(int transferId);
    // A new list of the current folder is shown.
    void FileListShown();

    // Appends the name, with the size the folder list gives it, to the pending downloads;
    // false (with a status line) for a name that could not be stored safely, which is then
    // not to be asked for.
    bool AddPendingDownload(const std::string& name, std::int64_t size);
    // Edit and View: the file to open once it has arrived.
    bool StartEditOrView(const std::string& name, std::int64_t size, bool forEditing);
    // The request for a download just added could not go out.
    void WithdrawDownload(const std::string& name);
    // Esc and a new drag-out: nothing pending is waited for any more, and what still
    // arrives of a large file is not taken for a later request's.
    void ForgetPendingDownloads();

    // The whole raw message of FROM_GAME_FILE_DATA.
    void HandleRawData(std::string_view block);
    void LargeFileStart(const std::string& name);
    void LargeFileEnd(const std::string& name);
    void DownloadFailed(const std::string& name);

    void WatchStep();
    // link is null without a game connection.
    void UploadStep(GameLink* link);
    // A drop of local files on the list; false when the whole drop is refused.
    bool QueueDroppedFiles(const QStringList& paths);
    // A queued local file whose name has the write right here.
    bool QueueUpload(const QString& path);
    // The game connection ended: nothing of it is still on its way, so nothing waits for it.
    void sessionClosed();

    QString DownloadPath(std::string_view name) const;
    bool IsPending(std::string_view name) const;
    // The download folder's own files (the window's drag-outs), letter case ignored.
    bool InDownloadFolder(const QString& path) const;

private:
    // The name's oldest row ends as given.
    bool RemovePending(std::string_view name, TransferEnd end);
    std::int64_t AnnouncedSize(std::string_view name) const;
    QString PiecesPath(std::string_view name) const;
    void HandlePiece(const std::string& name, std::string_view content, std::uint32_t modified);
    void DropLargeFile(const std::string& name, const QString& why);
    void OpenDownloadedFile();
    void ReportNoWriteRight(std::string_view name);
    void Enqueue(const QString& path);
    void DropPieces();

    FileBrowserState& m_state;
    FileTransferEvents& m_events;
    const Clock& m_clock;
    TransferList m_transfers;
};
