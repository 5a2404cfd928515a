#pragma once

// Everyone online on the game server, by player id.

#include "OnlinePlayer.h"

#include <map>

class TPlayerRoster final {
public:
    // Ids are handed out once per run; 0 is never used, so a zero id is always a mistake.
    TOnlinePlayer& Add(TOnlinePlayer player);
    void Remove(int id) { m_players.erase(id); }
    TOnlinePlayer* Find(int id);
    const std::map<int, TOnlinePlayer>& players() const { return m_players; }
    std::size_t count() const { return m_players.size(); }

private:
    std::map<int, TOnlinePlayer> m_players;
    int m_nextId = 1;
};
