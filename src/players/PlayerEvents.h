#pragma once

// What the player records and their roster tell the rest of the session. The main
// window implements it: the row operations go on to the player list, the count to
// its own label and tray tip, the message to the game connection.

#include "protocol/SendResult.h"

#include <string_view>

class TServerPlayer;

// What a refresh renews; the numbers are the player list's column indexes, so a
// refresh of the sort column is what marks the list for re-sorting.
namespace PlayerAspect {
inline constexpr int None = 0;
inline constexpr int Nickname = 1;
inline constexpr int Account = 2;
inline constexpr int Level = 3;
} // namespace PlayerAspect

class PlayerEvents {
public:
    virtual ~PlayerEvents() = default;
    virtual void AddPlayer(TServerPlayer& player) = 0;
    virtual void RefreshPlayer(TServerPlayer& player, int aspect) = 0;
    virtual void RemovePlayer(TServerPlayer& player) = 0;
    virtual void UpdatePlayerCount() = 0;
    virtual SendResult SendToGame(int id, std::string_view payload) = 0;
};
