/*
 * Checks the list of a server's NPCs from the incoming data to the rows on screen, and the simpler
 * list of names beside it. NpcRoster decodes properties into records and reports additions,
 * changed columns and removals through NpcRows; NpcListModel takes the same three calls, keeps
 * texts for each row and sorts when told to. A new row waits at the end and marks the list as
 * needing a sort, so callers add first and call SortNpcs afterwards. RowRanks supplies the
 * arithmetic between a row's lasting place and its current rank once rows in between have gone.
 */
#include "core/NameListModel.h"
#include "core/NpcListModel.h"
#include "core/NpcListRules.h"
#include "core/NpcRoster.h"
#include "core/RowRanks.h"
#include "core/ServerNpc.h"
#include "protocol/WireCodec.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using RowPrinting::PrintTo;

// Every column holds the text, so only the column compared decides.
NpcRow RowWith(const std::string& text) {
    NpcRow row;
    row.texts.fill(text);
    return row;
}

struct OrderCase {
    const char* name;
    int column;
    const char* first;
    const char* second;
    // Sign of the comparison of first with second.
    int order;
};

class NpcRowOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(NpcRowOrder, ComparesTheColumnAscending) {
    const OrderCase& c = GetParam();
    const int result = CompareNpcRows(RowWith(c.first), RowWith(c.second), c.column);
    // The comparison may return any positive or negative number, so it is reduced to -1, 0 or 1
    // before it is compared.
    EXPECT_EQ((result > 0) - (result < 0), c.order);
}

// Short ids compare as numbers: "999" comes before "1000", though as text it would come after.
// With six digits the comparison turns to text, so "100000" stands before "99999" because '1' is
// less than '9'. Levels compare by byte once lowered, and '_' (0x5F) comes after '-' (0x2D)
// whatever follows. A column that does not exist makes rows equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, NpcRowOrder,
    testing::Values(OrderCase{"IdsBelowAThousandByValue", NpcColumn::Id, "999", "1000", -1},
                    OrderCase{"FiveDigitIdsByValue", NpcColumn::Id, "10000", "99999", -1},
                    OrderCase{"SixDigitIdsAsText", NpcColumn::Id, "100000", "99999", -1},
                    OrderCase{"EqualIds", NpcColumn::Id, "1002", "1002", 0},
                    OrderCase{"ShortIdAfterLongerSmaller", NpcColumn::Id, "12", "9", 1},
                    OrderCase{"NamesWithoutCase", NpcColumn::Name, "apple", "Banana", -1},
                    OrderCase{"NamesThatDifferOnlyInCaseAreEqual", NpcColumn::Name, "Guard", "gUARD", 0},
                    OrderCase{"EmptyNameFirst", NpcColumn::Name, "", "a", -1},
                    OrderCase{"TypesWithoutCase", NpcColumn::Type, "OBJECT", "animal", 1},
                    OrderCase{"LevelsByteByByteAfterLowering", NpcColumn::Level, "level_b.nw", "LEVEL-A.nw",
                              1},
                    OrderCase{"NoSuchColumnIsEqual", NpcColumn::Count, "a", "b", 0}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// The records are declared before the model and so outlive it, which matters because the model
// hands out pointers to them.
class NpcListModelTest : public testing::Test {
protected:
    // The reference stays valid while more NPCs are added: the vector moves its pointers when it
    // grows, not the records they own.
    ServerNpc& Npc(int id, const std::string& name = {}, const std::string& level = {}) {
        auto& npc = *npcs.emplace_back(std::make_unique<ServerNpc>());
        npc.NpcId = id;
        npc.NpcName = name;
        npc.NpcLevel = level;
        return npc;
    }

    std::vector<int> RowIds() const {
        std::vector<int> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.push_back(model.NpcAt(row)->NpcId);
        return ids;
    }

    QString Shown(int row, int column) const { return model.index(row, column).data().toString(); }

    std::vector<std::unique_ptr<ServerNpc>> npcs;
    NpcListModel model;
};

TEST_F(NpcListModelTest, StartsSortedByIdWithNothingToSortAndTheCaptionsOfItsColumns) {
    EXPECT_EQ(model.SortColumn(), NpcColumn::Id);
    EXPECT_FALSE(model.NeedsSort());
    // The position in this list is the column number, so it also pins the order of the columns:
    // Name 0, Type 1, Level 2, ID 3.
    const QStringList captions = {"Name", "Type", "Level", "ID"};
    for (int column = 0; column < captions.size(); ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), captions[column]);
    EXPECT_EQ(model.headerData(NpcColumn::Id, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::Alignment(Qt::AlignCenter));
}

TEST_F(NpcListModelTest, AnAddedRowStandsAtTheEndWithItsFourTextsUntilTheListIsSorted) {
    model.AddNpcRow(Npc(1005, "Zed", "b.nw"));
    // Sorting here clears the mark left by the first row, so the mark seen below can only come
    // from the second. That row has the smaller id and still has to stay last until the next sort.
    model.SortNpcs();
    ServerNpc& levelOnly = Npc(1001, {}, "start.nw");
    model.AddNpcRow(levelOnly);
    EXPECT_TRUE(model.NeedsSort());
    EXPECT_EQ(RowIds(), (std::vector<int>{1005, 1001}));
    EXPECT_EQ(Shown(1, NpcColumn::Name), "");
    EXPECT_EQ(Shown(1, NpcColumn::Type), "");
    EXPECT_EQ(Shown(1, NpcColumn::Level), "start.nw");
    EXPECT_EQ(Shown(1, NpcColumn::Id), "1001");
    model.SortNpcs();
    EXPECT_FALSE(model.NeedsSort());
    EXPECT_EQ(RowIds(), (std::vector<int>{1001, 1005}));
}

TEST_F(NpcListModelTest, AnUpdateRewritesOnlyItsColumnAndMarksTheListOnlyForTheSortColumn) {
    ServerNpc& npc = Npc(1000, "old", "old.nw");
    model.AddNpcRow(npc);
    model.SortNpcs();
    npc.NpcName = "new";
    npc.NpcLevel = "new.nw";
    // The name and the level have both changed in the record, but just the name was announced. A
    // row shows its own copy of the texts, so the level stays "old.nw" until an update names that
    // column.
    model.UpdateNpcRow(npc, NpcColumn::Name);
    EXPECT_EQ(Shown(0, NpcColumn::Name), "new");
    EXPECT_EQ(Shown(0, NpcColumn::Level), "old.nw");
    EXPECT_FALSE(model.NeedsSort());
    model.sort(NpcColumn::Level);
    // The mark depends on the column and not on whether the order really changed: with a single
    // row nothing can move, yet the list asks for a sort.
    model.UpdateNpcRow(npc, NpcColumn::Level);
    EXPECT_EQ(Shown(0, NpcColumn::Level), "new.nw");
    EXPECT_TRUE(model.NeedsSort());
}

TEST_F(NpcListModelTest, AHeaderClickSortsAscendingWhateverOrderIsAskedFor) {
    model.AddNpcRow(Npc(1002, "bob"));
    model.AddNpcRow(Npc(1000, "Carl"));
    model.AddNpcRow(Npc(1001, "al"));
    // The descending order is ignored. Names compare without case, so "al", "bob", "Carl" gives
    // the ids 1001, 1002, 1000.
    model.sort(NpcColumn::Name, Qt::DescendingOrder);
    EXPECT_EQ(model.SortColumn(), NpcColumn::Name);
    EXPECT_FALSE(model.NeedsSort());
    EXPECT_EQ(RowIds(), (std::vector<int>{1001, 1002, 1000}));
    model.sort(NpcColumn::Id);
    EXPECT_EQ(RowIds(), (std::vector<int>{1000, 1001, 1002}));
}

TEST_F(NpcListModelTest, RowsFindTheirNpcsAfterSortsAndRemovals) {
    ServerNpc& a = Npc(1003);
    ServerNpc& b = Npc(1001);
    ServerNpc& c = Npc(1002);
    for (ServerNpc* npc : {&a, &b, &c})
        model.AddNpcRow(*npc);
    // Sorted, the rows are b, c, a. Taking out b moves a from row 2 to row 1, and the later update
    // of a must reach the row where it now stands.
    model.SortNpcs();
    model.RemoveNpcRow(b);
    EXPECT_EQ(RowIds(), (std::vector<int>{1002, 1003}));
    EXPECT_EQ(model.RowOf(b), -1);
    EXPECT_EQ(model.RowOf(a), 1);
    a.NpcName = "renamed";
    model.UpdateNpcRow(a, NpcColumn::Name);
    EXPECT_EQ(Shown(1, NpcColumn::Name), "renamed");
    // A removed or unknown NPC changes nothing.
    model.UpdateNpcRow(b, NpcColumn::Name);
    model.RemoveNpcRow(b);
    EXPECT_EQ(model.rowCount(), 2);
    // After clearing, a known NPC has row -1, and asking for a row that does not exist gives a
    // null pointer instead of reading outside the list.
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.RowOf(a), -1);
    EXPECT_EQ(model.NpcAt(0), nullptr);
}

TEST_F(NpcListModelTest, ANpcAddedTwiceHasOneRow) {
    ServerNpc& npc = Npc(1000);
    model.AddNpcRow(npc);
    model.AddNpcRow(npc);
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(NpcListModelTest, ADepartureLeavesEveryOtherRowInItsPlace) {
    for (int id : {1004, 1000, 1003, 1001, 1002})
        model.AddNpcRow(Npc(id));
    model.SortNpcs();
    // The indexes into npcs follow creation, not the rows: npcs[2] is 1003 and npcs[1] is 1000.
    // That leaves 1001, 1002 and 1004, and the later 999 goes to the end although its id is the
    // smallest.
    model.RemoveNpcRow(*npcs[2]);
    model.RemoveNpcRow(*npcs[1]);
    EXPECT_EQ(RowIds(), (std::vector<int>{1001, 1002, 1004}));
    model.AddNpcRow(Npc(999));
    EXPECT_EQ(RowIds(), (std::vector<int>{1001, 1002, 1004, 999}));
    // Row to NPC and NPC to row must stay inverse while removed rows have left gaps behind.
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(model.RowOf(*model.NpcAt(row)), row);
    model.SortNpcs();
    EXPECT_EQ(RowIds(), (std::vector<int>{999, 1001, 1002, 1004}));
}

// Against a plain list of the places still held, through appends, removals and resets
// at sizes around the powers of two where the tree's nodes change their span.
TEST(RowRanksTest, RanksAndPlacesMatchAPlainListOfTheHeldPlaces) {
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing step
    // can be repeated.
    std::mt19937 random(5);
    for (const std::size_t start : {0u, 1u, 7u, 8u, 9u, 64u, 100u}) {
        SCOPED_TRACE(start);
        RowRanks ranks;
        ranks.Reset(start);
        // The index into held is the rank and the value is the place. With places 0, 1, 2 and
        // place 1 removed, held is {0, 2}: rank 1 now belongs to place 2, whose number has not
        // changed.
        std::vector<std::size_t> held(start);
        for (std::size_t i = 0; i < start; ++i)
            held[i] = i;
        for (int step = 0; step < 400; ++step) {
            // About two steps in three append, so the structure keeps growing while gaps appear.
            // The test for an empty list comes first and guards the remainder by held.size() below
            // against division by zero.
            if (held.empty() || random() % 3 != 0) {
                // A new place always goes after the last one, even when earlier places are free;
                // the expected order of ranks rests on this.
                held.push_back(ranks.Append());
                ASSERT_EQ(held.back(), ranks.places() - 1);
            } else {
                const std::size_t at = random() % held.size();
                ranks.Remove(held[at]);
                held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
            }
            ASSERT_EQ(ranks.rows(), held.size());
            for (std::size_t rank = 0; rank < held.size(); ++rank) {
                ASSERT_EQ(ranks.PlaceAt(rank), held[rank]) << step;
                ASSERT_EQ(ranks.RankOf(held[rank]), rank) << step;
            }
        }
    }
}

TEST_F(NpcListModelTest, RowsComingAndGoingWithoutASortKeepTheirOrderWhenTheHolesAreClosed) {
    // Of every three arrivals, the newest or the one before it leaves again.
    std::vector<ServerNpc*> held;
    std::vector<int> expected;
    for (int round = 0; round < 3000; ++round) {
        held.push_back(&Npc(round));
        model.AddNpcRow(*held.back());
        // At least two must be held because an odd round removes the one before the newest. Round
        // 0 therefore removes nothing, round 1 removes NPC 0 and round 4 removes NPC 4 itself. In
        // the end 1999 of 3000 have left and 1001 remain.
        if (round % 3 != 2 && held.size() >= 2) {
            const auto leaving = held.end() - 1 - round % 2;
            model.RemoveNpcRow(**leaving);
            held.erase(leaving);
        }
    }
    for (const ServerNpc* npc : held)
        expected.push_back(npc->NpcId);
    EXPECT_EQ(RowIds(), expected);
    for (int row = 0; row < model.rowCount(); ++row)
        ASSERT_EQ(model.RowOf(*model.NpcAt(row)), row);
}

// What the roster tells the rows, written down.
class RecordingRows final : public NpcRows {
public:
    // Writes the texts as they are at the moment of the call, so a row announced before its
    // properties were decoded would show up with empty fields.
    void AddNpcRow(ServerNpc& npc) override {
        calls.push_back("add " + std::to_string(npc.NpcId) + " " + npc.NpcName + "/" + npc.NpcType + "/" +
                        npc.NpcLevel);
    }
    void UpdateNpcRow(const ServerNpc& npc, int column) override {
        calls.push_back("update " + std::to_string(npc.NpcId) + " " + std::to_string(column));
    }
    void RemoveNpcRow(const ServerNpc& npc) override {
        calls.push_back("remove " + std::to_string(npc.NpcId));
    }
    std::vector<std::string> calls;
};

TEST(NpcRosterTest, ANewNpcGetsItsRowWholeAndAKnownOneOnlyTheColumnsThatChanged) {
    NpcRoster roster;
    RecordingRows rows;
    // R carries the name, S the type and T the level, each followed by its encoded string.
    roster.SetNpc(1000, "R" + EncodeStr1("Guard") + "T" + EncodeStr1("a.nw"), &rows);
    // The name is sent again unchanged and so causes no call. The type is new and the level
    // differs, which gives updates for columns 1 and 2.
    roster.SetNpc(1000, "R" + EncodeStr1("Guard") + "S" + EncodeStr1("OBJECT") + "T" + EncodeStr1("b.nw"), &rows);
    // Without rows to tell, the roster still keeps the record. The second removal of 1000 below
    // finds nothing and makes no call.
    roster.SetNpc(1001, "", nullptr);
    roster.RemoveNpc(1000, &rows);
    roster.RemoveNpc(1000, &rows);
    EXPECT_EQ(rows.calls, (std::vector<std::string>{"add 1000 Guard//a.nw", "update 1000 1", "update 1000 2",
                                                    "remove 1000"}));
    ASSERT_EQ(roster.size(), 1u);
    EXPECT_EQ(roster.front()->NpcId, 1001);
}

TEST(NpcRosterTest, FindsNumbersAndHeldRecordsAndTheSmallestFreeNumberFromAThousand) {
    NpcRoster roster;
    EXPECT_EQ(roster.FindFreeNpcId(), 1000);
    // The search starts at 1000, so 999 does not count, and the gap between 1001 and 1003 makes
    // 1002 the answer.
    for (int id : {999, 1000, 1001, 1003})
        roster.SetNpc(id, "", nullptr);
    EXPECT_EQ(roster.FindFreeNpcId(), 1002);
    const ServerNpc* held = roster.FindNpcById(1001);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->NpcId, 1001);
    EXPECT_TRUE(roster.Contains(held));
    roster.RemoveNpc(1001, nullptr);
    // The record has left the roster, so the pointer now serves just as a value to look up; it
    // must not be read through.
    EXPECT_FALSE(roster.Contains(held));
    EXPECT_EQ(roster.FindNpcById(1001), nullptr);
    EXPECT_EQ(roster.FindFreeNpcId(), 1001);
    roster.RemoveNpc(1000, nullptr);
    EXPECT_EQ(roster.FindFreeNpcId(), 1000);
    roster.Clear();
    EXPECT_TRUE(roster.empty());
    EXPECT_EQ(roster.FindNpcById(999), nullptr);
}

TEST(NameListModelTest, ClassNamesKeepTheirOrderAndAreNeverListedTwice) {
    NameListModel names;
    for (const char* name : {"cherry", "apple", "banana", "apple"})
        names.AddSortedName(name);
    EXPECT_EQ(names.names(), (std::vector<std::string>{"apple", "banana", "cherry"}));
    EXPECT_FALSE(names.AddSortedName("banana"));
    // Where it goes depends on the user's locale; that it is listed does not.
    EXPECT_TRUE(names.AddSortedName("Banana"));
    EXPECT_EQ(names.rowCount(), 4);
}

TEST(NameListModelTest, ANameIsShownAsWindowsWesternAndReplacedListsKeepTheirOrder) {
    NameListModel names;
    // Names are kept as single bytes and turned into Unicode for display: 0xE9 is é, in UTF-8 the
    // bytes C3 A9. The last letter is written as \x65 because a plain "e" after \xE9 would be read
    // as another hex digit. Unlike AddSortedName, this call keeps the order it is given.
    names.ReplaceNames({"z", "\xE9p\xE9\x65", "a"});
    EXPECT_EQ(names.index(1).data().toString(), QString::fromUtf8("\xC3\xA9p\xC3\xA9\x65"));
    EXPECT_EQ(names.NameAt(0), "z");
    names.Clear();
    EXPECT_EQ(names.rowCount(), 0);
}

} // namespace
