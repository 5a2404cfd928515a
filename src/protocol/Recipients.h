#pragma once

// The recipients head of a private message: a Num2 count and that many player ids,
// each a Num2. It is also what tells one open writer window from another.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string MakeRecipients(const std::vector<int>& playerIds);
// The one player id of a head with exactly one recipient.
std::optional<int> SingleRecipient(std::string_view recipients);

struct HistoryOfSentMessage final {
    std::vector<int> playerIds;
    std::string text;
};
// Who gets a "You" entry for an outgoing payload: nobody for a payload without text,
// above 50 recipients, or with the automatic reply to ignored players.
std::optional<HistoryOfSentMessage> HistoryOfSent(std::string_view payload, std::string_view ignoredReply);
