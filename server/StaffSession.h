#pragma once

// One staff client logged in (or logging in) to the game server.

#include "FolderRights.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class PeerConnection;

struct FileDownload {
    std::string folder;
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t sent = 0;
    std::uint32_t modified = 0;
};

struct StaffSession {
    PeerConnection* peer = nullptr;
    bool loggedIn = false;
    std::string account;
    std::uint32_t rights = 0;
    int playerId = 0;
    std::vector<FolderRightRule> folderRights;
    std::string currentFolder;
    std::deque<FileDownload> downloads;
};
