/*
 * Sends requests to the game server and works out whom a private message can still reach.
 * PartiesOf records the account and nickname behind each id of a recipients head while they are
 * known; ReachRecipients later turns those parties into a new head, since an id may belong to
 * someone else by then.
 */
#include "core/GameRequests.h"

#include "core/MessageHistory.h"
#include "core/PlayerRoster.h"
#include "protocol/Recipients.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <algorithm>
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
                // A failed write only adds a line to historyFailures and the loop goes on: the
                // message is already queued, so the result stays Queued.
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

std::vector<RecipientParty> PartiesOf(std::string_view recipients, const PlayerRoster& players) {
    std::vector<RecipientParty> parties;
    if (recipients.size() < 2)
        return parties;
    const std::int64_t count = DecodeNum2(recipients);
    // The count is checked against the bytes that are there: with a count of 3 in a head of 7
    // bytes, ids are read at 2 and 4, and the third would need 8 bytes, so two parties result.
    for (std::int64_t i = 0; i < count && 2 + 2 * (i + 1) <= static_cast<std::int64_t>(recipients.size()); ++i) {
        const int id = static_cast<int>(DecodeNum2(recipients.substr(static_cast<std::size_t>(2 + 2 * i), 2)));
        RecipientParty party{id, {}, {}};
        if (const Player* player = players.FindPlayerById(id)) {
            party.account = player->account;
            party.nickname = player->nickname;
        }
        parties.push_back(std::move(party));
    }
    return parties;
}

ReachedRecipients ReachRecipients(const std::vector<RecipientParty>& parties, const PlayerRoster& players) {
    ReachedRecipients reached;
    std::vector<int> ids;
    for (const RecipientParty& party : parties) {
        const Player* player = players.FindPlayerById(party.id);
        // The id now belongs to another account, which must not get the message; the account
        // lookup below decides instead.
        if (player != nullptr && player->account != party.account)
            player = nullptr;
        if (player == nullptr && !party.account.empty())
            player = players.FindPlayerByAccount(party.account);
        if (player == nullptr) {
            reached.left.push_back(party.nickname.empty() ? party.account : party.nickname);
            continue;
        }
        // Two parties may lead to the same player, who must stand in the head once.
        if (std::find(ids.begin(), ids.end(), player->id) == ids.end())
            ids.push_back(player->id);
    }
    reached.recipients = ids.empty() ? std::string() : MakeRecipients(ids);
    return reached;
}
