#pragma once

// What the player records and their roster tell the rest of the session. The main
// window implements it: the row operations go on to the player list, the count to
// its own label and tray tip, the message to the game connection.

#include "core/ServerSenders.h"

#include <string_view>

class Player;

// What a refresh renews; the numbers are the player list's column indexes, so a
// refresh of the sort column is what marks the list for re-sorting.
namespace PlayerAspect {
inline constexpr int None = 0;
inline constexpr int Nickname = 1;
inline constexpr int Account = 2;
inline constexpr int Level = 3;
} // namespace PlayerAspect

// The game connection is part of it: a record asks for its player's location itself.
class PlayerEvents : public GameSender {
public:
    virtual void AddPlayer(Player& player) = 0;
    virtual void RefreshPlayer(Player& player, int aspect) = 0;
    virtual void RemovePlayer(Player& player) = 0;
    virtual void UpdatePlayerCount() = 0;
};
