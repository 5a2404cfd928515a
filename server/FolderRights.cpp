/*
 * Works out which right letters an account holds for a file. ParseFolderRights turns the account's
 * list into rules, and RightsFor goes through them in order, comparing the folder exactly and the
 * file name through MatchWildcard. The order of the rules matters, since an earlier match decides
 * whether a later one may replace it.
 */
#include "FolderRights.h"

#include "protocol/WireCodec.h"

#include <algorithm>

std::vector<FolderRightRule> ParseFolderRights(std::string_view commaList) {
    std::vector<FolderRightRule> parsed;
    for (const std::string& entry : FromCommaList(commaList)) {
        const std::size_t blank = entry.find(' ');
        if (blank == std::string::npos)
            continue;
        const std::string folderAndPattern(TrimControl(std::string_view(entry).substr(blank + 1)));
        FolderRightRule right{entry.substr(0, blank), FolderOfPath(folderAndPattern),
                           FileNameOfPath(folderAndPattern)};
        // An empty pattern matches no name, so such a rule could not grant anything.
        if (!right.wildcard.empty())
            parsed.push_back(std::move(right));
    }
    return parsed;
}

bool MatchWildcard(std::string_view name, std::string_view pattern) {
    while (true) {
        if (pattern.empty() || name.empty())
            return false;
        if (pattern.front() != '*') {
            // Without a further star, find gives npos, and min turns that into the whole rest of
            // the pattern.
            const std::size_t star = std::min(pattern.find('*'), pattern.size());
            if (name.substr(0, star) != pattern.substr(0, star))
                return false;
            name.remove_prefix(star);
            pattern.remove_prefix(star);
        } else {
            if (pattern.size() == 1)
                return true;
            pattern.remove_prefix(1);
            const std::size_t end = std::min(pattern.find('*'), pattern.size());
            const std::string_view segment = pattern.substr(0, end);
            // The first occurrence is final: "a.nw.nw" fails against "*.nw", because the first
            // ".nw" uses up the pattern while ".nw" is left of the name.
            const std::size_t found = name.find(segment);
            if (found == std::string_view::npos)
                return false;
            name.remove_prefix(found + segment.size());
            pattern.remove_prefix(end);
        }
        if (pattern.empty() && name.empty())
            return true;
    }
}

std::string RightsFor(const std::vector<FolderRightRule>& rights, std::string_view folder,
                      std::string_view name) {
    std::string result;
    if (name.empty())
        return result;
    for (const FolderRightRule& right : rights) {
        if (right.folder != folder || !MatchWildcard(name, right.wildcard))
            continue;
        // After "r", a matching "rw" takes over; a later "r" then changes nothing. The letters
        // must appear as one run, so "rxw" does not replace "rw".
        if (result.empty() || right.rights.find(result) != std::string::npos)
            result = right.rights;
    }
    return result;
}

std::vector<std::string> FoldersOf(const std::vector<FolderRightRule>& rights) {
    std::vector<std::string> folders;
    for (const FolderRightRule& right : rights) {
        if (std::find(folders.begin(), folders.end(), right.folder) == folders.end())
            folders.push_back(right.folder);
    }
    return folders;
}
