#pragma once

// The messages of the game server as plain records, one per row of the dispatch,
// kept apart from their decoders. Player ids are already decoded from their Num2.

#include "protocol/AccountAttributes.h"
#include "protocol/AccountRecord.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace FromGame {

// FROM_GAME_PLAYER_ATTRIBUTES and FROM_GAME_SET_PLAYER_ATTRIBUTES.
struct PlayerAttributes final {
    int playerId = 0;
    std::string attributes;
};

struct ToallMessage final {
    int playerId = 0;
    std::string message;
};

struct DisconnectMessage final {
    std::string text;
};

struct DownloadFailed final {
    std::string fileName;
};

// The section text already turned into lines.
struct AdminMessage final {
    std::string text;
};

// The message as it is stored: a quoted head before the first '",' is already cut off.
struct PrivateMessage final {
    int senderId = 0;
    std::string message;
};

struct AddPlayer final {
    int playerId = 0;
    std::string account;
    std::string attributes;
};

struct RemovePlayer final {
    int playerId = 0;
};

struct SetPlayerAccount final {
    int playerId = 0;
    std::string account;
};

// Sorted without regard to case, duplicates kept.
struct ServerFlags final {
    std::vector<std::string> flags;
};

struct Rights final {
    std::string account;
    std::uint32_t rightBits = 0;
    std::string ipRange;
    std::string folderRights;
};

struct Comments final {
    std::string account;
    std::string comments;
};

struct Ban final {
    std::string account;
    bool banned = false;
    std::string reason;
};

// The comma list's items: each right letters, a blank and a folder with a pattern.
struct FolderRights final {
    std::vector<std::string> entries;
};

struct FileListEntry final {
    std::string Name;
    std::string Rights;
    std::int32_t Size = 0;
    // Seconds since 1970-01-01 00:00:00 UTC.
    std::uint32_t Modified = 0;
};

struct FileList final {
    std::string folder;
    std::vector<FileListEntry> files;
};

struct FileBrowserMessage final {
    std::string text;
};

struct LargeFileStart final {
    std::string fileName;
};

struct LargeFileEnd final {
    std::string fileName;
};

// Sorted without regard to case, duplicates kept.
struct AccountList final {
    std::vector<std::string> names;
};

struct LogLine final {
    std::string text;
};

struct ServerOptions final {
    std::vector<std::string> items;
};

struct FolderConfig final {
    std::vector<std::string> items;
};

// Only a location with a host and a port is a message at all.
struct PlayerLocation final {
    int playerId = 0;
    std::string host;
    std::string port;
};

// The comma-separated names as sent; SetStatusNames parses them.
struct StatusList final {
    std::string text;
};

using Message = std::variant<PlayerAttributes, ToallMessage, DisconnectMessage, DownloadFailed, AdminMessage,
                             PrivateMessage, AddPlayer, RemovePlayer, SetPlayerAccount, ServerFlags, Rights,
                             Comments, Ban, FolderRights, FileList, FileBrowserMessage, LargeFileStart,
                             LargeFileEnd, AccountList, AccountAttributes, AccountRecord, LogLine,
                             ServerOptions, FolderConfig, PlayerLocation, StatusList>;

} // namespace FromGame
