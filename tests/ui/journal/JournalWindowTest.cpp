// The Journal window over a real store: what it shows and counts, what its filters let
// through, a row's details with its difference, and the export.

#include "ui/journal/JournalWindow.h"

#include "core/JournalFormats.h"
#include "core/SqliteJournalStore.h"
#include "support/FakeUiServices.h"
#include "ui/common/DifferenceView.h"
#include "ui/journal/JournalDetailsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An upper limit, not a delay: the waits end as soon as their condition holds.
constexpr int kWaitMilliseconds = 20'000;

// Each test starts from three stored rows and opens its own window on them. From newest to oldest
// they are the rights edit, the message to all and the ban, so the view shows them at rows 0, 1
// and 2.
class JournalWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This store lives only for the length of SetUp(), so the rows are written and the store
        // is closed before a window opens the same file.
        SqliteJournalStore store(options());
        add(store, JournalKind::BanEdit, QStringLiteral("Villain"), QStringLiteral("banned"),
            QStringLiteral("banned: no\nreason:"), QStringLiteral("banned: yes\nreason: spam"));
        add(store, JournalKind::Toall, QString(), QStringLiteral("=1+1, \"hello\""), std::nullopt,
            std::nullopt);
        add(store, JournalKind::RightsEdit, QStringLiteral("Helper"), QStringLiteral("rights"), QString(),
            QStringLiteral("Warp players"));
    }
    SqliteJournalOptions options() const {
        SqliteJournalOptions options;
        options.path = m_home.path() + QStringLiteral("/journal.sqlite");
        return options;
    }
    JournalOpener opener() const {
        // The options are copied into the closure, so each call opens a store on the same file
        // without reaching back into the fixture.
        return [options = options()] { return std::make_unique<SqliteJournalStore>(options); };
    }
    void add(JournalStore& store, JournalKind kind, QString target, QString summary,
             std::optional<QString> before, std::optional<QString> after) {
        JournalEntry row;
        // The rows lie an hour before the fake clock, one millisecond apart in the order they are
        // added. Distinct times make "newest first" a definite order.
        row.utcMilliseconds = m_services.fakeClock.now - 3'600'000 + ++m_added;
        row.account = QStringLiteral("staffer");
        row.nickname = QStringLiteral("Staff");
        row.gameServer = QStringLiteral("Main World");
        row.kind = kind;
        row.target = std::move(target);
        row.summary = std::move(summary);
        row.before = std::move(before);
        row.after = std::move(after);
        ASSERT_TRUE(store.append(row));
    }
    static bool settled(JournalWindow& window, int rows) {
        return QTest::qWaitFor(
            [&] { return window.model().isComplete() && window.model().rowCount() == rows; },
            kWaitMilliseconds);
    }
    QTemporaryDir m_home;
    FakeUiServices m_services;
    int m_added = 0;
};

TEST_F(JournalWindowTest, ShowsNewestFirstAndCountsWhatTheFiltersLetThrough) {
    JournalWindow window(opener(), m_services);
    window.show();
    ASSERT_TRUE(settled(window, 3));
    EXPECT_EQ(window.countLabel()->text(), QStringLiteral("3 actions"));
    EXPECT_EQ(window.table()->model()->index(0, JournalModel::Target).data().toString(),
              QStringLiteral("Helper"));

    // Each case changes the filters left by the one before it, so the order of the list matters
    // and a case cannot be moved or run alone.
    struct Case {
        const char* name;
        std::function<void()> set;
        int rows;
        const char* count;
    };
    // For example, the ban kind leaves one row, adding the target "helper" leaves none, and
    // resetting the kind brings back the one row for "Helper". Lower-case "helper" and "main
    // world" must match, so these filters ignore case.
    const std::vector<Case> cases = {
        {"kind",
         [&] { window.kindBox()->setCurrentIndex(window.kindBox()->findData(QStringLiteral("ban"))); }, 1,
         "1 of 3 actions"},
        {"kind and a target it lacks", [&] { window.targetBox()->setText(QStringLiteral("helper")); }, 0,
         "0 of 3 actions"},
        {"target alone", [&] { window.kindBox()->setCurrentIndex(0); }, 1, "1 of 3 actions"},
        {"text",
         [&] {
             window.targetBox()->clear();
             window.textBox()->setText(QStringLiteral("hello"));
         },
         1, "1 of 3 actions"},
        {"server",
         [&] {
             window.textBox()->clear();
             window.serverBox()->setText(QStringLiteral("main world"));
         },
         3, "3 of 3 actions"},
        {"a day before all rows",
         [&] {
             window.serverBox()->clear();
             window.toCheck()->setChecked(true);
             // The rows are an hour older than the clock and may fall on the previous day, so
             // going back a single day could still let them through.
             window.toDate()->setDate(window.toDate()->date().addDays(-2));
         },
         0, "0 of 3 actions"},
    };
    for (const Case& c : cases) {
        c.set();
        window.applyFilters();
        // "target alone" and "text" both expect one row, so there the row count cannot tell a new
        // result from the old one.
        ASSERT_TRUE(settled(window, c.rows)) << c.name;
        EXPECT_EQ(window.countLabel()->text(), QString::fromLatin1(c.count)) << c.name;
    }
}

TEST_F(JournalWindowTest, EnterShowsTheRowWithItsBeforeAndAfterSideBySide) {
    JournalWindow window(opener(), m_services);
    window.show();
    ASSERT_TRUE(settled(window, 3));
    window.table()->setFocus();
    // Row 2 is the oldest entry, the ban on "Villain", which has both a before and an after.
    window.table()->setCurrentIndex(window.table()->model()->index(2, 0));
    QTest::keyClick(window.table(), Qt::Key_Return);
    JournalDetailsDialog* details = window.detailsDialog();
    ASSERT_TRUE(details->isVisible());
    EXPECT_TRUE(details->factsLabel()->text().contains(QStringLiteral("Villain")));
    const auto& rows = details->differenceView()->model().rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].change, DifferenceRow::Change::Changed);
    EXPECT_EQ(rows[1].right, QStringLiteral("reason: spam"));

    // Row 1 is the message to all, stored without a before or an after, so the same dialog has to
    // swap the difference for its label.
    window.showDetails(1);
    EXPECT_FALSE(details->differenceView()->isVisibleTo(details));
    EXPECT_TRUE(details->noDifferenceLabel()->isVisibleTo(details));
}

TEST_F(JournalWindowTest, ExportWritesTheShownRowsAsCsvOrSaysWhyNot) {
    JournalWindow window(opener(), m_services);
    ASSERT_TRUE(settled(window, 3));
    window.kindBox()->setCurrentIndex(window.kindBox()->findData(QStringLiteral("toall")));
    window.applyFilters();
    ASSERT_TRUE(settled(window, 1));

    const QString path = m_home.path() + QStringLiteral("/out.csv");
    // The path the fake file dialog will hand back. When the list has run out, exportRows() sees a
    // cancelled dialog, which the last step of this test uses.
    m_services.saveFileAnswers.push_back(path);
    QSignalSpy finished(&window, &JournalWindow::exportFinished);
    window.exportRows();
    ASSERT_TRUE(finished.wait(kWaitMilliseconds));
    EXPECT_TRUE(finished[0][0].toBool());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The summary =1+1, "hello" must become one quoted cell with an apostrophe in front of the
    // equals sign and its own quotes doubled.
    const QByteArray csv = file.readAll();
    EXPECT_TRUE(csv.startsWith(JournalCsvHeader()));
    // A formula is kept from spreadsheets, and quotes and commas stay inside their cell.
    EXPECT_TRUE(csv.contains(",\"'=1+1, \"\"hello\"\"\","));
    // One line end for the header and one for the single row the filter let through, so the two
    // hidden rows were not exported.
    EXPECT_EQ(csv.count("\r\n"), 2);

    // The directory "missing" does not exist, so the file cannot be opened. The export must still
    // report that it finished, this time with false, and show one warning.
    m_services.saveFileAnswers.push_back(m_home.path() + QStringLiteral("/missing/out.csv"));
    window.exportRows();
    ASSERT_TRUE(finished.wait(kWaitMilliseconds));
    EXPECT_FALSE(finished[1][0].toBool());
    ASSERT_EQ(m_services.boxes.size(), 1u);
    EXPECT_EQ(m_services.boxes[0].icon, BoxIcon::Warning);

    // Cancelled: nothing happens.
    window.exportRows();
    EXPECT_FALSE(window.isExporting());
}

TEST_F(JournalWindowTest, JournalForAnAccountFiltersByIt) {
    JournalWindow window(opener(), m_services);
    // Nothing else is called here, neither show() nor applyFilters(), so this one call has to open
    // the window, fill in the target box and apply the filter.
    window.showForTarget(QStringLiteral("Villain"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.targetBox()->text(), QStringLiteral("Villain"));
    ASSERT_TRUE(settled(window, 1));
}

} // namespace
