#include "core/GameRequests.h"

#include "core/MessageHistory.h"
#include "core/PlayerRoster.h"
#include "protocol/Recipients.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <optional>

SendResult SendPrivateMessage(GameSender& sender, const PlayerRoster& players, const QString& historyFolder,
                              std::string_view ignoredReply, std::string_view payload,
                              std::int64_t utcMilliseconds, QStringList* historyFailures) {
    const SendResult result = sender.SendToGame(TO_GAME_PRIVATE_MESSAGE, payload);
    // The history shows only what went out.
    if (result != SendResult::Queued)
        return result;
    if (const std::optional<HistoryOfSentMessage> history = HistoryOfSent(payload, ignoredReply))
        for (const int id : history->playerIds)
            if (const Player* player = players.FindPlayerById(id)) {
                const QString unsaved =
                    AppendHistory(historyFolder, *player, kHistorySent, history->text, utcMilliseconds);
                if (!unsaved.isEmpty() && historyFailures != nullptr)
                    historyFailures->append(HistoryWriteFailureText(player->nickname, unsaved));
            }
    return result;
}

SendResult SendUpdateLevels(GameSender& sender, const std::vector<std::string>& levels) {
    if (levels.empty())
        return SendResult::Queued;
    std::string payload = EncodeNum2(static_cast<std::int64_t>(levels.size()));
    for (const std::string& level : levels)
        payload += EncodeStr1(level);
    return sender.SendToGame(TO_GAME_UPDATE_LEVELS, payload);
}
