/*
 * Moves files between the staff client and the game server, with all progress kept in the shared
 * TFileBrowserState. A download is first entered as pending; blocks then arrive through
 * HandleRawData, either as one whole file or, between LargeFileStart and LargeFileEnd, as pieces
 * collected in a folder of their own. A file opened for editing is watched, and a changed file
 * time puts it in the upload queue. WatchStep and UploadStep do one round per call, so they have
 * to be called repeatedly.
 */
#include "admin/FileTransfer.h"

#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

// The kind byte of a raw block carries the message id plus 32, the same offset as the name length
// in HandleRawData.
constexpr unsigned char kFileDataByte = FROM_GAME_FILE_DATA + 32;

QString FromLatin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters outside Latin-1 do not survive this conversion.
std::string ToLatin1(const QString& text) {
    return text.toLatin1().toStdString();
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
    return LowerAscii(a) == LowerAscii(b);
}

// True as well when the folder already exists.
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
    // After a short write the temporary file is dropped and whatever stood at the path stays as it
    // was.
    if (file.write(content.data(), static_cast<qint64>(content.size())) != static_cast<qint64>(content.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool AppendToFile(const QString& path, std::string_view content) {
    if (!MakeFolderOf(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(content.data(), static_cast<qint64>(content.size())) == static_cast<qint64>(content.size());
}

// Gives the local copy the time sent by the server. It has to run before OpenDownloadedFile, which
// remembers the file's time as the starting point of the watch.
void SetFileTime(const QString& path, std::uint32_t modified) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(QDateTime::fromSecsSinceEpoch(modified, Qt::UTC), QFileDevice::FileModificationTime);
}

// A missing file counts as 0 bytes, which lets the progress of a large file start from nothing.
qint64 FileSize(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

} // namespace

// The name is appended directly to a folder path, so anything that could lead to another folder is
// refused: "a/b.png" and ".." fail, while "..a" passes. The cast to unsigned matters for Latin-1
// letters, which may be negative as plain char and would then count as below 32.
bool IsSafeDownloadName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 32 || byte == 127 || c == '/' || c == '\\';
    });
}

// Whole seconds since 1970; 0 stands for a file that does not exist.
std::uint32_t FileTime(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    return static_cast<std::uint32_t>(info.lastModified().toSecsSinceEpoch());
}

FileTransfer::FileTransfer(TFileBrowserState& state, FileTransferEvents& events)
    : m_state(state), m_events(events) {}

QString FileTransfer::DownloadPath(std::string_view name) const {
    return m_state.TempFolder + FromLatin1(name);
}

QString FileTransfer::PiecesPath(std::string_view name) const {
    return m_state.piecesFolder + FromLatin1(name);
}

// Pending names are compared without case, but LargeFileName and OpenAfterDownload are compared
// exactly elsewhere.
bool FileTransfer::IsPending(std::string_view name) const {
    return std::any_of(m_state.PendingDownloads.begin(), m_state.PendingDownloads.end(),
                       [name](const std::string& pending) { return SameWithoutCase(pending, name); });
}

// Takes out one entry only, so a file requested twice stays pending until its second arrival.
bool FileTransfer::RemovePending(std::string_view name) {
    auto& pending = m_state.PendingDownloads;
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [name](const std::string& entry) { return SameWithoutCase(entry, name); });
    if (found == pending.end())
        return false;
    pending.erase(found);
    return true;
}

// Sends no request, only notes the name. It has to be noted before the data comes, because blocks
// for names that are not pending are dropped.
bool FileTransfer::AddPendingDownload(const std::string& name) {
    if (!IsSafeDownloadName(name)) {
        m_events.AddStatusLine("Invalid file name " + name);
        return false;
    }
    m_state.PendingDownloads.push_back(name);
    return true;
}

// There is room for one file to open, so a second call replaces the first; the earlier file still
// downloads but is not opened. A refused name leaves the earlier choice in place.
bool FileTransfer::StartEditOrView(const std::string& name, bool forEditing) {
    if (!AddPendingDownload(name))
        return false;
    m_state.OpenAfterDownload = name;
    m_state.OpenForEditing = forEditing;
    return true;
}

// Block layout: kind byte, five bytes of file time, name length plus 32, name, content, and one
// closing byte that is not part of the content. With a length byte of 37 the name has 5 characters
// and the content starts at byte 12; a block of 20 bytes then holds 20 - 8 - 5 = 7 bytes of
// content.
void FileTransfer::HandleRawData(std::string_view block) {
    if (block.size() < 7 || static_cast<unsigned char>(block[0]) != kFileDataByte)
        return;
    const std::uint32_t modified = DecodeNum5(block.substr(1, 5));
    const auto lengthByte = static_cast<unsigned char>(block[6]);
    const std::size_t nameLength = lengthByte < 32 ? 0 : lengthByte - 32u;
    // The 8 is the seven bytes ahead of the name plus the closing one. Without this check the
    // subtraction for the content length below could wrap around.
    if (block.size() < 8 + nameLength)
        return;
    std::string name(block.substr(7, nameLength));
    const std::string_view content = block.substr(7 + nameLength, block.size() - 8 - nameLength);
    // The server drops the extension of lower-case image names.
    if (nameLength > 0 && name == BaseNameOfPath(name))
        name += ".gif";
    // Tested after the extension is added, since the pending entry holds the full name.
    if (!IsSafeDownloadName(name) || !IsPending(name))
        return;

    // Only the name announced by LargeFileStart is collected in pieces; it stays pending until
    // LargeFileEnd, whereas a whole file is finished with this one block.
    const bool wholeFile = name != m_state.LargeFileName;
    QString path;
    if (wholeFile) {
        RemovePending(name);
        m_events.AddStatusLine("Downloaded file " + name);
        path = DownloadPath(name);
        if (!WriteWholeFile(path, content))
            return;
    } else {
        path = PiecesPath(name);
        // Worked out before the append: 32000 bytes on disk and a piece of 1000 show as 33000.
        const qint64 soFar = FileSize(path) + static_cast<qint64>(content.size());
        m_events.AddStatusLine("Downloading big file " + name + ": " + std::to_string(soFar));
        if (!AppendToFile(path, content))
            return;
    }
    SetFileTime(path, modified);
    if (wholeFile && name == m_state.OpenAfterDownload)
        OpenDownloadedFile();
}

void FileTransfer::LargeFileStart(const std::string& name) {
    if (!IsSafeDownloadName(name) || !IsPending(name))
        return;
    // Pieces are appended, so leftovers of an earlier attempt would end up at the front of the new
    // file.
    QFile::remove(DownloadPath(name));
    QFile::remove(PiecesPath(name));
    m_state.LargeFileName = name;
    m_events.AddStatusLine("Downloading big file " + name);
}

void FileTransfer::LargeFileEnd(const std::string& name) {
    // Remembered in a local because LargeFileName is cleared next, and that has to happen even
    // when the name is no longer pending.
    const bool pieces = IsSafeDownloadName(name) && name == m_state.LargeFileName;
    if (pieces)
        m_state.LargeFileName.clear();
    if (!IsSafeDownloadName(name))
        return;
    if (!IsPending(name)) {
        // Forgotten by a drag-out while it arrived: the pieces are not the whole file.
        if (pieces)
            QFile::remove(PiecesPath(name));
        return;
    }
    if (pieces) {
        const QString piecesPath = PiecesPath(name);
        const QString path = DownloadPath(name);
        if (QFileInfo::exists(piecesPath) && MakeFolderOf(path)) {
            // QFile::rename does not replace an existing file, so the old one has to go first.
            QFile::remove(path);
            QFile::rename(piecesPath, path);
        }
    }
    RemovePending(name);
    m_events.AddStatusLine("Downloaded file " + name);
    if (name == m_state.OpenAfterDownload)
        OpenDownloadedFile();
}

void FileTransfer::DownloadFailed(const std::string& name) {
    if (!IsSafeDownloadName(name) || !IsPending(name))
        return;
    RemovePending(name);
    if (name == m_state.OpenAfterDownload)
        m_state.OpenAfterDownload.clear();
    // A drag-out that waits for this file still finds one.
    WriteWholeFile(DownloadPath(name), {});
    m_events.AddStatusLine("Download of " + name + " failed");
}

// Needs OpenAfterDownload still set, and clears it once the path is built. Only one file is
// watched at a time: opening another for editing ends the earlier watch, while opening for viewing
// leaves it running.
void FileTransfer::OpenDownloadedFile() {
    const QString path = DownloadPath(m_state.OpenAfterDownload);
    if (m_state.OpenForEditing) {
        m_state.WatchedFile = path;
        m_state.WatchedFolder = m_state.CurrentFolder;
        m_state.WatchedTime = FileTime(path);
        m_state.WatchElapsed = 0;
    }
    m_state.OpenAfterDownload.clear();
    m_events.OpenWithDesktop(path);
}

void FileTransfer::ReportNoWriteRight(std::string_view name) {
    m_events.AddStatusLine("No write rights for " + m_state.CurrentFolder + std::string(name));
}

// Counts kPollIntervalMs per call instead of reading a clock, so the caller has to keep to that
// interval.
void FileTransfer::WatchStep() {
    if (m_state.WatchedFile.isEmpty())
        return;
    m_state.WatchElapsed += kPollIntervalMs;
    if (m_state.WatchElapsed < kWatchIntervalMs)
        return;
    m_state.WatchElapsed = 0;
    const std::string name = FileNameOfPath(ToLatin1(m_state.WatchedFile));
    // Being downloaded again, or the user looks at another folder: the watch waits.
    if (IsPending(name) || m_state.WatchedFolder != m_state.CurrentFolder)
        return;
    // A file grown past the upload limit ends the watch.
    if (FileSize(m_state.WatchedFile) > kMaxUploadSize) {
        m_state.WatchedFile.clear();
        return;
    }
    const std::uint32_t time = FileTime(m_state.WatchedFile);
    if (time == m_state.WatchedTime)
        return;
    if (GrantsWrite(RightsFor(m_state.FolderRights, m_state.CurrentFolder, name)))
        m_state.UploadQueue.push_back(m_state.WatchedFile);
    else
        ReportNoWriteRight(name);
    // Taken over even without the write right, so one save gives one message and not one on every
    // check.
    m_state.WatchedTime = time;
}

// Sends queued files until the queue is empty or the link has kUploadBacklogLimit bytes waiting;
// the rest is left for a later call. The early return on an empty queue keeps idle calls from
// asking for the file list, which is wanted only after the last upload.
void FileTransfer::UploadStep(GameLink* link) {
    if (m_state.UploadQueue.empty() || link == nullptr)
        return;
    while (true) {
        if (m_state.UploadQueue.empty()) {
            if (!m_state.CurrentFolder.empty())
                link->SendToGame(TO_GAME_GET_FILE_LIST, m_state.CurrentFolder);
            return;
        }
        if (link->unsentBytes() >= kUploadBacklogLimit)
            return;
        const QString path = m_state.UploadQueue.front();
        m_state.UploadQueue.pop_front();
        QFile file(path);
        // A file that grew past the limit since it was queued is refused as at the drop.
        if (file.size() > kMaxUploadSize) {
            m_events.AddStatusLine("File " + ToLatin1(path) + " is too big to upload (max 64k)");
            continue;
        }
        // The path has already left the queue, so the next call goes on with the file after it.
        if (!file.open(QIODevice::ReadOnly)) {
            m_events.UploadUnreadable(path);
            return;
        }
        // One byte more than allowed is asked for, so a file that grew after the size check shows
        // up as too big without being read to its end.
        const QByteArray bytes = file.read(kMaxUploadSize + 1);
        if (bytes.size() > kMaxUploadSize) {
            m_events.AddStatusLine("File " + ToLatin1(path) + " is too big to upload (max 64k)");
            continue;
        }
        link->SendUpload(EncodeStr1(FileNameOfPath(ToLatin1(path))),
                         std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
}

// The watch on an edited file is not touched here.
void FileTransfer::SessionClosed() {
    m_state.UploadQueue.clear();
    m_state.PendingDownloads.clear();
    m_state.OpenAfterDownload.clear();
    // Left set, it would take the next session's whole file of that name for a piece.
    if (!m_state.LargeFileName.empty()) {
        QFile::remove(PiecesPath(m_state.LargeFileName));
        m_state.LargeFileName.clear();
    }
}

// The right is checked against the folder open at this moment; UploadStep does not check it again.
bool FileTransfer::QueueUpload(const QString& path) {
    const std::string name = FileNameOfPath(ToLatin1(path));
    if (!GrantsWrite(RightsFor(m_state.FolderRights, m_state.CurrentFolder, name))) {
        ReportNoWriteRight(name);
        return false;
    }
    m_state.UploadQueue.push_back(path);
    return true;
}

// The first loop judges the drop as a whole, so one folder or one file from the download folder
// refuses everything before anything is queued. The second judges each file alone, and the result
// is true even if some were too big or lacked the right.
bool FileTransfer::QueueDroppedFiles(const QStringList& paths) {
    const std::string ownFolder = LowerAscii(ToLatin1(m_state.TempFolder));
    for (const QString& path : paths) {
        // Files from the download folder are this window's own drag-outs.
        if (!QFileInfo(path).isFile() || HasPrefix(ownFolder, LowerAscii(ToLatin1(path))))
            return false;
    }
    for (const QString& path : paths) {
        if (FileSize(path) > kMaxUploadSize)
            m_events.AddStatusLine("File " + ToLatin1(path) + " is too big to upload (max 64k)");
        else
            QueueUpload(path);
    }
    return true;
}
