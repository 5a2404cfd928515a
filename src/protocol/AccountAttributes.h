#pragma once

// What the game server stores for an account's player, as FROM_GAME_ACCOUNT_ATTRIBUTES
// carries it and TO_GAME_SET_ACCOUNT_ATTRIBUTES sends it back.

#include <cstdint>
#include <string>
#include <vector>

struct AccountAttributes final {
    std::int32_t number = 0;
    std::string account;
    std::string secondText;
    std::string attributeText;
    // Sorted without regard to case, duplicates kept.
    std::vector<std::string> scriptFlags;
    // In the order received.
    std::vector<std::string> openedChests;
    // Sorted without regard to case, duplicates kept.
    std::vector<std::string> weapons;
    std::string trailingText;
};

// The payload of TO_GAME_SET_ACCOUNT_ATTRIBUTES: every field but the number.
std::string EncodeAccountAttributes(const AccountAttributes& record);
