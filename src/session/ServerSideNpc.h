#pragma once

// One NPC of the NPC-server session; the main window owns them all in Npcs.

#include <cstdint>
#include <string>

struct TServerSideNPC final {
    std::string NpcName;
    std::string NpcType;
    std::int32_t NpcId = 0;
    std::string NpcLevel;
};
