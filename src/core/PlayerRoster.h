#pragma once

// The session's player records (the main window's Players), in arrival order, and
// what the game server's player messages do to them. Every message touches one
// player, so the look-up by id is an index, not a walk: a busy server has
// thousands of players online.

#include "core/Player.h"

#include <cstddef>
#include <list>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

class Clock;
class PlayerEvents;
struct ClientSettings;

class PlayerRoster final {
public:
    using Records = std::list<Player>;

    explicit PlayerRoster(const ClientSettings& settings, const Clock& clock, PlayerEvents& events);

    // The first record with the id; ids are unique here, since a known id is never added twice.
    Player* FindPlayerById(int id) const;
    // The first record in arrival order whose account is exactly this; for user actions only.
    Player* FindPlayerByAccount(std::string_view account) const;
    // Whether a record that a window kept is still here; the pointer is never followed.
    bool Contains(const Player* player) const;
    std::size_t Count() const { return m_records.size(); }
    Records::iterator begin() { return m_records.begin(); }
    Records::iterator end() { return m_records.end(); }
    Records::const_iterator begin() const { return m_records.begin(); }
    Records::const_iterator end() const { return m_records.end(); }

    // FROM_GAME_ADD_PLAYER: a new record is appended before its attributes are
    // applied and only then added to the list window, so its row is made complete.
    // An id that EncodeId cannot write back is dropped with its arrival.
    void AddOrUpdatePlayer(int id, std::string_view account, std::string_view attributes);
    // FROM_GAME_PLAYER_ATTRIBUTES and FROM_GAME_SET_PLAYER_ATTRIBUTES; an unknown id creates nothing.
    void ApplyPlayerAttributes(int id, std::string_view attributes);
    void SetPlayerAccount(int id, std::string_view account);
    void RemovePlayer(int id);
    // A received private message, already unquoted, waits in pendingMessages until it is read.
    void AddPendingMessage(Player& player, std::string_view message);
    // The messages have been shown: they no longer wait, and reading counts as activity.
    void MarkMessagesRead(Player& player);
    // Whether any player has messages waiting; the blink asks twice a second.
    bool AnyMessagesWaiting() const { return !m_waiting.empty(); }
    bool IsServerPlayer(int id) const;
    // After the NPC session was lost: asking again is how it is re-established.
    void RequestServerPlayerLocations();
    // The end of the session; the list window's rows must be emptied first.
    void Clear();

private:
    const ClientSettings& m_settings;
    const Clock& m_clock;
    PlayerEvents& m_events;
    Records m_records;
    std::unordered_map<int, Records::iterator> m_byId;
    std::unordered_set<const Player*> m_members;
    std::unordered_set<const Player*> m_waiting;
};
