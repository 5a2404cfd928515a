/*
 * Turns the account's folder rights into a lookup for single files and a folder tree for display.
 * ReadFolderRights parses the entries and collects the distinct folders; RebuildFolders then adds
 * the missing ancestors, sorts the list and links each folder to its parent. RightsFor answers
 * which rights apply to a file by folder and wildcard. Folders are told apart without case when
 * the list is built, but RightsFor compares them exactly.
 */
#include "admin/FolderRights.h"

#include "players/TextOrder.h"
#include "protocol/WireCodec.h"

#include <algorithm>

// Works through both strings from the left, dropping what has matched. "cave*.nw" against
// "cave12.nw": "cave" is cut from both, ".nw" is found after "12", and both are empty, which is a
// match. An empty name or pattern does not match.
bool MatchWildcard(std::string_view name, std::string_view pattern) {
    while (true) {
        if (pattern.empty() || name.empty())
            return false;
        if (pattern.front() != '*') {
            const std::size_t literal = std::min(pattern.find('*'), pattern.size());
            if (name.substr(0, literal) != pattern.substr(0, literal))
                return false;
            name.remove_prefix(literal);
            pattern.remove_prefix(literal);
        } else {
            if (pattern.size() == 1)
                return true;
            pattern.remove_prefix(1);
            const std::size_t segmentEnd = std::min(pattern.find('*'), pattern.size());
            const std::string_view segment = pattern.substr(0, segmentEnd);
            // The star takes up as little as possible: the earliest place of the segment counts,
            // and the search does not come back to try a later one.
            const std::size_t found = name.find(segment);
            if (found == std::string_view::npos)
                return false;
            name.remove_prefix(found + segment.size());
            pattern.remove_prefix(segmentEnd);
        }
        if (pattern.empty() && name.empty())
            return true;
    }
}

std::string RightsFor(const std::vector<TFolderRight>& folderRights, std::string_view folder,
                      std::string_view fileName) {
    std::string result;
    if (fileName.empty())
        return result;
    for (const TFolderRight& entry : folderRights) {
        if (entry.Folder != folder || !MatchWildcard(fileName, entry.Wildcard))
            continue;
        // A later entry replaces the result only if its rights contain the earlier ones as a run
        // of letters. After "r", "rw" takes over; after "rw", a further "r" changes nothing, so
        // the order of such entries does not matter.
        if (result.empty() || entry.Rights.find(result) != std::string::npos)
            result = entry.Rights;
    }
    return result;
}

bool GrantsWrite(std::string_view rights) {
    return rights.find('w') != std::string_view::npos;
}

int IndexOfFolder(const std::vector<std::string>& folders, std::string_view folder) {
    const std::string lowered = LowerAscii(folder);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (LowerAscii(folders[i]) == lowered)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// The first spelling stays: once "levels/" is listed, "Levels/" adds nothing.
void AddFolder(std::vector<std::string>& folders, std::string_view folder) {
    if (IndexOfFolder(folders, folder) < 0)
        folders.emplace_back(folder);
}

bool EndsInSeparator(std::string_view folder) {
    return !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
}

} // namespace

void ReadFolderRights(const std::vector<std::string>& entries, std::vector<TFolderRight>& folderRights,
                      std::vector<std::string>& folders) {
    folderRights.clear();
    folders.clear();
    for (const std::string& entry : entries) {
        const std::size_t blank = entry.find(' ');
        if (blank == std::string::npos)
            continue;
        const std::string_view folderAndPattern = TrimControl(std::string_view(entry).substr(blank + 1));
        TFolderRight right{entry.substr(0, blank), FolderOfPath(folderAndPattern),
                           FileNameOfPath(folderAndPattern)};
        if (right.Wildcard.empty())
            continue;
        AddFolder(folders, right.Folder);
        folderRights.push_back(std::move(right));
    }
}

// Changes the given list as well: afterwards node i describes folders[i], and a parent is an index
// into that same list, or -1 at the top level.
std::vector<FolderNode> RebuildFolders(std::vector<std::string>& folders) {
    // From the last to the first, so that ancestors added on the way are not walked again.
    for (std::size_t i = folders.size(); i-- > 0;) {
        // A copy, because AddFolder may grow the vector and move its strings.
        const std::string folder = folders[i];
        for (std::size_t slash = folder.find('/'); slash != std::string::npos;
             slash = folder.find('/', slash + 1))
            AddFolder(folders, std::string_view(folder).substr(0, slash + 1));
    }
    // The parent search below looks only at earlier entries, so it relies on a folder being sorted
    // ahead of the folders inside it.
    SortWithoutCase(folders);

    std::vector<FolderNode> nodes;
    nodes.reserve(folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string& folder = folders[i];
        int parent = -1;
        std::size_t parentLength = 0;
        for (std::size_t j = 0; j < i; ++j) {
            const std::string& candidate = folders[j];
            // The longest matching prefix wins, which is the nearest ancestor:
            // "levels/caves/deep/" goes under "levels/caves/" and not under "levels/".
            if (!candidate.empty() && candidate.size() > parentLength && HasPrefix(candidate, folder)) {
                parent = static_cast<int>(j);
                parentLength = candidate.size();
            }
        }
        // Only the part below the parent is shown: "levels/caves/" under "levels/" loses 7
        // characters and then the closing slash, leaving "caves".
        std::string caption = folder.substr(parentLength);
        if (EndsInSeparator(caption))
            caption.pop_back();
        nodes.push_back({std::move(caption), parent});
    }
    return nodes;
}
