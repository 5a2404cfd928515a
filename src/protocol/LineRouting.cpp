/*
 * Splits a received line into its identifier and payload and passes it to one destination: the
 * block reader, the receiver's NPC handler or its game handler. Raw-mode announcements are settled
 * before the receiver is tested, so they take effect without one.
 */
#include "protocol/LineRouting.h"

#include "protocol/BlockReader.h"
#include "protocol/ConnectionReceiver.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/WireCodec.h"

bool IsNpcServerMessage(int id) {
    return id == FROM_NPC_WEAPON || id == FROM_NPC_LEVEL_LIST ||
           (id >= FROM_NPC_NPC_ATTRIBUTES && id <= FROM_NPC_LEVEL_ATTRIBUTES) || id == FROM_NPC_WEAPON_LIST;
}

void RouteLine(std::string_view line, bool npcServer, BlockReader& reader, ConnectionReceiver* receiver) {
    if (line.empty()) {
        return;
    }
    // The cast keeps bytes above 127 positive; a first byte of 65 gives identifier 33.
    const int id = static_cast<unsigned char>(line[0]) - 32;
    const std::string_view payload = line.substr(1);
    if (id == FROM_GAME_RAW_DATA) {
        // Without its three length digits the announcement says nothing.
        if (payload.size() >= 3) {
            reader.EnterRawMode(DecodeNum3(payload));
        }
        return;
    }
    if (receiver == nullptr) {
        return;
    }
    if (npcServer && IsNpcServerMessage(id)) {
        receiver->HandleNpcMessage(id, payload);
    } else {
        receiver->HandleGameMessage(id, payload);
    }
}
