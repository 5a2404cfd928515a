#pragma once

// One account of the game server's account database, as FROM_GAME_ACCOUNT carries it.

#include <cstdint>
#include <string>

struct AccountRecord final {
    std::string name;
    // Kept only to be sent back; never shown.
    std::string password;
    std::string email;
    bool banned = false;
    bool loadOnly = false;
    std::int32_t adminLevel = 0;
    std::string adminWorlds;
    std::string banTime;
    // A comma list, one item per line of the reason.
    std::string banReason;
};

// The payload of TO_GAME_ADD_ACCOUNT and TO_GAME_SET_ACCOUNT; the ban time is the
// server's and does not travel back.
std::string EncodeAccountRecord(const AccountRecord& account);
