/*
 * Writes and reads the recipients head, whose fixed two-byte numbers let ids be found by offset:
 * two players make 6 bytes, the count first.
 */
#include "protocol/Recipients.h"

#include "protocol/WireCodec.h"

namespace {

constexpr std::size_t kIdSize = 2;
constexpr int kMaxRecipientsWithHistory = 50;

} // namespace

std::string MakeRecipients(const std::vector<int>& playerIds) {
    std::string recipients = EncodeNum2(static_cast<std::int64_t>(playerIds.size()));
    for (const int id : playerIds)
        recipients += EncodeNum2(id);
    return recipients;
}

std::optional<int> SingleRecipient(std::string_view recipients) {
    // Four bytes are one count and one id; the length alone decides, and the count is not read.
    if (recipients.size() != 2 * kIdSize)
        return std::nullopt;
    return DecodeNum2(recipients, kIdSize);
}

std::optional<HistoryOfSentMessage> HistoryOfSent(std::string_view payload, std::string_view ignoredReply) {
    if (payload.size() < kIdSize)
        return std::nullopt;
    const int count = DecodeNum2(payload);
    const std::size_t head = kIdSize + kIdSize * static_cast<std::size_t>(count);
    // Three recipients give a head of 8, so text starts at byte 8. A negative count makes head
    // wrap, but is rejected here before head serves as an offset.
    if (payload.size() <= head || count > kMaxRecipientsWithHistory || count <= 0)
        return std::nullopt;
    HistoryOfSentMessage history;
    history.text = std::string(payload.substr(head));
    if (history.text == ignoredReply)
        return std::nullopt;
    for (int i = 0; i < count; ++i)
        history.playerIds.push_back(DecodeNum2(payload, kIdSize + kIdSize * static_cast<std::size_t>(i)));
    return history;
}
