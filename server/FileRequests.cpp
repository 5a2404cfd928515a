#include "FileRequests.h"

#include "FileTree.h"
#include "protocol/FromGameIds.h"
#include "RequestReader.h"
#include "PeerConnection.h"
#include "StaffReplies.h"
#include "StaffSession.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "World.h"

#include <algorithm>

namespace {

// Output waiting for a client beyond this holds further pieces back.
constexpr std::size_t kPumpThreshold = 64 * 1024;
constexpr std::uint64_t kMaxDownloadSize = 64ull * 1024 * 1024;
// Exactly this many bytes are still accepted.
constexpr std::size_t kMaxUploadSize = 1000000;
// One list is one line, and a line has to fit a block once compressed.
constexpr std::size_t kMaxListedFiles = 2000;

std::string FolderRightsText(const std::vector<FolderRightRule>& rights) {
    std::vector<std::string> entries;
    for (const FolderRightRule& right : rights)
        entries.push_back(right.rights + " " + right.folder + right.wildcard);
    return ToCommaList(entries);
}

void SendPiece(StaffSession& session, const FileDownload& download, std::string_view content) {
    std::string data(content);
    data.push_back('\n');
    session.peer->QueueRawMessage(FROM_GAME_FILE_DATA, EncodeNum5(download.modified) + EncodeStr1(download.name),
                                  data);
}

}  // namespace

bool FileRequests::Handle(StaffSession& session, int id, std::string_view payload) {
    const std::string text(TrimControl(payload));
    switch (id) {
    case TO_GAME_OPEN_FILE_BROWSER: OpenBrowser(session); return true;
    case TO_GAME_GET_FILE_LIST: SendFileList(session, std::string(payload)); return true;
    case TO_GAME_CLOSE_FILE_BROWSER: return true;
    case TO_GAME_DOWNLOAD_FILE: Download(session, text); return true;
    case TO_GAME_MOVE_FILES: Move(session, payload); return true;
    case TO_GAME_DELETE_FILE: Delete(session, text); return true;
    case TO_GAME_RENAME_FILE: Rename(session, payload); return true;
    default: return false;
    }
}

void FileRequests::Message(StaffSession& session, const std::string& text) {
    Reply(session, FROM_GAME_FILE_BROWSER_MESSAGE, text);
}

bool FileRequests::Allowed(StaffSession& session, const std::string& folder, const std::string& name, char right) {
    if (!FileTree::IsPlainName(name) || !FileTree::IsPlainFolder(folder)) {
        Message(session, "Invalid file name " + folder + name);
        return false;
    }
    if (RightsFor(session.folderRights, folder, name).find(right) == std::string::npos) {
        Message(session, std::string(right == 'w' ? "No write rights for " : "No read rights for ") + folder + name);
        return false;
    }
    return true;
}

void FileRequests::OpenBrowser(StaffSession& session) {
    Reply(session, FROM_GAME_FOLDER_RIGHTS, FolderRightsText(session.folderRights));
    const std::vector<std::string> folders = FoldersOf(session.folderRights);
    if (folders.empty()) {
        Message(session, "You have no folder rights");
        return;
    }
    const bool keepFolder = std::find(folders.begin(), folders.end(), session.currentFolder) != folders.end();
    SendFileList(session, keepFolder ? session.currentFolder : folders.front());
}

void FileRequests::SendFileList(StaffSession& session, const std::string& folder) {
    const std::vector<std::string> folders = FoldersOf(session.folderRights);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        Message(session, "No rights for the folder " + folder);
        return;
    }
    session.currentFolder = folder;
    std::string payload = EncodeStr1(folder);
    std::vector<FileEntry> files = m_world.files.List(folder);
    if (files.size() > kMaxListedFiles) {
        Message(session, "Only the first " + std::to_string(kMaxListedFiles) + " files of " + folder + " are listed");
        files.resize(kMaxListedFiles);
    }
    for (const FileEntry& file : files) {
        const std::string rights = RightsFor(session.folderRights, folder, file.name);
        if (rights.empty())
            continue;
        const std::string entry = EncodeStr1(file.name) + EncodeStr1(rights) +
                                  EncodeNum5(static_cast<std::int64_t>(std::min<std::uint64_t>(file.size, kMaxNum5))) +
                                  EncodeNum5(file.modified);
        payload += EncodeNum2(static_cast<std::int64_t>(entry.size())) + entry;
    }
    Reply(session, FROM_GAME_FILE_LIST, payload);
}

void FileRequests::Download(StaffSession& session, const std::string& name) {
    const std::string& folder = session.currentFolder;
    const auto file = Allowed(session, folder, name, 'r') ? m_world.files.Stat(folder, name) : std::nullopt;
    if (!file || file->size > kMaxDownloadSize) {
        if (file)
            Message(session, "The file " + folder + name + " is too big to download");
        Reply(session, FROM_GAME_DOWNLOAD_FAILED, name);
        return;
    }
    session.downloads.push_back({folder, name, file->size, 0, file->modified});
    Pump(session);
}

void FileRequests::Pump(StaffSession& session) {
    while (!session.downloads.empty() && session.peer->queuedSize() < kPumpThreshold) {
        FileDownload& download = session.downloads.front();
        const bool large = download.size > kFilePieceSize;
        if (large && download.sent == 0)
            Reply(session, FROM_GAME_LARGE_FILE_START, download.name);
        const auto piece = m_world.files.ReadPiece(download.folder, download.name, download.sent, kFilePieceSize);
        if (!piece) {
            Reply(session, FROM_GAME_DOWNLOAD_FAILED, download.name);
            session.downloads.pop_front();
            continue;
        }
        SendPiece(session, download, *piece);
        download.sent += piece->size();
        // A file that shrank while it was sent ends at what was there.
        if (!large || piece->size() < kFilePieceSize || download.sent >= download.size) {
            if (large)
                Reply(session, FROM_GAME_LARGE_FILE_END, download.name);
            session.downloads.pop_front();
        }
    }
}

void FileRequests::HandleRawMessage(StaffSession& session, std::string_view rawMessage) {
    if (rawMessage.empty() || static_cast<unsigned char>(rawMessage.front()) != TO_GAME_UPLOAD_FILE + 32)
        return;
    RequestReader reader(rawMessage.substr(1));
    std::string name;
    if (!reader.Str1(name)) {
        Message(session, "The upload could not be read");
        return;
    }
    const std::string data = reader.Rest();
    const std::string& folder = session.currentFolder;
    if (!Allowed(session, folder, name, 'w'))
        return;
    if (data.size() > kMaxUploadSize) {
        Message(session, "The file " + folder + name + " is too big to upload");
        return;
    }
    if (m_world.files.Write(folder, name, data) == FileOutcome::Done)
        Message(session, "Uploaded " + folder + name + " (" + std::to_string(data.size()) + " bytes)");
    else
        Message(session, "The file " + folder + name + " could not be written");
}

void FileRequests::Move(StaffSession& session, std::string_view payload) {
    RequestReader reader(payload);
    std::string destination;
    if (!reader.Str1(destination))
        return;
    const std::string& folder = session.currentFolder;
    const std::vector<std::string> folders = FoldersOf(session.folderRights);
    if (std::find(folders.begin(), folders.end(), destination) == folders.end()) {
        Message(session, "No rights for the folder " + destination);
        return;
    }
    for (const std::string& name : FromCommaList(reader.Rest())) {
        if (!Allowed(session, folder, name, 'w') || !Allowed(session, destination, name, 'w'))
            continue;
        switch (m_world.files.Move(folder, name, destination)) {
        case FileOutcome::Done: Message(session, "Moved " + folder + name + " to " + destination); break;
        case FileOutcome::Missing: Message(session, "The file " + folder + name + " does not exist"); break;
        case FileOutcome::Exists: Message(session, "A file " + destination + name + " exists already"); break;
        default: Message(session, "The file " + folder + name + " could not be moved"); break;
        }
    }
}

void FileRequests::Delete(StaffSession& session, const std::string& name) {
    const std::string& folder = session.currentFolder;
    if (!Allowed(session, folder, name, 'w'))
        return;
    switch (m_world.files.Remove(folder, name)) {
    case FileOutcome::Done: Message(session, "Deleted " + folder + name); break;
    case FileOutcome::Missing: Message(session, "The file " + folder + name + " does not exist"); break;
    default: Message(session, "The file " + folder + name + " could not be deleted"); break;
    }
}

void FileRequests::Rename(StaffSession& session, std::string_view payload) {
    RequestReader reader(payload);
    std::string oldName;
    std::string newName;
    if (!reader.Str1(oldName) || !reader.Str1(newName))
        return;
    const std::string& folder = session.currentFolder;
    if (!Allowed(session, folder, oldName, 'w') || !Allowed(session, folder, newName, 'w'))
        return;
    switch (m_world.files.Rename(folder, oldName, newName)) {
    case FileOutcome::Done: Message(session, "Renamed " + folder + oldName + " to " + newName); break;
    case FileOutcome::Missing: Message(session, "The file " + folder + oldName + " does not exist"); break;
    case FileOutcome::Exists: Message(session, "A file with that name already exists"); break;
    default: Message(session, "The file " + folder + oldName + " could not be renamed"); break;
    }
}
