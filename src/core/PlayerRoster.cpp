#include "core/PlayerRoster.h"

#include "core/Clock.h"
#include "core/PlayerEvents.h"
#include "protocol/WireCodec.h"

PlayerRoster::PlayerRoster(const ClientSettings& settings, const Clock& clock, PlayerEvents& events)
    : m_settings(settings), m_clock(clock), m_events(events) {}

Player* PlayerRoster::FindPlayerById(int id) const {
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : &*found->second;
}

Player* PlayerRoster::FindPlayerByAccount(std::string_view account) const {
    // Through the index, which hands out records to change, as the look-up by id does.
    for (const Player& player : m_records)
        if (player.account == account)
            return FindPlayerById(player.id);
    return nullptr;
}

bool PlayerRoster::Contains(const Player* player) const {
    return m_members.contains(player);
}

void PlayerRoster::AddOrUpdatePlayer(int id, std::string_view account, std::string_view attributes) {
    // Every request about a player carries its id as EncodeId writes it; an id that
    // does not come back whole would name someone else, so such a player is never added.
    if (DecodeNum2(EncodeNum2(id)) != id)
        return;
    // One probe of the index both finds a known id and makes the place for a new one.
    const auto [found, isNew] = m_byId.try_emplace(id);
    if (isNew) {
        found->second = m_records.emplace(m_records.end(), id, m_clock.UtcMillisecondsNow(), m_settings);
        m_members.insert(&*found->second);
    }
    Player* player = &*found->second;
    player->account = account;
    player->ApplyAttributes(attributes, &m_events);
    if (isNew) {
        m_events.UpdatePlayerCount();
        m_events.AddPlayer(*player);
    } else {
        m_events.RefreshPlayer(*player, PlayerAspect::Account);
    }
}

void PlayerRoster::ApplyPlayerAttributes(int id, std::string_view attributes) {
    if (Player* player = FindPlayerById(id))
        player->ApplyAttributes(attributes, &m_events);
}

void PlayerRoster::SetPlayerAccount(int id, std::string_view account) {
    Player* player = FindPlayerById(id);
    if (!player)
        return;
    player->account = account;
    m_events.RefreshPlayer(*player, PlayerAspect::Account);
}

void PlayerRoster::RemovePlayer(int id) {
    const auto found = m_byId.find(id);
    if (found == m_byId.end())
        return;
    const auto record = found->second;
    m_events.RemovePlayer(*record);
    m_members.erase(&*record);
    m_waiting.erase(&*record);
    m_byId.erase(found);
    m_records.erase(record);
    m_events.UpdatePlayerCount();
}

void PlayerRoster::AddPendingMessage(Player& player, std::string_view message) {
    if (!player.pendingMessages.empty())
        player.pendingMessages.push_back('\n');
    player.pendingMessages.append(message);
    m_waiting.insert(&player);
    player.lastActivity = m_clock.UtcMillisecondsNow();
    m_events.RefreshPlayer(player, PlayerAspect::None);
}

void PlayerRoster::MarkMessagesRead(Player& player) {
    player.pendingMessages.clear();
    m_waiting.erase(&player);
    player.pendingNotInHistory = false;
    player.lastActivity = m_clock.UtcMillisecondsNow();
    m_events.RefreshPlayer(player, PlayerAspect::None);
}

bool PlayerRoster::IsServerPlayer(int id) const {
    const Player* player = FindPlayerById(id);
    return player && player->IsServerPlayer();
}

void PlayerRoster::RequestServerPlayerLocations() {
    for (const Player& player : m_records)
        RequestPlayerLocation(player, m_events);
}

void PlayerRoster::Clear() {
    m_byId.clear();
    m_members.clear();
    m_waiting.clear();
    m_records.clear();
}
