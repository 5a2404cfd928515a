#pragma once

// Everyone online on the game server, by player id.

#include "OnlinePlayer.h"

#include <map>

class OnlineRoster final {
public:
    // Ids are handed out once per run; 0 is never used, so a zero id is always a mistake.
    OnlinePlayer& Add(OnlinePlayer player);
    void Remove(int id) { m_players.erase(id); }
    OnlinePlayer* Find(int id);
    const std::map<int, OnlinePlayer>& players() const { return m_players; }
    std::size_t count() const { return m_players.size(); }

private:
    std::map<int, OnlinePlayer> m_players;
    int m_nextId = 1;
};
