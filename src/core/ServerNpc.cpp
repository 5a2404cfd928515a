/*
 * Walks the property list entry by entry and stores each known value as text.
 */
#include "core/ServerNpc.h"

void ReadNpcProperties(ServerNpc& npc, std::string_view list) {
    while (list.size() >= 2) {
        const auto lengthByte = static_cast<unsigned char>(list[1]);
        if (lengthByte < 32)
            return;
        // The length is offset by 32, so byte 37 means 5 characters; substr stops at the list's
        // end if fewer remain.
        const std::string_view value = list.substr(2, lengthByte - 32u);
        switch (list[0]) {
        case 'R':
            npc.NpcName = value;
            break;
        case 'S':
            npc.NpcType = value;
            break;
        case 'T':
            npc.NpcLevel = value;
            break;
        default:
            return;
        }
        list.remove_prefix(2 + value.size());
    }
}
