/*
 * Checks SendUpdateLevels against a sender that keeps what it is given and returns an answer the
 * test can choose. The tests read the recorded id and payload and the returned result, so no
 * connection is needed.
 */
#include "core/GameRequests.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"

#include <gtest/gtest.h>

namespace {

class RecordingGame final : public GameSender {
public:
    SendResult SendToGame(int id, std::string_view payload) override {
        // The bytes are copied, since the view may point at a payload that is gone once the call
        // returns.
        sent.emplace_back(id, std::string(payload));
        return answer;
    }

    SendResult answer = SendResult::Queued;
    std::vector<std::pair<int, std::string>> sent;
};

TEST(UpdateLevels, OneMessageCountsAndNamesEveryLevel) {
    RecordingGame game;
    EXPECT_EQ(SendUpdateLevels(game, {"a.quarv", "cave.quarv"}), SendResult::Queued);
    ASSERT_EQ(game.sent.size(), 1u);
    EXPECT_EQ(game.sent[0].first, TO_GAME_UPDATE_LEVELS);
    EXPECT_EQ(EscapeBytes(game.sent[0].second),
              EscapeBytes(EncodeNum2(2) + EncodeStr1("a.quarv") + EncodeStr1("cave.quarv")));
}

TEST(UpdateLevels, AnEmptyListSendsNothing) {
    RecordingGame game;
    EXPECT_EQ(SendUpdateLevels(game, {}), SendResult::Queued);
    // Every call is recorded, so an empty record means the Queued above came from SendUpdateLevels
    // without asking the sender.
    EXPECT_TRUE(game.sent.empty());
}

TEST(UpdateLevels, TheSendersAnswerIsTheResult) {
    RecordingGame game;
    game.answer = SendResult::NotConnected;
    EXPECT_EQ(SendUpdateLevels(game, {"a.quarv"}), SendResult::NotConnected);
}

} // namespace
