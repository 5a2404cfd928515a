/*
 * Carries files between the game server and the disk, driven by incoming messages and by repeated
 * calls of WatchStep and UploadStep. A download is first noted as pending with its announced size;
 * its content then comes as one block through HandleRawData, or as pieces between LargeFileStart
 * and LargeFileEnd, and must match that size. A file opened for editing is watched, and a change
 * on disk puts it into the upload queue that UploadStep empties. The browser state is held by
 * reference, and the transfer rows must be finished in step with its lists.
 */
#include "core/FileTransfer.h"

#include "core/SendFailureText.h"
#include "core/WireText.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

// The message id as it stands in the block, raised by 32 like the name length byte that
// HandleRawData reads.
constexpr unsigned char kFileDataByte = FROM_GAME_FILE_DATA + 32;

bool SameWithoutCase(std::string_view a, std::string_view b) {
    return LowerAscii(a) == LowerAscii(b);
}

// Creates missing parent folders as well; a folder that already exists counts as success.
bool MakeFolderOf(const QString& path) {
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

// Under a temporary name, then renamed over whatever stood at the path.
bool WriteWholeFile(const QString& path, std::string_view content) {
    if (!MakeFolderOf(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as a failure. Once cancelled, the temporary file is discarded and an
    // older file at the path keeps its content.
    if (file.write(content.data(), static_cast<qint64>(content.size())) != static_cast<qint64>(content.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Creates the file if it is missing and otherwise adds at its end, so leftovers of an earlier
// download must be gone before the first piece; LargeFileStart sees to that.
bool AppendToFile(const QString& path, std::string_view content) {
    if (!MakeFolderOf(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(content.data(), static_cast<qint64>(content.size())) == static_cast<qint64>(content.size());
}

void SetFileTime(const QString& path, std::uint32_t modified) {
    QFile file(path);
    // Qt sets a file's time only while the file is open. If it cannot be opened, the file keeps
    // the time it was written.
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(QDateTime::fromSecsSinceEpoch(modified, Qt::UTC), QFileDevice::FileModificationTime);
}

// A missing file counts as 0 bytes, which lets HandlePiece add the first piece to nothing without
// a special case.
qint64 FileSize(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

QString SizeMismatchText(std::string_view name, qint64 arrived, std::int64_t announced) {
    return QCoreApplication::translate("FileTransfer", "Download of %1 failed: %2 bytes arrived, the folder list gives %3")
        .arg(TextFromWire(name), QString::number(arrived), QString::number(announced));
}

} // namespace

QString TooBigText(const QString& path) {
    return QCoreApplication::translate("FileTransfer", "File %1 is too big to upload (max 64k)").arg(path);
}

// The name comes from outside and becomes part of a local path. A separator in it would lead to
// another folder, and "." and ".." name folders, not files.
bool IsSafeDownloadName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // A plain char may be signed: without the cast a byte from 128 up could be negative, fall
        // below 32 and refuse names with such letters.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 32 || byte == 127 || c == '/' || c == '\\';
    });
}

std::uint32_t FileTime(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    return static_cast<std::uint32_t>(info.lastModified().toSecsSinceEpoch());
}

// Either the wire bytes or a refusal text is filled, never both. Callers that ignore the refusal
// get an empty name.
UploadName UploadNameOf(const QString& path) {
    const WireTextResult wire = TextToWire(QFileInfo(path).fileName());
    if (!wire.ok())
        return {{}, QCoreApplication::translate("FileTransfer", "The name of %1 cannot be uploaded. %2").arg(path, UnsendableTextMessage(wire.unsendable))};
    std::string name = FileNameOfPath(wire.bytes);
    // The limit counts wire bytes. A length byte raised by 32 ends at 255, which leaves the 223
    // that the text gives.
    if (name.size() > kMaxStr1Length)
        return {{}, QCoreApplication::translate("FileTransfer", "The name of %1 is longer than 223 characters; it was not uploaded.").arg(path)};
    return {std::move(name), {}};
}

FileTransfer::FileTransfer(FileBrowserState& state, FileTransferEvents& events, const Clock& clock)
    : m_state(state), m_events(events), m_clock(clock), m_transfers(clock) {}

QString FileTransfer::DownloadPath(std::string_view name) const {
    // The name is put straight behind the folder, so TempFolder must end in a separator; the same
    // goes for piecesFolder below.
    return m_state.TempFolder + TextFromWire(name);
}

QString FileTransfer::PiecesPath(std::string_view name) const {
    return m_state.piecesFolder + TextFromWire(name);
}

bool FileTransfer::InDownloadFolder(const QString& path) const {
    // The path is cleaned first, which resolves ".." and turns the separators into slashes.
    // TempFolder is compared as it stands, so it must already have that form.
    return QDir::cleanPath(path).startsWith(m_state.TempFolder, Qt::CaseInsensitive);
}

std::int64_t FileTransfer::AnnouncedSize(std::string_view name) const {
    const auto found = m_state.AnnouncedSizes.find(LowerAscii(name));
    // No content has a size of -1, so a download without an announced size fails the size checks
    // instead of passing as an empty file.
    return found == m_state.AnnouncedSizes.end() ? -1 : found->second;
}

bool FileTransfer::IsPending(std::string_view name) const {
    return std::any_of(m_state.PendingDownloads.begin(), m_state.PendingDownloads.end(),
                       [name](const std::string& pending) { return SameWithoutCase(pending, name); });
}

// Ends one request for the name, not all of them: the same file may be pending twice. Gives false
// and changes nothing if none is pending.
bool FileTransfer::RemovePending(std::string_view name, TransferEnd end) {
    auto& pending = m_state.PendingDownloads;
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [name](const std::string& entry) { return SameWithoutCase(entry, name); });
    if (found == pending.end())
        return false;
    pending.erase(found);
    if (const std::optional<int> row = m_transfers.FindDownload(name))
        m_transfers.Finish(*row, end);
    // Asked after the entry is gone. Another request for the same name still needs the size to
    // check its own answer, so the size goes with the last one.
    if (!IsPending(name))
        m_state.AnnouncedSizes.erase(LowerAscii(name));
    return true;
}

// Notes the request in the pending list, the sizes and the transfer rows; nothing is sent to the
// server here. A second request for the same name replaces the announced size, as that is kept
// once per lower-cased name.
bool FileTransfer::AddPendingDownload(const std::string& name, std::int64_t size) {
    if (!IsSafeDownloadName(name)) {
        m_events.AddStatusText(QCoreApplication::translate("FileTransfer", "Invalid file name %1").arg(TextFromWire(name)));
        return false;
    }
    m_state.PendingDownloads.push_back(name);
    m_state.AnnouncedSizes[LowerAscii(name)] = size;
    m_transfers.Add(TransferKind::Download, name, {}, size);
    return true;
}

bool FileTransfer::StartEditOrView(const std::string& name, std::int64_t size, bool forEditing) {
    if (!AddPendingDownload(name, size))
        return false;
    // There is room for one name: a later call takes the place of an earlier one, whose file still
    // arrives but is no longer opened.
    m_state.OpenAfterDownload = name;
    m_state.OpenForEditing = forEditing;
    return true;
}

// Says nothing to the user; the callers add their own status text with the reason.
void FileTransfer::WithdrawDownload(const std::string& name) {
    RemovePending(name, TransferEnd::Failed);
    if (name == m_state.OpenAfterDownload)
        m_state.OpenAfterDownload.clear();
}

void FileTransfer::DropPieces() {
    if (!m_state.LargeFileName.empty()) {
        QFile::remove(PiecesPath(m_state.LargeFileName));
        // The name stays set on purpose of the flag: further blocks of that name still reach
        // HandlePiece, which drops them until LargeFileEnd clears both.
        m_state.LargeFileDropped = true;
    }
}

void FileTransfer::ForgetPendingDownloads() {
    m_state.PendingDownloads.clear();
    m_state.AnnouncedSizes.clear();
    // Walks a copy, so that whatever Finish does to the rows cannot upset the loop.
    for (const TransferRow& row : std::vector<TransferRow>(m_transfers.Rows())) {
        if (row.kind != TransferKind::Download || row.finished())
            continue;
        m_transfers.Finish(row.id, TransferEnd::Cancelled);
        // However a download ends unfinished, the status pane says so, as Cancel does.
        m_events.AddStatusText(
            QCoreApplication::translate("FileTransfer", "Download of %1 cancelled").arg(TextFromWire(row.name)));
    }
    DropPieces();
}

void FileTransfer::Cancel(int transferId) {
    const TransferRow* found = m_transfers.Row(transferId);
    // An unknown id or a transfer that has already ended is left alone, so a second cancel reports
    // nothing.
    if (found == nullptr || found->finished())
        return;
    // Copied before Finish, as the pointer leads into the list that Finish works on and the name
    // and path are needed to the end.
    const TransferRow row = *found;
    m_transfers.Finish(transferId, TransferEnd::Cancelled);
    if (row.kind == TransferKind::Upload) {
        auto& queue = m_state.UploadQueue;
        const auto queued = std::find(queue.begin(), queue.end(), row.localPath);
        if (queued != queue.end())
            queue.erase(queued);
        m_events.AddStatusText(QCoreApplication::translate("FileTransfer", "Upload of %1 cancelled").arg(TextFromWire(row.name)));
        return;
    }
    auto& pending = m_state.PendingDownloads;
    // Erased here and not through RemovePending, which finds a row by name and would finish that
    // too, perhaps the row of a second request for the same file.
    const auto entry = std::find_if(pending.begin(), pending.end(),
                                    [&row](const std::string& name) { return SameWithoutCase(name, row.name); });
    if (entry != pending.end())
        pending.erase(entry);
    if (SameWithoutCase(row.name, m_state.OpenAfterDownload))
        m_state.OpenAfterDownload.clear();
    // If the same file is still wanted by another request, its size and the pieces that arrived
    // stay for that one.
    if (!IsPending(row.name)) {
        m_state.AnnouncedSizes.erase(LowerAscii(row.name));
        // What already arrived goes, and the rest of the answer is dropped as it comes.
        if (SameWithoutCase(row.name, m_state.LargeFileName))
            DropPieces();
    }
    m_events.AddStatusText(QCoreApplication::translate("FileTransfer", "Download of %1 cancelled").arg(TextFromWire(row.name)));
}

// Byte 0 is the id, bytes 1 to 5 the time, byte 6 the name length plus 32; then come the name, the
// content and one last byte that is left out. A block of 20 bytes with a name of 5 has its content
// at 12 to 18, 7 bytes.
void FileTransfer::HandleRawData(std::string_view block) {
    if (block.size() < 7 || static_cast<unsigned char>(block[0]) != kFileDataByte)
        return;
    const std::uint32_t modified = DecodeNum5(block.substr(1, 5));
    const auto lengthByte = static_cast<unsigned char>(block[6]);
    // A length byte below 32 would wrap round when 32 is taken off. It counts as 0 instead, and
    // the empty name is turned away below.
    const std::size_t nameLength = lengthByte < 32 ? 0 : lengthByte - 32u;
    // Without this the unsigned subtraction for the content length could wrap to a huge number.
    if (block.size() < 8 + nameLength)
        return;
    std::string name(block.substr(7, nameLength));
    const std::string_view content = block.substr(7 + nameLength, block.size() - 8 - nameLength);
    // The server drops the extension of lower-case image names.
    if (nameLength > 0 && name == BaseNameOfPath(name))
        name += ".gif";
    // Comes after the extension is put back, because requests are pending under the full name. A
    // block nobody waits for is dropped without a message.
    if (!IsSafeDownloadName(name) || !IsPending(name))
        return;

    if (name == m_state.LargeFileName) {
        HandlePiece(name, content, modified);
        return;
    }
    // Read before RemovePending, which may erase the size.
    const std::int64_t announced = AnnouncedSize(name);
    if (static_cast<std::int64_t>(content.size()) != announced) {
        RemovePending(name, TransferEnd::Failed);
        if (name == m_state.OpenAfterDownload)
            m_state.OpenAfterDownload.clear();
        m_events.AddStatusText(SizeMismatchText(name, static_cast<qint64>(content.size()), announced));
        return;
    }
    const QString path = DownloadPath(name);
    const bool written = WriteWholeFile(path, content);
    RemovePending(name, written ? TransferEnd::Done : TransferEnd::Failed);
    m_events.AddStatusText(
        QCoreApplication::translate("FileTransfer", "Downloaded file %1").arg(TextFromWire(name)));
    if (!written)
        return;
    // Must come before OpenDownloadedFile, which takes the file's time as the starting point of
    // the watch. Set later, it would look like an edit and cause an upload.
    SetFileTime(path, modified);
    if (name == m_state.OpenAfterDownload)
        OpenDownloadedFile();
}

void FileTransfer::HandlePiece(const std::string& name, std::string_view content, std::uint32_t modified) {
    if (m_state.LargeFileDropped)
        return;
    const QString path = PiecesPath(name);
    // The pieces file is its own counter: with 40000 bytes on disk and a piece of 30000 the total
    // is 70000.
    const qint64 soFar = FileSize(path) + static_cast<qint64>(content.size());
    const std::int64_t announced = AnnouncedSize(name);
    // Too much can be told at once; too little is judged in LargeFileEnd, when no more pieces
    // come.
    if (soFar > announced) {
        DropLargeFile(name, SizeMismatchText(name, soFar, announced));
        return;
    }
    m_events.AddStatusText(QCoreApplication::translate("FileTransfer", "Downloading big file %1: %2").arg(TextFromWire(name), QString::number(soFar)));
    // Appending changes the file's time, so it is set again after each piece. A piece that could
    // not be written shows up as a wrong size at the end.
    if (AppendToFile(path, content))
        SetFileTime(path, modified);
    // Last: whoever watches the progress may cancel the download right there.
    if (const std::optional<int> row = m_transfers.FindDownload(name))
        m_transfers.SetDone(*row, soFar);
}

// Ends the request as failed but keeps LargeFileName, so later pieces are still recognised and
// dropped. LargeFileEnd sees the flag and stays silent, which leaves one report for the user.
void FileTransfer::DropLargeFile(const std::string& name, const QString& why) {
    QFile::remove(PiecesPath(name));
    m_state.LargeFileDropped = true;
    WithdrawDownload(name);
    m_events.AddStatusText(why);
}

void FileTransfer::LargeFileStart(const std::string& name) {
    if (!IsSafeDownloadName(name))
        return;
    if (!IsPending(name)) {
        // The answer to a forgotten request: its pieces are known as pieces and dropped,
        // never taken for whole files of a request made since.
        if (m_state.LargeFileName.empty()) {
            m_state.LargeFileName = name;
            m_state.LargeFileDropped = true;
        }
        return;
    }
    // Both old files go: a leftover in the pieces folder would be counted as bytes that already
    // arrived.
    QFile::remove(DownloadPath(name));
    QFile::remove(PiecesPath(name));
    m_state.LargeFileName = name;
    m_state.LargeFileDropped = false;
    m_events.AddStatusText(QCoreApplication::translate("FileTransfer", "Downloading big file %1").arg(TextFromWire(name)));
}

void FileTransfer::LargeFileEnd(const std::string& name) {
    if (!IsSafeDownloadName(name))
        return;
    // Both facts are taken before the state is cleared. The clearing comes ahead of the early
    // returns, or the next whole file of that name would be treated as a piece.
    const bool pieces = name == m_state.LargeFileName;
    const bool dropped = pieces && m_state.LargeFileDropped;
    if (pieces) {
        m_state.LargeFileName.clear();
        m_state.LargeFileDropped = false;
    }
    // Already reported, or the end of an answer nobody waits for.
    if (dropped)
        return;
    if (!IsPending(name)) {
        // Forgotten by a drag-out while it arrived: the pieces are not the whole file.
        if (pieces)
            QFile::remove(PiecesPath(name));
        return;
    }
    if (pieces) {
        const QString piecesPath = PiecesPath(name);
        const qint64 arrived = FileSize(piecesPath);
        const std::int64_t announced = AnnouncedSize(name);
        if (arrived != announced) {
            QFile::remove(piecesPath);
            WithdrawDownload(name);
            m_events.AddStatusText(SizeMismatchText(name, arrived, announced));
            return;
        }
        const QString path = DownloadPath(name);
        // A file announced with 0 bytes may have no pieces file at all, which is no mismatch, so
        // its presence is asked first.
        if (QFileInfo::exists(piecesPath) && MakeFolderOf(path)) {
            // QFile::rename does not replace an existing file, so the target has to go first.
            QFile::remove(path);
            QFile::rename(piecesPath, path);
        }
    }
    RemovePending(name, TransferEnd::Done);
    m_events.AddStatusText(QCoreApplication::translate("FileTransfer", "Downloaded file %1").arg(TextFromWire(name)));
    if (name == m_state.OpenAfterDownload)
        OpenDownloadedFile();
}

void FileTransfer::DownloadFailed(const std::string& name) {
    if (!IsSafeDownloadName(name) || !IsPending(name))
        return;
    // The row is finished and the wish to open the file is dropped before the empty file is
    // written, so that file is not opened.
    RemovePending(name, TransferEnd::Failed);
    if (name == m_state.OpenAfterDownload)
        m_state.OpenAfterDownload.clear();
    // A drag-out that waits for this file still finds one.
    WriteWholeFile(DownloadPath(name), {});
    m_events.AddStatusText(QCoreApplication::translate("FileTransfer", "Download of %1 failed").arg(TextFromWire(name)));
}

void FileTransfer::OpenDownloadedFile() {
    // Built before OpenAfterDownload is cleared, since the path comes from that name.
    const QString path = DownloadPath(m_state.OpenAfterDownload);
    if (m_state.OpenForEditing) {
        // One file is watched at a time, and this takes the place of an earlier one. WatchedTime
        // follows the local file and WatchedServerTime the server's listing; they begin equal
        // because the download was given the server's time.
        m_state.WatchedFile = path;
        m_state.WatchedFolder = m_state.CurrentFolder;
        m_state.WatchedTime = FileTime(path);
        m_state.WatchedServerTime = m_state.WatchedTime;
        m_state.WatchedUploadSent = false;
        m_state.WatchCheckedAt = m_clock.UtcMillisecondsNow();
    }
    m_state.OpenAfterDownload.clear();
    m_events.OpenWithDesktop(path);
}

void FileTransfer::ReportNoWriteRight(std::string_view name) {
    m_events.AddStatusText(QCoreApplication::translate("FileTransfer", "No write rights for %1").arg(TextFromWire(m_state.CurrentFolder) + TextFromWire(name)));
}

// Uploads the watched file again when its time on disk changes. A step that finds the pause not
// yet over, the file pending or another folder shown leaves WatchedTime alone, so a change made
// meanwhile is noticed later.
void FileTransfer::WatchStep() {
    if (m_state.WatchedFile.isEmpty())
        return;
    // On the clock: a poll that comes late, or a busy one, must not stretch the watch.
    const std::int64_t now = m_clock.UtcMillisecondsNow();
    if (now - m_state.WatchCheckedAt < kWatchIntervalMs)
        return;
    m_state.WatchCheckedAt = now;
    const std::string name = UploadNameOf(m_state.WatchedFile).bytes;
    // Being downloaded again, or the user looks at another folder: the watch waits.
    if (IsPending(name) || m_state.WatchedFolder != m_state.CurrentFolder)
        return;
    // A file past the upload limit ends the watch; opening it for editing again starts a new one.
    if (FileSize(m_state.WatchedFile) > kMaxUploadSize) {
        m_state.WatchedFile.clear();
        return;
    }
    const std::uint32_t time = FileTime(m_state.WatchedFile);
    if (time == m_state.WatchedTime)
        return;
    // Taken before the question: the poll goes on while it is asked, and asks once.
    m_state.WatchedTime = time;
    // WatchedTime is already updated, so missing rights are reported once per save and not at
    // every step.
    if (!GrantsWrite(RightsFor(m_state.FolderRights, m_state.CurrentFolder, name))) {
        ReportNoWriteRight(name);
        return;
    }
    const QString watched = m_state.WatchedFile;
    const std::optional<std::uint32_t> listed = m_events.ListedTime(name);
    // Asks only if the server's copy changed since it was last known. With a known time of 1000, a
    // listing of 1000 uploads at once and one of 1500 asks first. After an upload of our own a new
    // time is expected, so there is no question until FileListShown has taken it over.
    if (listed && *listed != m_state.WatchedServerTime && !m_state.WatchedUploadSent) {
        // Another file may be watched by the time the answer is there; then the answer no longer
        // fits and nothing is queued.
        if (!m_events.ConfirmOverwrite(name) || m_state.WatchedFile != watched)
            return;
    }
    Enqueue(watched);
}

// Checks neither name, rights nor size; the callers and UploadStep do. The path ties the queue
// entry to its row, which is how Cancel and UploadStep match the two.
void FileTransfer::Enqueue(const QString& path) {
    m_state.UploadQueue.push_back(path);
    m_transfers.Add(TransferKind::Upload, UploadNameOf(path).bytes, path, FileSize(path));
}

void FileTransfer::FileListShown() {
    if (!m_state.WatchedUploadSent || m_state.WatchedFile.isEmpty() ||
        m_state.WatchedFolder != m_state.CurrentFolder)
        return;
    const std::optional<std::uint32_t> listed = m_events.ListedTime(UploadNameOf(m_state.WatchedFile).bytes);
    // The first different time after our upload is taken as that upload's own: with 1000 known and
    // 1600 listed, 1600 becomes the known time. A listing that still shows 1000 leaves the flag
    // set for the next one.
    if (listed && *listed != m_state.WatchedServerTime) {
        m_state.WatchedServerTime = *listed;
        m_state.WatchedUploadSent = false;
    }
}

// Sends queued files until the queue is empty or the link has enough waiting. A refused name or a
// file that is too big costs just that file; an unreadable file or a failed send ends the call,
// and the rest stays queued for the next one.
void FileTransfer::UploadStep(GameLink* link) {
    if (m_state.UploadQueue.empty() || link == nullptr)
        return;
    while (true) {
        // Reached only after this call took at least one file from the queue, since an empty queue
        // returned above. The list is thus asked for once per emptied queue.
        if (m_state.UploadQueue.empty()) {
            // Only a refresh nobody asked for: without it the list shows the uploads at the next look.
            if (!m_state.CurrentFolder.empty())
                static_cast<void>(link->SendToGame(TO_GAME_GET_FILE_LIST, m_state.CurrentFolder));
            return;
        }
        // Checked before a file is taken out, so the file keeps its place for the next call.
        if (link->unsentBytes() >= kUploadBacklogLimit)
            return;
        const QString path = m_state.UploadQueue.front();
        // Out of the queue before the outcome is known: a file that fails is not tried again by
        // itself.
        m_state.UploadQueue.pop_front();
        const std::optional<int> row = m_transfers.FindUpload(path);
        // Ended before it is reported: a box that reports it runs the poll meanwhile.
        const auto finish = [&](TransferEnd end) {
            if (row)
                m_transfers.Finish(*row, end);
        };
        const UploadName name = UploadNameOf(path);
        if (!name.refusal.isEmpty()) {
            finish(TransferEnd::Failed);
            m_events.UploadRefused(name.refusal);
            continue;
        }
        QFile file(path);
        // A file that grew past the limit since it was queued is refused as at the drop.
        if (file.size() > kMaxUploadSize) {
            finish(TransferEnd::Failed);
            m_events.AddStatusText(TooBigText(path));
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            finish(TransferEnd::Failed);
            m_events.UploadUnreadable(path);
            return;
        }
        // One byte more than allowed is asked for, so a file that grew after the size check is
        // noticed here instead of being sent cut off.
        const QByteArray bytes = file.read(kMaxUploadSize + 1);
        if (bytes.size() > kMaxUploadSize) {
            finish(TransferEnd::Failed);
            m_events.AddStatusText(TooBigText(path));
            continue;
        }
        const SendResult sent = link->SendUpload(
            EncodeStr1(name.bytes), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        // Done means the link has taken the upload into its queue, not that the server has stored
        // it.
        finish(sent == SendResult::Queued ? TransferEnd::Done : TransferEnd::Failed);
        if (sent != SendResult::Queued) {
            m_events.UploadNotSent(sent);
            return;
        }
        // Tells WatchStep and FileListShown that the next new time in the listing comes from this
        // upload.
        if (path == m_state.WatchedFile)
            m_state.WatchedUploadSent = true;
    }
}

void FileTransfer::sessionClosed() {
    // Nothing of them goes on: the panel and the status pane say so, as after a Cancel.
    for (const TransferRow& row : std::vector<TransferRow>(m_transfers.Rows())) {
        if (row.finished())
            continue;
        m_transfers.Finish(row.id, TransferEnd::Cancelled);
        // Marked for translation here, translated with the row's name below.
        const char* text = row.kind == TransferKind::Download
                               ? QT_TRANSLATE_NOOP("FileTransfer", "Download of %1 cancelled")
                               : QT_TRANSLATE_NOOP("FileTransfer", "Upload of %1 cancelled");
        m_events.AddStatusText(QCoreApplication::translate("FileTransfer", text).arg(TextFromWire(row.name)));
    }
    m_state.UploadQueue.clear();
    m_state.PendingDownloads.clear();
    m_state.AnnouncedSizes.clear();
    m_state.OpenAfterDownload.clear();
    m_state.LargeFileDropped = false;
    // Left set, it would take the next session's whole file of that name for a piece.
    if (!m_state.LargeFileName.empty()) {
        QFile::remove(PiecesPath(m_state.LargeFileName));
        m_state.LargeFileName.clear();
    }
}

// False means the reason has already been reported. The size is not checked here:
// QueueDroppedFiles does so before the call and UploadStep before sending.
bool FileTransfer::QueueUpload(const QString& path) {
    const UploadName name = UploadNameOf(path);
    if (!name.refusal.isEmpty()) {
        m_events.UploadRefused(name.refusal);
        return false;
    }
    if (!GrantsWrite(RightsFor(m_state.FolderRights, m_state.CurrentFolder, name.bytes))) {
        ReportNoWriteRight(name.bytes);
        return false;
    }
    Enqueue(path);
    return true;
}

// Takes a drop as a whole: one folder, missing file or file from the download folder refuses it
// before anything is queued, hence the two passes. After that the answer is true even if single
// files are refused, as those are reported one by one.
bool FileTransfer::QueueDroppedFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        // Files from the download folder are this window's own drag-outs.
        if (!QFileInfo(path).isFile() || InDownloadFolder(path))
            return false;
    }
    for (const QString& path : paths) {
        if (FileSize(path) > kMaxUploadSize)
            m_events.AddStatusText(TooBigText(path));
        else
            QueueUpload(path);
    }
    return true;
}
