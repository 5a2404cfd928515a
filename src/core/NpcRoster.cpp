/*
 * Keeps the NPC records in a list that owns them, with an index by number and a set of record
 * addresses beside it. The index holds iterators into the list, which stay valid while other
 * records come and go, so an arrival or a departure must change all three together.
 */
#include "core/NpcRoster.h"

namespace {

constexpr int kFirstFreeNpcId = 1000;

} // namespace

ServerNpc* NpcRoster::FindNpcById(int id) const {
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second->get();
}

int NpcRoster::FindFreeNpcId() const {
    int id = kFirstFreeNpcId;
    while (m_byId.contains(id))
        ++id;
    return id;
}

bool NpcRoster::Contains(const ServerNpc* npc) const {
    return m_members.contains(npc);
}

void NpcRoster::SetNpc(int id, std::string_view properties, NpcRows* rows) {
    const auto [found, isNew] = m_byId.try_emplace(id);
    if (isNew) {
        found->second = m_records.insert(m_records.end(), std::make_unique<ServerNpc>());
        ServerNpc& npc = **found->second;
        npc.NpcId = id;
        m_members.insert(&npc);
        ReadNpcProperties(npc, properties);
        if (rows != nullptr)
            rows->AddNpcRow(npc);
        return;
    }
    ServerNpc& npc = **found->second;
    // ReadNpcProperties writes into the record itself, so the changed columns can only be found
    // against a copy taken first.
    const ServerNpc before = npc;
    ReadNpcProperties(npc, properties);
    if (rows == nullptr)
        return;
    // Only a changed text can move the row; the others stay as they are.
    if (npc.NpcName != before.NpcName)
        rows->UpdateNpcRow(npc, 0);
    if (npc.NpcType != before.NpcType)
        rows->UpdateNpcRow(npc, 1);
    if (npc.NpcLevel != before.NpcLevel)
        rows->UpdateNpcRow(npc, 2);
}

void NpcRoster::RemoveNpc(int id, NpcRows* rows) {
    const auto found = m_byId.find(id);
    if (found == m_byId.end())
        return;
    // Copied out because erasing from m_byId invalidates found. The record is erased last: the row
    // and the m_members key still need its address.
    const Records::iterator record = found->second;
    if (rows != nullptr)
        rows->RemoveNpcRow(**record);
    m_members.erase(record->get());
    m_byId.erase(found);
    m_records.erase(record);
}

void NpcRoster::Clear() {
    m_byId.clear();
    m_members.clear();
    m_records.clear();
}
