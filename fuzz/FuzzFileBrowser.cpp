// The file browser's server input: the input is the payload of FROM_GAME_FOLDER_RIGHTS,
// a line feed, and the payload of FROM_GAME_FILE_LIST. The rights become the folder
// tree, and every listed file gets its rights from them, as the browser does.

#include "FuzzCheck.h"
#include "protocol/FolderRights.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/WireCodec.h"

#include <string>
#include <vector>

namespace {

constexpr std::size_t kFoldersLookedUp = 16;

void CheckTree(std::vector<std::string> folders) {
    const std::vector<std::string> read = folders;
    const std::vector<FolderNode> nodes = RebuildFolders(folders);
    Require(nodes.size() == folders.size());
    // The lookup is a scan; a few folders show it, all of them would make the check quadratic.
    for (std::size_t i = 0; i < read.size() && i < kFoldersLookedUp; ++i)
        Require(IndexOfFolder(folders, read[i]) >= 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int parent = nodes[i].parent;
        Require(parent >= -1 && parent < static_cast<int>(i));
        if (parent >= 0)
            Require(HasPrefix(folders[static_cast<std::size_t>(parent)], folders[i]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = FuzzInput(data, size);
    const std::string_view rightsPayload = TakeUntil(rest, '\n');
    const std::string_view fileListPayload = rest;

    const std::optional<FromGame::FolderRights> rights = DecodeFolderRights(rightsPayload);
    Require(rights.has_value());
    std::vector<FolderRight> folderRights;
    std::vector<std::string> folders;
    ReadFolderRights(rights->entries, folderRights, folders);
    for (std::size_t i = 0; i < folderRights.size(); ++i) {
        Require(!folderRights[i].Wildcard.empty() && folderRights[i].Folder.size() <= kMaxStr1Length);
        if (i < kFoldersLookedUp)
            Require(IndexOfFolder(folders, folderRights[i].Folder) >= 0);
    }
    CheckTree(folders);

    const std::optional<FromGame::FileList> list = DecodeFileList(fileListPayload);
    if (!list)
        return 0;
    for (const FromGame::FileListEntry& file : list->files) {
        const std::string granted = RightsFor(folderRights, list->folder, file.Name);
        // The rights of some matching entry, or none.
        Require(granted.empty() || !file.Name.empty());
        GrantsWrite(granted);
        Require(file.Name.empty() || MatchWildcard(file.Name, "*"));
        Require(!MatchWildcard(file.Name, ""));
        for (std::size_t i = 0; i < folderRights.size() && i < kFoldersLookedUp; ++i)
            MatchWildcard(file.Name, folderRights[i].Wildcard);
    }
    return 0;
}
