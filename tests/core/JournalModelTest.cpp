// The journal's model over a real store: newest first, every row reachable across its
// pages, filters answered on the model's thread, new rows arriving at the top.

#include "core/JournalModel.h"

#include "core/SqliteJournalStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An upper limit for slow machines only; the waits return as soon as their condition holds.
constexpr int kWaitMilliseconds = 20'000;

// Each test gets its own folder and a journal already filled and closed. Stores opened on the same
// path afterwards see the same rows.
class JournalModelTest : public ::testing::Test {
protected:
    // Every tenth row, from 0 to 990, is a BanEdit, which gives 100 of them. The store closes when
    // this returns.
    void SetUp() override {
        SqliteJournalStore store(options());
        for (int i = 0; i < kRows; ++i)
            append(store, i % 10 == 0 ? JournalKind::BanEdit : JournalKind::Toall, i);
    }
    SqliteJournalOptions options() const {
        SqliteJournalOptions options;
        options.path = m_home.path() + QStringLiteral("/journal.sqlite");
        return options;
    }
    // The options are copied into the closure, so it can run later and on another thread without
    // touching the fixture. Each call opens a separate store.
    JournalOpener opener() const {
        return [options = options()] { return std::make_unique<SqliteJournalStore>(options); };
    }
    // The number goes into the time and the texts, so a test can work out what any row should
    // hold.
    static void append(JournalStore& store, JournalKind kind, int i) {
        JournalEntry row;
        row.utcMilliseconds = 1'000'000 + i;
        row.account = QStringLiteral("acc%1").arg(i);
        row.kind = kind;
        row.target = QStringLiteral("t%1").arg(i);
        row.summary = QStringLiteral("row %1").arg(i);
        ASSERT_TRUE(store.append(row));
    }
    static bool waitComplete(const JournalModel& model) {
        return QTest::qWaitFor([&model] { return model.isComplete(); }, kWaitMilliseconds);
    }
    static constexpr int kRows = 1000;
    // Outlives the stores and models local to a test body, so the folder is removed after they
    // have closed.
    QTemporaryDir m_home;
};

TEST_F(JournalModelTest, EveryRowNewestFirstAcrossPages) {
    JournalModel model(opener());
    ASSERT_TRUE(waitComplete(model));
    ASSERT_EQ(model.rowCount(), kRows);
    EXPECT_EQ(model.totalCount(), kRows);
    // Row r must show number 999 - r, so row 255 shows "row 744" and row 256 "row 743".
    for (const int row : {0, 255, 256, 511, kRows - 1}) {
        const auto entry = model.entryAt(row);
        ASSERT_TRUE(entry) << row;
        EXPECT_EQ(entry->summary, QStringLiteral("row %1").arg(kRows - 1 - row)) << row;
        EXPECT_EQ(model.data(model.index(row, JournalModel::Target)).toString(),
                  QStringLiteral("t%1").arg(kRows - 1 - row));
    }
    EXPECT_FALSE(model.entryAt(kRows));
    EXPECT_EQ(model.data(model.index(0, JournalModel::Kind)).toString(),
              JournalKindCaption(JournalKind::Toall));
}

TEST_F(JournalModelTest, AFilterNarrowsTheRowsAndKeepsTheTotal) {
    JournalModel model(opener());
    ASSERT_TRUE(waitComplete(model));
    JournalFilter bans;
    bans.kinds = {JournalKind::BanEdit};
    model.setFilter(bans);
    // Waits for the count as well as completion, so the unfiltered list cannot be taken for the
    // answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.isComplete() && model.rowCount() == kRows / 10; },
                                kWaitMilliseconds));
    EXPECT_EQ(model.totalCount(), kRows);
    EXPECT_EQ(model.entryAt(0)->summary, QStringLiteral("row 990"));
    // Two filters in a row: only the last one's answer stays.
    JournalFilter one;
    one.target = QStringLiteral("t7");
    model.setFilter(bans);
    model.setFilter(one);
    ASSERT_TRUE(waitComplete(model));
    // Gives a late answer to the first filter time to arrive; it would put 100 rows in place of
    // 111.
    QTest::qWait(50);
    // t7, t70..t79, t700..t799
    EXPECT_EQ(model.rowCount(), 111);
}

TEST_F(JournalModelTest, NewRowsArriveAtTheTopWithoutAReset) {
    JournalModel model(opener());
    ASSERT_TRUE(waitComplete(model));
    SqliteJournalStore writer(options());
    append(writer, JournalKind::Warp, kRows);
    append(writer, JournalKind::Warp, kRows + 1);
    // The spies must exist before the reload, or its signals would be missed.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == kRows + 2; }, kWaitMilliseconds));
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    // The arguments after the parent are the first and last new row, so one signal covers both
    // rows.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 1);
    EXPECT_EQ(model.entryAt(0)->summary, QStringLiteral("row %1").arg(kRows + 1));
}

TEST_F(JournalModelTest, AStoreThatCannotBeReadShowsNoRows) {
    JournalModel model([] { return std::unique_ptr<JournalStore>(); });
    ASSERT_TRUE(waitComplete(model));
    EXPECT_EQ(model.rowCount(), 0);
    // -1 marks the total as unknown, unlike 0 for an empty journal.
    EXPECT_EQ(model.totalCount(), -1);
}

} // namespace
