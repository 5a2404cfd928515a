#pragma once

// One NPC of the NPC-server session; the main window owns them all in Npcs.

#include <cstdint>
#include <string>
#include <string_view>

struct ServerNpc final {
    std::string NpcName;
    std::string NpcType;
    std::int32_t NpcId = 0;
    std::string NpcLevel;
};

// The property list behind the number of FROM_NPC_SET_NPC: code byte, Str1 value.
// An unknown code or a length byte below 32 ends it; what was read stays.
void ReadNpcProperties(ServerNpc& npc, std::string_view list);
