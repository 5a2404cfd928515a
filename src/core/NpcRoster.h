#pragma once

// The NPCs of the NPC-server session (the main window's Npcs), in arrival order, and
// what the NPC server's arrivals and departures do to them and to the NPC list. A
// server may announce a hundred thousand NPCs at once, so the look-up by number is an
// index, never a walk.

#include "core/ServerNpc.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// Where the rows of the NPCs are shown: the NPC list window, or its model alone.
class NpcRows {
public:
    virtual ~NpcRows() = default;
    virtual void AddNpcRow(ServerNpc& npc) = 0;
    // column: 0 name, 1 type, 2 level, 3 number.
    virtual void UpdateNpcRow(const ServerNpc& npc, int column) = 0;
    virtual void RemoveNpcRow(const ServerNpc& npc) = 0;
};

class NpcRoster final {
public:
    using Records = std::list<std::unique_ptr<ServerNpc>>;

    // Numbers are unique here: a known number is never added twice.
    ServerNpc* FindNpcById(int id) const;
    // The smallest number from 1000 upwards that no known NPC has.
    int FindFreeNpcId() const;
    // Whether a record that a window kept is still here; the pointer is never followed.
    bool Contains(const ServerNpc* npc) const;

    // FROM_NPC_SET_NPC: a new NPC gets its row once its properties are read, so the
    // row is made complete; a known one has the columns updated that changed. rows may be null.
    void SetNpc(int id, std::string_view properties, NpcRows* rows);
    // FROM_NPC_REMOVE_NPC: the row goes before the record it points at.
    void RemoveNpc(int id, NpcRows* rows);
    // The end of the NPC session; the rows must be emptied first.
    void Clear();

    std::size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    const std::unique_ptr<ServerNpc>& front() const { return m_records.front(); }
    const std::unique_ptr<ServerNpc>& back() const { return m_records.back(); }
    Records::const_iterator begin() const { return m_records.begin(); }
    Records::const_iterator end() const { return m_records.end(); }

private:
    Records m_records;
    std::unordered_map<int, Records::iterator> m_byId;
    std::unordered_set<const ServerNpc*> m_members;
};
