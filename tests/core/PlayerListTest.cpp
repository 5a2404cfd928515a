/*
 * Checks how player records become sorted, displayed rows, from single rules up to the whole list.
 * The first tests pin down staff ranks, row texts, text order and status name selection with fixed
 * values. The model tests then add, refresh, remove and sort records, where a change reaches the
 * model by a call after the record is altered. Two long random runs compare the model's order with
 * rows built afresh from the records, the second one driving the model through the roster. The
 * last tests cover the blinking of rows with waiting messages.
 */
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/Player.h"
#include "core/PlayerEvents.h"
#include "core/PlayerListModel.h"
#include "core/PlayerListRules.h"
#include "core/PlayerRoster.h"
#include "protocol/StatusNames.h"
#include "protocol/TextOrder.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/PlayerTestSupport.h"
#include "support/RowPrinting.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <list>
#include <random>

namespace {

using RowPrinting::PrintTo;

const ClientSettings kSettings;
// Indexed by Player::status in RowOf, so valid values here are 0 to 2. The roster test compares
// these texts with the model's, so the list has to agree with the names the model starts with.
const std::vector<std::string> kStatusNames = {"Online", "Away", "DND"};

struct StaffCase {
    const char* nickname;
    bool staff;
};

class StaffTags : public testing::TestWithParam<StaffCase> {};

TEST_P(StaffTags, AreFoundAnywhereWithCase) {
    EXPECT_EQ(IsStaffMember(GetParam().nickname), GetParam().staff);
}

// The tag may stand before, inside or after the name. Case counts, as "(tull)" in small letters is
// refused, and so does the closing bracket of "(Brask)".
INSTANTIATE_TEST_SUITE_P(Table, StaffTags,
                         testing::Values(StaffCase{"Bob (Tull3)", true}, StaffCase{"Carl (Prime Tull)", true},
                                         StaffCase{"(Brask) Ann", true}, StaffCase{"x(ZC)y", true},
                                         StaffCase{"(Mirel)", true}, StaffCase{"(Dovan)", true},
                                         StaffCase{"(Wispy)", true}, StaffCase{"dave (tull)", false},
                                         StaffCase{"(Brask", false}, StaffCase{"aaron", false}));

// A lower rank sorts nearer the top. A waiting message lowers the rank by one, 3 to 2 for staff
// and 7 to 6 for others, so staff stay ahead of everyone else either way. No player at all ranks
// 10, behind them all.
TEST(StaffRank, OrdersStaffAndWaitingMessages) {
    Player staff(1, 0, kSettings);
    staff.nickname = "Bob (Tull3)";
    Player player(2, 0, kSettings);
    player.nickname = "aaron";
    EXPECT_EQ(StaffRank(nullptr), 10);
    EXPECT_EQ(StaffRank(&staff), 3);
    EXPECT_EQ(StaffRank(&player), 7);
    staff.pendingMessages = "hi";
    player.pendingMessages = "hi";
    EXPECT_EQ(StaffRank(&staff), 2);
    EXPECT_EQ(StaffRank(&player), 6);
}

TEST(RowTexts, NicknameCarriesANamedStatusOnly) {
    Player player(12, 0, kSettings);
    player.nickname = "bob";
    player.level = "Levels/Start.QUARV";
    EXPECT_EQ(NicknameText(player, kStatusNames), "bob");
    player.status = 1;
    EXPECT_EQ(NicknameText(player, kStatusNames), "bob (Away)");
    // With three names, 3 is the first index past the end. Like -1 below, it has to leave the bare
    // nickname rather than read outside the list.
    player.status = 3;
    EXPECT_EQ(NicknameText(player, kStatusNames), "bob");
    player.status = -1;
    EXPECT_EQ(NicknameText(player, kStatusNames), "bob");
    // The folder is cut off and the rest lowered, so "Levels/Start.QUARV" becomes "start.quarv".
    EXPECT_EQ(LevelText(player), "start.quarv");
    EXPECT_EQ(IdText(player), "12");
}

TEST(TextOrder, LowersOnlyAsciiLettersAndPutsPrefixesFirst) {
    EXPECT_EQ(CompareLowered("ABC", "abc"), 0);
    EXPECT_LT(CompareLowered("ab", "abc"), 0);
    EXPECT_GT(CompareLowered("b", "A"), 0);
    // Lowered first: "z" comes after "_" although "Z" comes before it as a byte.
    EXPECT_GT(CompareLowered("Z", "_"), 0);
    // Bytes have to be compared as unsigned: 0xE9 is 233 and follows 'a' at 97, while as a signed
    // char it would be negative and come first.
    EXPECT_LT(CompareLowered("a", std::string(1, '\xE9')), 0);
    std::vector<std::string> flags = {"b", "a", "A", "c", "a"};
    SortWithoutCase(flags);
    // Texts equal but for case keep their input order, which is why "A" stays between the two "a"
    // entries.
    EXPECT_EQ(flags, (std::vector<std::string>{"a", "A", "a", "b", "c"}));
}

// A head is a 64-bit number standing for the start of a text, so that most comparisons could be
// settled without the text. The contract tested is one-sided: when two heads differ, their order
// must be that of CompareLowered with the same pads. Equal heads say nothing, so such pairs are
// passed over.
TEST(TextOrder, HeadsThatDifferOrderAsTheWholeTexts) {
    const auto sign = [](long long v) { return (v > 0) - (v < 0); };
    const auto check = [&](std::string_view a, std::size_t padA, std::string_view b, std::size_t padB) {
        const std::uint64_t headA = LoweredHead(a, padA);
        const std::uint64_t headB = LoweredHead(b, padB);
        if (headA == headB)
            return;
        const int byHead = headA < headB ? -1 : 1;
        EXPECT_EQ(byHead, sign(CompareLowered(a, b, padA, padB)))
            << EscapeBytes(a) << " pad " << padA << " vs " << EscapeBytes(b) << " pad " << padB;
    };
    // The length is given so that the text keeps its embedded zero byte and what follows. It must
    // be told apart from plain "a" correctly if their heads differ.
    const std::string zero("a\0b", 3);
    const std::vector<std::pair<std::string, std::size_t>> texts = {
        {"", 0},         {"a", 0},        {"A", 0},          {"ab", 0},          {"abcdefgh", 0},
        {"abcdefghi", 0}, {"ABCDEFGHZ", 0}, {"Z", 0},         {"_", 0},           {"\xE9", 0},
        {zero, 0},       {"a", 2},        {"12", 3},         {"9", 4},           {"100", 2},
        {"level0.quarv", 0}, {"level0.nw", 0}, {"bob (Away)", 0}, {"bob", 0}};
    // Pairs are checked in both orders, so an error that shows up on one side of the comparison is
    // found too. A text paired with itself has equal heads and returns early. For the entries
    // "12", "9" and "100", length and pad add up to 5.
    for (const auto& [a, padA] : texts)
        for (const auto& [b, padB] : texts)
            check(a, padA, b, padB);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 12);
    for (int i = 0; i < 20000; ++i) {
        std::string a(static_cast<std::size_t>(length(random)), ' ');
        std::string b(static_cast<std::size_t>(length(random)), ' ');
        // Three letters in mixed case make equal starts likely, so differences tend to lie deeper
        // in the text and depend on lowering. The other text takes any byte value, zero and those
        // above 127 included.
        for (char& c : a)
            c = static_cast<char>(byte(random) % 4 == 0 ? 'A' + byte(random) % 3 : 'a' + byte(random) % 3);
        for (char& c : b)
            c = static_cast<char>(byte(random));
        check(a, static_cast<std::size_t>(length(random) % 3), b, 0);
        // Pairs a text with its own first half, such as 12 characters with their first 6, to reach
        // the case where one text is a prefix of the other.
        check(a, 0, a.substr(0, a.size() / 2), 0);
    }
}

// Builds a row straight from the record as it is now, bypassing whatever the model has stored.
// That makes it the reference for the random tests: a text or key the model failed to update shows
// up as a difference. The texts stand in column order from Nickname on, so column n is found in
// entry n - 1.
PlayerRow RowOf(Player& player) {
    return {
        &player, {NicknameText(player, kStatusNames), player.account, LevelText(player), IdText(player)}, 0};
}

TEST(Comparer, ColumnZeroByRankThenNewestThenNickname) {
    // A list, because make hands out references that must survive later insertions. A vector could
    // move the players when it grows.
    std::list<Player> players;
    const auto make = [&](int id, const char* nickname, std::int64_t activity,
                          const char* pending) -> Player& {
        Player& p = players.emplace_back(id, activity, kSettings);
        p.nickname = nickname;
        p.pendingMessages = pending;
        return p;
    };
    Player& bob = make(1, "Bob (Tull3)", 100, "");
    Player& aaron = make(2, "aaron", 900, "hi");
    Player& old = make(3, "old", 100, "");
    Player& recent = make(4, "recent", 200, "");
    Player& zed = make(5, "Zed", 100, "");
    Player& same = make(6, "zed", 100, "");

    const auto compare = [](Player& a, Player& b) {
        return ComparePlayerRows(RowOf(a), RowOf(b), 0);
    };
    // Bob is staff with rank 3, aaron has a message and rank 6, the rest have rank 7. Rank is
    // compared before time, so bob at 100 still precedes aaron at 900. Within rank 7 the later
    // time wins, and at equal times the nickname decides without regard to case.
    EXPECT_LT(compare(bob, aaron), 0);
    EXPECT_LT(compare(aaron, recent), 0);
    EXPECT_LT(compare(recent, old), 0);
    EXPECT_LT(compare(old, zed), 0);
    EXPECT_EQ(compare(zed, same), 0);
    EXPECT_LT(ComparePlayerRows(RowOf(bob), PlayerRow{}, 0), 0);

    // A private message gives rank 6 and the newest time.
    old.pendingMessages = "x";
    old.lastActivity = 1000;
    EXPECT_LT(compare(old, aaron), 0);
}

struct ColumnCase {
    const char* name;
    int column;
    std::string a;
    std::string b;
    // The expected direction as -1, 0 or 1; the size of the comparison result is not part of the
    // contract.
    int sign;
};

class TextColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(TextColumns, CompareTheShownTexts) {
    const ColumnCase& c = GetParam();
    PlayerRow a;
    PlayerRow b;
    // Entry 0 belongs to column 1, so a case must use a column of at least 1. Column 0 has no
    // text, and here it would turn into a huge index.
    a.texts[static_cast<std::size_t>(c.column - 1)] = c.a;
    b.texts[static_cast<std::size_t>(c.column - 1)] = c.b;
    const int result = ComparePlayerRows(a, b, c.column);
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
}

// IDs are ordered by value up to five digits: as plain text "9" would follow "10", and "00042"
// would differ from "42". With six digits the characters decide, '9' against '1', so 99999 comes
// after 100000. In the nickname column "bob (Away)" precedes "bobby" because a space is a smaller
// byte than 'b'.
INSTANTIATE_TEST_SUITE_P(Table, TextColumns,
                         testing::Values(ColumnCase{"IdNineBeforeTen", 4, "9", "10", -1},
                                         ColumnCase{"IdTenBeforeHundred", 4, "10", "100", -1},
                                         ColumnCase{"IdPaddedEqual", 4, "00042", "42", 0},
                                         ColumnCase{"IdSixDigits", 4, "99999", "100000", 1},
                                         ColumnCase{"AwaySuffixAfterBareName", 1, "bob", "bob (Away)", -1},
                                         ColumnCase{"AwayBobBeforeBobby", 1, "bob (Away)", "bobby", -1},
                                         ColumnCase{"AccountIgnoresCase", 2, "Zed", "alf", 1},
                                         ColumnCase{"LevelEqualIgnoringCase", 3, "a.quarv", "A.QUARV", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReplaceCase {
    const char* name;
    std::string text;
    std::string shown;
    std::vector<std::string> names;
    // Index into names, or -1 when the list is empty and nothing can be selected.
    int selected;
};

class StatusNamesReplace : public testing::TestWithParam<ReplaceCase> {};

// Runs the two steps of a replacement in order: parse the new text, then look for the entry shown
// until now in the new list. The search goes by name, not by old index, so the selection follows
// an entry that moved.
TEST_P(StatusNamesReplace, KeepsTheShownEntryWhenItIsStillThere) {
    const ReplaceCase& c = GetParam();
    const std::vector<std::string> names = ParseStatusNames(c.text);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(StatusIndexAfterReplace(names, c.shown), c.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusNamesReplace,
    testing::Values(
        ReplaceCase{"ShownKept", "Online,Away,DND,Busy", "DND", {"Online", "Away", "DND", "Busy"}, 2},
        ReplaceCase{"ShownMatchedIgnoringCase", "online,away", "Away", {"online", "away"}, 1},
        ReplaceCase{"ShownMissingSelectsFirst", "Online,Away", "DND", {"Online", "Away"}, 0},
        ReplaceCase{"EmptyTextSelectsNothing", "", "Online", {}, -1},
        ReplaceCase{"BlanksAndEmptyTokensDropped", " Online , ,Away", "x", {"Online", "Away"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusNamesAway, ComingBackOnlyFromTheAwayEntry) {
    const std::vector<std::string> names = {"Online", "Busy", "Away"};
    EXPECT_EQ(AwayStatusIndex(names), 2);
    // Going away selects the away entry, here 2. Coming back from 2 goes to 0, but Busy at 1 was
    // chosen by the user and stays.
    EXPECT_EQ(StatusIndexAfterSetAway(names, 0, true), 2);
    EXPECT_EQ(StatusIndexAfterSetAway(names, 2, false), 0);
    EXPECT_EQ(StatusIndexAfterSetAway(names, 1, false), 1);

    const std::vector<std::string> noAway = {"Online", "DND"};
    // Without an away entry there is nothing to switch to, so the index stays as it was in both
    // directions.
    EXPECT_EQ(StatusIndexAfterSetAway(noAway, 1, true), 1);
    EXPECT_EQ(StatusIndexAfterSetAway(noAway, 1, false), 1);
    // An away entry at index 0 is never left by coming back.
    EXPECT_EQ(StatusIndexAfterSetAway({"AWAY", "Online"}, 0, false), 0);
}

// Holds the records and the model that shows them. The model hands out pointers to these records,
// so players is declared first and therefore destroyed last. Being a list, it also keeps the
// references from Make valid while more players are added.
class PlayerListModelTest : public testing::Test {
protected:
    Player& Make(int id, const char* nickname, std::int64_t activity) {
        Player& p = players.emplace_back(id, activity, kSettings);
        p.nickname = nickname;
        p.account = std::string("acc") + std::to_string(id);
        return p;
    }

    // Gives the player ids from the top row down, so a test can state the order as one vector.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.push_back(model.PlayerAt(row)->id);
        return ids;
    }

    std::list<Player> players;
    PlayerListModel model;
};

TEST_F(PlayerListModelTest, RowsShowTheColumnTexts) {
    Player& bob = Make(42, "bob", 0);
    bob.status = 1;
    bob.level = "World/Cave.QUARV";
    model.AddPlayer(bob);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Nickname");
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), "ID");
    // No status names are passed to the model in this test, so the suffix for index 1 comes from
    // the names it starts with.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "bob (Away)");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "acc42");
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "cave.quarv");
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), "42");
    // Column 0 shows an image and has no text, so its display value is an invalid variant rather
    // than an empty string.
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
    EXPECT_TRUE(model.NeedsResort());
}

TEST_F(PlayerListModelTest, SortsByActivityAndKeepsTheSelectionOnItsPlayer) {
    Player& a = Make(1, "a", 100);
    Player& b = Make(2, "b", 300);
    Player& c = Make(3, "c (Brask)", 50);
    for (Player* p : {&a, &b, &c})
        model.AddPlayer(*p);
    // A persistent index follows its row only if the model updates it while sorting. It starts on
    // player a in row 0 and must end in row 2, since c is staff and b has the later time.
    const QPersistentModelIndex selected = model.index(0, 2);
    model.SortPlayers();
    EXPECT_FALSE(model.NeedsResort());
    EXPECT_EQ(Ids(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(selected.row(), 2);
    EXPECT_EQ(model.RowOf(a), 2);
}

TEST_F(PlayerListModelTest, RefreshMarksForResortOnlyForTheSortColumn) {
    Player& a = Make(10, "a", 0);
    Player& b = Make(9, "b", 0);
    model.AddPlayer(a);
    model.AddPlayer(b);
    model.sort(PlayerColumn::Id);
    EXPECT_EQ(Ids(), (std::vector<int>{9, 10}));

    // The record is changed first and the model told afterwards. The list is sorted by ID, so the
    // new nickname must be announced once and shown in row 1, but cannot alter the order.
    a.nickname = "zz";
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.RefreshPlayer(a, PlayerAspect::Nickname);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "zz");
    EXPECT_FALSE(model.NeedsResort());

    model.sort(PlayerColumn::Image);
    // An aspect of None stands for a change outside the text columns, such as time or messages.
    // Those decide the order in the image column, so the list is marked.
    model.RefreshPlayer(a, PlayerAspect::None);
    EXPECT_TRUE(model.NeedsResort());

    Player& stranger = Make(99, "x", 0);
    // Clears the mark left by the refresh above; without this the check below could not show that
    // a player outside the list sets none.
    model.SortPlayers();
    model.RefreshPlayer(stranger, PlayerAspect::None);
    EXPECT_FALSE(model.NeedsResort());
}

TEST_F(PlayerListModelTest, RemovalKeepsTheIndexOfTheRowsBehind) {
    Player& a = Make(1, "a", 0);
    Player& b = Make(2, "b", 0);
    Player& c = Make(3, "c", 0);
    for (Player* p : {&a, &b, &c})
        model.AddPlayer(*p);
    model.RemovePlayer(a);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3}));
    // Row 0 is gone, so c moves from 2 to 1 and a lookup kept from before would be off by one. The
    // refresh below relies on it too: the new account must land in row 1.
    EXPECT_EQ(model.RowOf(c), 1);
    EXPECT_EQ(model.RowOf(a), -1);
    c.account = "changed";
    model.RefreshPlayer(c, PlayerAspect::Account);
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "changed");
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(PlayerListModelTest, RowsKeepTheirPlacesUntilTheNextSort) {
    Player& a = Make(1, "a", 300);
    Player& b = Make(2, "b", 200);
    model.AddPlayer(a);
    model.AddPlayer(b);
    model.SortPlayers();
    Player& c = Make(3, "c", 900);
    model.AddPlayer(c);
    b.pendingMessages = "hi";
    model.RefreshPlayer(b, PlayerAspect::None);
    // Appended at the end, and b not yet moved up.
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    model.SortPlayers();
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1}));

    // A new nickname does not mark column 0 for re-sorting, but the next sort takes it.
    a.nickname = "a (ZC)";
    model.RefreshPlayer(a, PlayerAspect::Nickname);
    EXPECT_FALSE(model.NeedsResort());
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1}));
    // Now a has staff rank 3 and goes ahead of b, whose message gives 6. Players c and d share
    // rank 7 and follow by time, 900 before 0.
    model.AddPlayer(Make(4, "d", 0));
    model.SortPlayers();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
}

// Arrivals, departures, new nicknames, accounts, levels and messages at random,
// sorted now and then by every column: the rows must always be what a full sort of
// the current records gives, and the selection must stay on its players.
TEST_F(PlayerListModelTest, IncrementalSortMatchesAFullSortOfTheRecords) {
    std::mt19937 random(7);
    // Gives 0 to below - 1, so below must be greater than 0. The fixed seed and the plain
    // remainder make the steps repeatable, so a step number in a failure message can be reached
    // again.
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    const char* const nicknames[] = {"bob", "Bob", "ann (Tull", "zed", "(Brask) kim", "amy", "Amy"};
    std::vector<Player*> online;
    int nextId = 1;
    for (int step = 0; step < 4000; ++step) {
        const int action = pick(10);
        // With nobody online an arrival is forced, because picking a player below needs at least
        // one.
        if (action < 3 || online.empty()) {
            // Seven nicknames and five times for many players make ties frequent, so the later
            // sort keys get used as well.
            Player& p = Make(nextId++, nicknames[pick(7)], pick(5));
            p.level = "level" + std::to_string(pick(4));
            model.AddPlayer(p);
            online.push_back(&p);
            continue;
        }
        Player& p = *online[static_cast<std::size_t>(pick(static_cast<int>(online.size())))];
        if (action == 3) {
            model.RemovePlayer(p);
            // Only the pointer is dropped. The record stays in players, so its address is not
            // reused by a later arrival in this test.
            std::erase(online, &p);
        } else if (action == 4) {
            p.nickname = nicknames[pick(7)];
            model.RefreshPlayer(p, PlayerAspect::Nickname);
        } else if (action == 5) {
            p.account = "acc" + std::to_string(pick(6));
            model.RefreshPlayer(p, PlayerAspect::Account);
        } else if (action == 6) {
            p.level = "Level" + std::to_string(pick(4));
            model.RefreshPlayer(p, PlayerAspect::Level);
        } else if (action == 7) {
            p.pendingMessages = p.pendingMessages.empty() ? "hi" : "";
            // Toggling the message changes the rank and the new value the time, so one refresh has
            // to carry both into the sort key.
            p.lastActivity = pick(5);
            model.RefreshPlayer(p, PlayerAspect::None);
        } else if (action == 8 && step % 7 == 0) {
            model.sort(pick(PlayerColumn::Count));
        } else {
            // Also reached by action 8 on steps not divisible by 7. The list has at least one row
            // here, which pick needs. The held index stands in for a selection and must name the
            // same player after sorting.
            const QPersistentModelIndex held = model.index(pick(model.rowCount()), 1);
            Player* heldPlayer = model.PlayerAt(held.row());
            model.SortPlayers();
            ASSERT_EQ(model.PlayerAt(held.row()), heldPlayer);
            ASSERT_EQ(model.rowCount(), static_cast<int>(online.size()));
            // Comparing neighbours is enough to prove the whole order. Equal rows are allowed in
            // either order, so the test does not depend on how ties are placed.
            for (int row = 1; row < model.rowCount(); ++row) {
                const PlayerRow before = RowOf(*model.PlayerAt(row - 1));
                const PlayerRow after = RowOf(*model.PlayerAt(row));
                ASSERT_LE(ComparePlayerRows(before, after, model.SortColumn()), 0)
                    << "rows " << row - 1 << " and " << row << " at step " << step;
                ASSERT_EQ(model.RowOf(*model.PlayerAt(row)), row);
            }
        }
    }
}

// Time stands still until a test changes now, which makes activity times repeatable.
class SteppedClock final : public Clock {
public:
    std::int64_t UtcMillisecondsNow() const override { return now; }
    std::int64_t now = 0;
};

// The same through the roster, so a change that reaches a record without telling
// the list (and so without a re-key) shows: arrivals and re-arrivals, attribute
// lists with nicknames, statuses and levels, new accounts, private messages and
// their reading, departures whose records are reused by later arrivals, header
// clicks and the end of a session. After each block the rows must be what a full
// sort of the records gives, with the texts the records have now.
TEST(PlayerListThroughTheRoster, IncrementalSortMatchesAFullSortOfTheRecords) {
    std::mt19937 random(11);
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    const char* const nicknames[] = {"bob", "Bob", "ann (Tull", "zed", "(Brask) kim", "amy", "Amy"};
    const auto someAttributes = [&] {
        std::string list;
        // Makes one to three entries, each a leading character followed by an encoded value.
        // Entries are drawn independently, so a list may carry the same attribute twice.
        for (int entries = pick(3) + 1; entries > 0; --entries) {
            switch (pick(4)) {
            case 0:
                list += ' ' + EncodeStr1(nicknames[pick(7)]);
                break;
            case 1:
                list += 'U' + EncodeNum1(pick(5));
                break;
            case 2:
                list += '4' + EncodeStr1("Level" + std::to_string(pick(4)) + ".quarv");
                break;
            default:
                list += '/' + EncodeNum1(pick(100));
                break;
            }
        }
        return list;
    };
    ClientSettings settings;
    SteppedClock clock;
    PlayerListModel model;
    // Links the two sides: the roster reports to events, and events passes on to the model. Each
    // object is given references to earlier ones, so this order of declaration also keeps them
    // alive until the roster is gone.
    ListEvents events(model);
    PlayerRoster roster(settings, clock, events);

    for (int step = 0; step < 6000; ++step) {
        // Advances by 0 or 1, so neighbouring steps often share a time and the nickname has to
        // break the tie.
        clock.now += pick(2);
        // Just 40 ids for 6000 steps, so arrivals often hit a player already present, and changes
        // or removals often name one who is absent.
        const int id = pick(40);
        Player* player = roster.FindPlayerById(id);
        const int action = pick(12);
        if (action < 3) {
            roster.AddOrUpdatePlayer(id, "acc" + std::to_string(pick(6)), someAttributes());
        } else if (action == 3) {
            roster.ApplyPlayerAttributes(id, someAttributes());
        } else if (action == 4) {
            roster.SetPlayerAccount(id, "Acc" + std::to_string(pick(6)));
        } else if (action == 5 && player != nullptr) {
            // When the id is not online, actions 5 and 6 match no branch at all and the step does
            // nothing.
            roster.AddPendingMessage(*player, "hi");
        } else if (action == 6 && player != nullptr) {
            roster.MarkMessagesRead(*player);
        } else if (action == 7) {
            roster.RemovePlayer(id);
        } else if (action == 8 && step % 5 == 0) {
            model.sort(pick(PlayerColumn::Count));
        } else if (action == 9 && step % 500 == 0) {
            // The list is emptied before the roster because its rows point at the roster's
            // records.
            model.Clear();
            roster.Clear();
        } else if (action >= 10) {
            // The end of a block sorts a marked list; a header-less sort now and then
            // checks the rows that were changed without the mark.
            if (!model.NeedsResort() && pick(2) == 0)
                continue;
            model.SortPlayers();
            ASSERT_EQ(model.rowCount(), static_cast<int>(roster.Count())) << "step " << step;
            for (int row = 0; row < model.rowCount(); ++row) {
                Player* shown = model.PlayerAt(row);
                // Checks that the pointer still belongs to the roster before RowOf reads through
                // it; a row left behind by a departure stops the test here.
                ASSERT_TRUE(roster.Contains(shown)) << "row " << row << " at step " << step;
                const PlayerRow now = RowOf(*shown);
                // Starts at Nickname because the image column has no text. Comparing the shown
                // texts as well as the order finds a missed update even when it would not move the
                // row.
                for (int column = PlayerColumn::Nickname; column < PlayerColumn::Count; ++column)
                    ASSERT_EQ(model.data(model.index(row, column)).toString().toStdString(),
                              RowText(now, column))
                        << "row " << row << " column " << column << " at step " << step;
                if (row > 0) {
                    ASSERT_LE(ComparePlayerRows(RowOf(*model.PlayerAt(row - 1)), now, model.SortColumn()), 0)
                        << "rows " << row - 1 << " and " << row << " at step " << step;
                }
            }
        }
    }
}

TEST_F(PlayerListModelTest, BlinkShowsWaitingRowsOnly) {
    Player& quiet = Make(1, "q", 0);
    Player& waiting = Make(2, "w", 0);
    waiting.pendingMessages = "hi";
    model.AddPlayer(quiet);
    model.AddPlayer(waiting);
    // Lights the row without a message by hand, so the 0 expected after ShowBlink(true) shows that
    // the blink also puts out a row that should not be lit.
    model.SetRowImage(0, 1);
    model.ShowBlink(true);
    EXPECT_EQ(model.data(model.index(0, 0), PlayerListModel::RowImageRole).toInt(), 0);
    EXPECT_EQ(model.data(model.index(1, 0), PlayerListModel::RowImageRole).toInt(), 1);
    model.ShowBlink(false);
    EXPECT_EQ(model.data(model.index(1, 0), PlayerListModel::RowImageRole).toInt(), 0);
}

// The blink keeps only the rows it has to visit: a message that arrives, is read, or
// leaves with its player changes what blinks, and a row read while lit goes dark.
TEST_F(PlayerListModelTest, BlinkFollowsMessagesThatComeAndGo) {
    Player& first = Make(1, "a", 0);
    Player& second = Make(2, "b", 0);
    model.AddPlayer(first);
    model.AddPlayer(second);
    const auto images = [this] {
        std::vector<int> shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.push_back(model.data(model.index(row, 0), PlayerListModel::RowImageRole).toInt());
        return shown;
    };
    first.pendingMessages = "hi";
    model.RefreshPlayer(first, PlayerAspect::None);
    second.pendingMessages = "hi";
    model.RefreshPlayer(second, PlayerAspect::None);
    model.ShowBlink(true);
    EXPECT_EQ(images(), (std::vector<int>{1, 1}));

    // The message is read while the row is lit. After a full off and on, row 0 has to stay dark
    // while row 1 lights again.
    first.pendingMessages.clear();
    model.RefreshPlayer(first, PlayerAspect::None);
    model.ShowBlink(false);
    model.ShowBlink(true);
    EXPECT_EQ(images(), (std::vector<int>{0, 1}));
    // Removes a player whose message is still waiting. The blink must drop that row, and must not
    // light the remaining one in its place.
    model.RemovePlayer(second);
    model.ShowBlink(false);
    model.ShowBlink(true);
    EXPECT_EQ(images(), (std::vector<int>{0}));
    first.pendingMessages = "again";
    model.RefreshPlayer(first, PlayerAspect::None);
    // The blink was already on, so this call repeats the same phase. It still has to light the row
    // that gained a message since the last call.
    model.ShowBlink(true);
    EXPECT_EQ(images(), (std::vector<int>{1}));
}

} // namespace
