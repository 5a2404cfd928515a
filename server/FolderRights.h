#pragma once

// Per-folder rights of a staff account, in the form the file browser receives them:
// entries such as "rw levels/*.nw", the right letters, a blank, a folder and a pattern.
// The server reads them exactly as the client does, so both agree on every check.

#include <string>
#include <string_view>
#include <vector>

struct FolderRightRule {
    std::string rights;
    std::string folder;
    std::string wildcard;
};

std::vector<FolderRightRule> ParseFolderRights(std::string_view commaList);
// "*" stands for a run of at least one character; no backtracking.
bool MatchWildcard(std::string_view name, std::string_view pattern);
// The rights that apply: a later matching entry wins only when it contains the earlier.
std::string RightsFor(const std::vector<FolderRightRule>& rights, std::string_view folder, std::string_view name);
// Every folder named by an entry, in entry order, each once.
std::vector<std::string> FoldersOf(const std::vector<FolderRightRule>& rights);
