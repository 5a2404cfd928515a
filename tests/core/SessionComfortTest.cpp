/*
 * Tests three aids for a busy session: limiting notifications, spotting the user's nickname in a
 * line, and filtering the player list. The throttle is given its time as an argument, so the test
 * plays half a minute of events without waiting. The filter test runs a real list model beneath
 * the filter model and reads the rows back through the filter.
 */
#include "core/ClientSettings.h"
#include "core/NotificationThrottle.h"
#include "core/Player.h"
#include "core/PlayerFilterModel.h"
#include "core/PlayerListModel.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>
#include <list>

namespace {

using RowPrinting::PrintTo;

// Times in seconds after the start, what arrives, and whether it shows (S), is held (-),
// or is the summary (Σ) a flush at that time gives.
struct ThrottleStep {
    double atSeconds;
    // A null sender marks a step that calls Flush() instead of Offer().
    const char* sender;  // nullptr: a flush
    const char* expected;
};

TEST(NotificationThrottle, OnePerSenderAFewInAllAndASummaryOfTheRest) {
    // Bob's second message is held because he was shown a second before; dan and eve are held
    // because bob, ann and cid were already shown. These three make the summary at 21 s. Flushing
    // at 22 s gives nothing, as the count was used up. Bob shows again at 10.5 s, over ten seconds
    // after his first.
    const std::vector<ThrottleStep> steps = {
        {0.0, "bob", "S"},   {1.0, "bob", "-"},  {2.0, "ann", "S"},  {2.5, "cid", "S"},
        {3.0, "dan", "-"},   {4.0, "eve", "-"},  {8.0, nullptr, ""}, // the window is not over yet
        {10.5, "bob", "S"},  {16.0, nullptr, ""}, {21.0, nullptr, "3 more messages arrived."},
        {22.0, nullptr, ""}, {26.0, "ann", "S"},
    };
    NotificationThrottle throttle;
    for (const ThrottleStep& step : steps) {
        // The throttle counts in milliseconds, so 2.5 s becomes 2500.
        const auto now = static_cast<std::int64_t>(step.atSeconds * 1000);
        SCOPED_TRACE(testing::Message() << "at " << step.atSeconds << " s");
        if (step.sender == nullptr) {
            const std::optional<Notification> summary = throttle.Flush(now);
            EXPECT_EQ(summary ? summary->text.toStdString() : std::string(), step.expected);
            continue;
        }
        const std::optional<Notification> shown =
            throttle.Offer(QString::fromLatin1(step.sender), QStringLiteral("title"), QStringLiteral("text"), now);
        EXPECT_EQ(shown ? "S" : "-", std::string(step.expected));
        if (shown) {
            EXPECT_EQ(shown->sender, QString::fromLatin1(step.sender));
        }
    }
}

struct MentionCase {
    const char* line;
    bool mentions;
};

class Mentions : public testing::TestWithParam<MentionCase> {};

TEST_P(Mentions, OnlyTheNicknameAsAWordOfItsOwn) {
    EXPECT_EQ(MentionsNickname(QString::fromUtf8(GetParam().line), QStringLiteral("Ann")), GetParam().mentions);
}

// Case does not matter, but a letter on either side of the name rules a match out. In "joann and
// ann" the first hit lies inside a word, so the search has to go on to the second.
INSTANTIATE_TEST_SUITE_P(Table, Mentions,
                         testing::Values(MentionCase{"hi ann!", true}, MentionCase{"ANN, look", true},
                                         MentionCase{"annoying", false}, MentionCase{"joanne", false},
                                         MentionCase{"joann and ann", true}, MentionCase{"", false}));

struct FilterCase {
    const char* name;
    const char* typed;
    std::vector<int> ids;
    const char* count;
};

class PlayerFilter : public testing::TestWithParam<FilterCase> {
protected:
    PlayerFilter() {
        for (const auto& [id, nickname, account] : std::vector<std::tuple<int, const char*, const char*>>{
                 {7, "Brask", "brask01"}, {12, "Mirelle", "mira"}, {120, "Ann", "Annabel"}}) {
            Player& player = m_players.emplace_back(id, 0, m_settings);
            player.nickname = nickname;
            player.account = account;
            m_model.AddPlayer(player);
        }
        m_filter.setSourceModel(&m_model);
    }

    ClientSettings m_settings;
    // A std::list does not move its elements as it grows, so a reference given to the model stays
    // valid while later players are added.
    std::list<Player> m_players;
    PlayerListModel m_model;

public:
    // Declared after m_model because it is built from it; being last, it is also destroyed first.
    PlayerFilterModel m_filter{m_model};
};

TEST_P(PlayerFilter, KeepsRowsWhoseNicknameAccountOrIdHoldTheText) {
    m_filter.setFilterText(QString::fromLatin1(GetParam().typed));
    std::vector<int> ids;
    for (int row = 0; row < m_filter.rowCount(); ++row)
        ids.push_back(m_filter.index(row, PlayerColumn::Id).data().toInt());
    EXPECT_EQ(ids, GetParam().ids);
    EXPECT_EQ(m_filter.CountText().toStdString(), GetParam().count);
}

// Id matching is by part of the number, so "12" finds 12 and 120. "ANNA" finds Annabel by account,
// since the nickname Ann is too short to hold it. With the filter cleared the count drops its "of"
// form.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerFilter,
    testing::Values(FilterCase{"Nickname", "mir", {12}, "1 of 3 players"},
                    FilterCase{"AccountWithoutCase", "ANNA", {120}, "1 of 3 players"},
                    FilterCase{"Id", "12", {12, 120}, "2 of 3 players"},
                    FilterCase{"NoMatch", "zz", {}, "0 of 3 players"},
                    FilterCase{"Cleared", "", {7, 12, 120}, "3 players"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
