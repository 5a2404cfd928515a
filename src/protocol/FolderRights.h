#pragma once

// The account's rights per folder and file-name pattern, as the server sends them
// with the folder list, and the folder tree they span. The window refuses actions
// that need the write right before anything goes out; the server checks again.

#include <string>
#include <string_view>
#include <vector>

struct FolderRight final {
    // The letter "w" anywhere in it grants writing.
    std::string Rights;
    // Up to and including its last "/" or "\", or empty.
    std::string Folder;
    // "*" stands for any non-empty run of characters.
    std::string Wildcard;
};

// Case-sensitive and without backtracking: "*.nw" takes the first ".nw" of a name.
bool MatchWildcard(std::string_view name, std::string_view pattern);

// A later matching entry wins only when its rights contain the result so far.
std::string RightsFor(const std::vector<FolderRight>& folderRights, std::string_view folder,
                      std::string_view fileName);
bool GrantsWrite(std::string_view rights);

// Entries of FROM_GAME_FOLDER_RIGHTS ("rw levels/*.nw") replace both lists; an entry whose
// folder is longer than a file list can name (223 bytes) is left out.
void ReadFolderRights(const std::vector<std::string>& entries, std::vector<FolderRight>& folderRights,
                      std::vector<std::string>& folders);

struct FolderNode final {
    std::string caption;
    // Index of the parent's node in the same list, -1 for a root.
    int parent = -1;
};

// Adds the missing ancestors, sorts the folders and gives one node per folder, in
// the folders' order; parents always come before their children.
std::vector<FolderNode> RebuildFolders(std::vector<std::string>& folders);

// -1 when the folder is not there; letter case is ignored.
int IndexOfFolder(const std::vector<std::string>& folders, std::string_view folder);
