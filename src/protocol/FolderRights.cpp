#include "protocol/FolderRights.h"

#include "protocol/TextOrder.h"
#include "protocol/WireCodec.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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

std::string RightsFor(const std::vector<FolderRight>& folderRights, std::string_view folder,
                      std::string_view fileName) {
    std::string result;
    if (fileName.empty())
        return result;
    for (const FolderRight& entry : folderRights) {
        if (entry.Folder != folder || !MatchWildcard(fileName, entry.Wildcard))
            continue;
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

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool EndsInSeparator(std::string_view folder) {
    return !folder.empty() && IsSeparator(folder.back());
}

// The folders so far with a set of their lowered names, so that a list of thousands of
// folders is built in linear time, not by a scan per folder.
class FolderSet final {
public:
    explicit FolderSet(std::vector<std::string>& folders) : m_folders(folders) {
        for (const std::string& folder : folders)
            m_lowered.insert(LowerAscii(folder));
    }

    void Add(std::string_view folder) {
        if (m_lowered.insert(LowerAscii(folder)).second)
            m_folders.emplace_back(folder);
    }

private:
    std::vector<std::string>& m_folders;
    std::unordered_set<std::string> m_lowered;
};

} // namespace

void ReadFolderRights(const std::vector<std::string>& entries, std::vector<FolderRight>& folderRights,
                      std::vector<std::string>& folders) {
    folderRights.clear();
    folders.clear();
    FolderSet known(folders);
    for (const std::string& entry : entries) {
        const std::size_t blank = entry.find(' ');
        if (blank == std::string::npos)
            continue;
        const std::string_view folderAndPattern = TrimControl(std::string_view(entry).substr(blank + 1));
        FolderRight right{entry.substr(0, blank), FolderOfPath(folderAndPattern),
                           FileNameOfPath(folderAndPattern)};
        // The file list names its folder in a Str1, so a longer folder can never be listed;
        // its ancestors alone would grow with the square of its length.
        if (right.Wildcard.empty() || right.Folder.size() > kMaxStr1Length)
            continue;
        known.Add(right.Folder);
        folderRights.push_back(std::move(right));
    }
}

std::vector<FolderNode> RebuildFolders(std::vector<std::string>& folders) {
    {
        FolderSet known(folders);
        // From the last to the first, so that ancestors added on the way are not walked again.
        for (std::size_t i = folders.size(); i-- > 0;) {
            const std::string folder = folders[i];
            for (std::size_t slash = folder.find('/'); slash != std::string::npos;
                 slash = folder.find('/', slash + 1))
                known.Add(std::string_view(folder).substr(0, slash + 1));
        }
    }
    SortWithoutCase(folders);

    // The parent is the longest other folder that the folder begins with. Every folder ends
    // in a separator, so only its prefixes up to a separator can be one; a prefix always
    // sorts before the folder, and of equal folders the first is the one taken.
    std::unordered_map<std::string_view, int> firstIndex;
    for (std::size_t i = 0; i < folders.size(); ++i)
        firstIndex.emplace(folders[i], static_cast<int>(i));

    std::vector<FolderNode> nodes;
    nodes.reserve(folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string_view folder = folders[i];
        int parent = -1;
        std::size_t parentLength = 0;
        for (std::size_t length = folder.size(); length > 0 && parent < 0; --length) {
            if (length < folder.size() && !IsSeparator(folder[length - 1]))
                continue;
            const auto found = firstIndex.find(folder.substr(0, length));
            if (found != firstIndex.end() && found->second < static_cast<int>(i)) {
                parent = found->second;
                parentLength = length;
            }
        }
        std::string caption(folder.substr(parentLength));
        if (EndsInSeparator(caption))
            caption.pop_back();
        nodes.push_back({std::move(caption), parent});
    }
    return nodes;
}
