/*
 * Sends level names to the game server in one message: their count first, then each name encoded
 * in the order of the list.
 */
#include "core/UpdateLevels.h"

#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <cstdint>

SendResult SendUpdateLevels(GameSender& game, const std::vector<std::string>& levels) {
    if (levels.empty())
        return SendResult::Queued;
    std::string payload = EncodeNum2(static_cast<std::int64_t>(levels.size()));
    for (const std::string& level : levels)
        payload += EncodeStr1(level);
    return game.SendToGame(TO_GAME_UPDATE_LEVELS, payload);
}
