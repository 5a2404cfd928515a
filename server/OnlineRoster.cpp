#include "OnlineRoster.h"

#include "protocol/WireCodec.h"

OnlinePlayer& OnlineRoster::Add(OnlinePlayer player) {
    player.id = m_nextId;
    // Player ids travel as a Num2; after 16,383 they start again at the lowest free one.
    do {
        m_nextId = m_nextId >= kMaxNum2 ? 1 : m_nextId + 1;
    } while (m_players.count(m_nextId) != 0 && m_players.size() < kMaxNum2);
    return m_players[player.id] = std::move(player);
}

OnlinePlayer* OnlineRoster::Find(int id) {
    const auto found = m_players.find(id);
    return found == m_players.end() ? nullptr : &found->second;
}
