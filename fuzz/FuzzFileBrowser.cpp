// The file browser's server input: the input is the payload of FROM_GAME_FOLDER_RIGHTS,
// a line feed, and the payload of FROM_GAME_FILE_LIST. The rights become the folder
// tree, and every listed file gets its rights from them, as the browser does.

#include "FuzzCheck.h"

#include "admin/FolderRights.h"
#include "protocol/WireCodec.h"
#include "session/GameMessageDecoders.h"

#include <string>
#include <vector>

namespace {

void CheckTree(std::vector<std::string> folders) {
    const std::vector<std::string> read = folders;
    const std::vector<FolderNode> nodes = RebuildFolders(folders);
    Require(nodes.size() == folders.size());
    for (const std::string& folder : read)
        Require(IndexOfFolder(folders, folder) >= 0);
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
    std::vector<TFolderRight> folderRights;
    std::vector<std::string> folders;
    ReadFolderRights(rights->entries, folderRights, folders);
    for (const TFolderRight& right : folderRights) {
        Require(!right.Wildcard.empty());
        Require(IndexOfFolder(folders, right.Folder) >= 0);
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
        for (const TFolderRight& right : folderRights)
            MatchWildcard(file.Name, right.Wildcard);
    }
    return 0;
}
