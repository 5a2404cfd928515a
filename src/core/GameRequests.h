#pragma once

// Requests to the game server that more than one window makes, each with what goes
// with it on this side.

#include "core/ServerSenders.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PlayerRoster;

// TO_GAME_PRIVATE_MESSAGE with the recipients head and the text; once it is queued, the
// message goes into the history of every recipient still online (historyFolder: the
// server's, ServerHistoryFolder). historyFailures, when given, gets a line for each
// history that could not be written.
SendResult SendPrivateMessage(GameSender& sender, const PlayerRoster& players, const QString& historyFolder,
                              std::string_view ignoredReply, std::string_view payload,
                              std::int64_t utcMilliseconds, QStringList* historyFailures = nullptr);
// A recipient of a private message as the writer window was opened for them. Bots and
// players who reconnect come back under a new id, so the account is what finds them again.
struct RecipientParty final {
    int id = 0;
    std::string account;
    std::string nickname;
};
std::vector<RecipientParty> PartiesOf(std::string_view recipients, const PlayerRoster& players);

struct ReachedRecipients final {
    // The recipients head for those online now, each once.
    std::string recipients;
    // The nicknames of those who left and are not back.
    std::vector<std::string> left;
};
// Each party under its id while the same account holds it, else under the id its account
// has now; a party whose account is not online is left.
ReachedRecipients ReachRecipients(const std::vector<RecipientParty>& parties, const PlayerRoster& players);

// TO_GAME_UPDATE_LEVELS; an empty list has nothing to ask for and sends nothing.
SendResult SendUpdateLevels(GameSender& sender, const std::vector<std::string>& levels);
