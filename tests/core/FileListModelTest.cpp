/*
 * Checks the list of files in a server folder as the table view gets it: size and time texts,
 * icons, sorting, cells, the search by typed text, and the ranges to select again by name. The
 * tests are mainly tables of input and expected result. FileListModel holds the entries in their
 * shown order, so sorting is checked by reading the names back through Files(). Size, time, icon
 * and search are free functions and need no model.
 */
#include "core/FileListModel.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The defaults let a test name just the fields it cares about. The order must stay that of the
// FileAttributes members, because they are filled by position.
FileAttributes File(const char* name, const char* rights = "rw", std::int32_t size = 0, std::uint32_t modified = 0) {
    return {name, rights, size, modified};
}

std::vector<std::string> Names(const FileListModel& model) {
    std::vector<std::string> names;
    for (const FileAttributes& file : model.Files())
        names.push_back(file.Name);
    return names;
}

TEST(FileList, SizeTexts) {
    // The unit is chosen before rounding: 1048575 is still below 1048576, so it shows as "1024.0
    // KB" and not "1.0 MB". Likewise 2047 / 1024 is 1.999 and rounds to "2.0 KB". A negative size
    // stays in plain bytes.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0 B"},          {1023, "1023 B"},        {1024, "1.0 KB"},         {2047, "2.0 KB"},
        {65536, "64.0 KB"},  {1048575, "1024.0 KB"},  {1048576, "1.0 MB"},      {59'999'232, "57.2 MB"},
        {2147483647, "2.0 GB"}, {-5, "-5 B"},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(SizeText(size), text) << size;
}

TEST(FileList, IconsByExtension) {
    // The last extension decides, whatever its case: "a.nw.txt" is no level, while "a.txt.nw" is
    // one.
    const std::pair<const char*, FileIcon> cases[] = {
        {"a.nw", FileIcon::Level},     {"A.NW", FileIcon::Level},   {"x.quarv", FileIcon::Level},
        {"m.qmap", FileIcon::Map},     {"a.nw.txt", FileIcon::Other}, {"noext", FileIcon::Other},
        {"a.txt.nw", FileIcon::Level}, {"", FileIcon::Other},
    };
    for (const auto& [name, icon] : cases)
        EXPECT_EQ(FileIconOf(name), icon) << name;
}

TEST(FileList, ModifiedIsTheServersTimeAndMidnightShowsTheDateAlone) {
    const QLocale locale = QLocale::system();
    // The time has hours, minutes and seconds that differ, so the text shows whether it was moved
    // to another zone.
    const QDateTime noon(QDate(2002, 5, 2), QTime(12, 30, 15), Qt::UTC);
    const QString shown = ModifiedText(static_cast<std::uint32_t>(noon.toSecsSinceEpoch()));
    EXPECT_TRUE(shown.startsWith(locale.toString(noon.date(), QLocale::ShortFormat) + ' ')) << qPrintable(shown);
    // The dots match whatever separator the system's locale puts between hours, minutes and
    // seconds.
    EXPECT_TRUE(shown.contains(QRegularExpression("12.30.15"))) << qPrintable(shown);
    // Unconverted, so it must not wear this machine's zone.
    const QString zone = QDateTime::currentDateTime().timeZoneAbbreviation();
    EXPECT_FALSE(!zone.isEmpty() && shown.contains(zone)) << qPrintable(shown);
    const QDateTime midnight(QDate(2002, 5, 2), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(ModifiedText(static_cast<std::uint32_t>(midnight.toSecsSinceEpoch())),
              locale.toString(midnight.date(), QLocale::ShortFormat));
    // Beyond 2038: the time is unsigned.
    EXPECT_EQ(ModifiedText(4000000000u).left(4), locale.toString(QDate(2096, 10, 2), QLocale::ShortFormat).left(4));
}

// The clicks go in order to a freshly sorted model; column and descending are the state expected
// after the last one.
struct SortCase {
    std::vector<int> clicks;
    std::vector<std::string> order;
    int column;
    bool descending;
};

TEST(FileList, SortByColumnsAndToggle) {
    // Name, size and time each put these three in a different order. The rights "r" and "R" count
    // as equal, which leaves b.txt before c.qmap as their names have it.
    const std::vector<FileAttributes> files = {
        File("b.txt", "r", 10, 300), File("A.nw", "rw", 5000, 100), File("c.qmap", "R", 2000, 4000000000u)};
    // The list starts sorted by name, so a first click on column 0 already reverses it. Sizes and
    // times start with the largest or newest: one click on column 2 gives 5000, 2000, 10 with
    // descending false, and the second click gives 10, 2000, 5000 with it true. A change of column
    // clears the flag, as in {0, 3}. Column 7 does not exist and changes nothing.
    const SortCase cases[] = {
        {{}, {"A.nw", "b.txt", "c.qmap"}, 0, false},
        {{0}, {"c.qmap", "b.txt", "A.nw"}, 0, true},
        {{0, 0}, {"A.nw", "b.txt", "c.qmap"}, 0, false},
        {{2}, {"A.nw", "c.qmap", "b.txt"}, 2, false},
        {{2, 2}, {"b.txt", "c.qmap", "A.nw"}, 2, true},
        {{3}, {"c.qmap", "b.txt", "A.nw"}, 3, false},
        {{0, 3}, {"c.qmap", "b.txt", "A.nw"}, 3, false},
        {{1}, {"b.txt", "c.qmap", "A.nw"}, 1, false},
        {{7}, {"A.nw", "b.txt", "c.qmap"}, 0, false},
    };
    for (const SortCase& row : cases) {
        FileListModel model;
        model.SetFiles(files);
        model.SortFiles();
        for (int column : row.clicks)
            model.ClickColumn(column);
        EXPECT_EQ(Names(model), row.order) << ::testing::PrintToString(row.clicks);
        EXPECT_EQ(model.SortColumn(), row.column);
        EXPECT_EQ(model.SortDescending(), row.descending);
    }
}

TEST(FileList, RowsShowTheEntriesAndOnlyNamesAreEditable) {
    FileListModel model;
    // The byte 0xE9 must come out as the Latin-1 letter; read as UTF-8 it would be malformed.
    model.SetFiles({File("world\xe9.nw", "rw", 65536, 0)});
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString::fromLatin1("world\xe9.nw"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "rw");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "64.0 KB");
    EXPECT_EQ(model.data(model.index(0, 0), FileListModel::IconRole).toInt(), 0);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Filename");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Modified");
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.data(model.index(5, 0)).isValid());
    model.SetName(0, "new.txt");
    EXPECT_EQ(model.Files()[0].Name, "new.txt");
    // The second argument is a row to leave out, and -1 leaves out none. A file renamed to its own
    // name thus does not clash with itself. Names that differ in case are different files.
    EXPECT_TRUE(model.OtherFileNamed("new.txt", -1));
    EXPECT_FALSE(model.OtherFileNamed("new.txt", 0));
    EXPECT_FALSE(model.OtherFileNamed("NEW.txt", -1));
}

struct FindCase {
    const char* typed;
    int start;
    std::optional<int> row;
};

TEST(FileList, IncrementalFindWrapsAndIgnoresCase) {
    const std::vector<FileAttributes> files = {File("Abc.txt"), File("xyz"), File("aBx"), File("abd")};
    // The start row itself is tried first, then the search wraps: "x" from row 3 passes "abd" and
    // "Abc.txt" and stops at "xyz" in row 1. Text inside a name does not count, or the x of
    // "Abc.txt" would have matched. A start outside the list still finds a row: 99 gives 3 and -4
    // gives 0.
    const FindCase cases[] = {
        {"ab", 0, 0}, {"ab", 1, 2}, {"AB", 3, 3}, {"abd", 0, 3}, {"abz", 0, std::nullopt},
        {"", 0, std::nullopt}, {"x", 3, 1}, {"a", 99, 3}, {"a", -4, 0},
    };
    for (const FindCase& row : cases)
        EXPECT_EQ(FindByTypedText(files, row.typed, row.start), row.row) << row.typed << " from " << row.start;
    // An empty list has no row to start from or to wrap to.
    EXPECT_EQ(FindByTypedText({}, "a", 0), std::nullopt);
}

// The name becomes part of the test's own name, so it must be unique and made of letters, digits
// or underscores.
struct RowsNamedCase {
    const char* name;
    std::vector<std::string> files;
    std::unordered_set<std::string> selected;
    // Each range as first and last row.
    std::vector<std::pair<int, int>> ranges;
};

class RowsNamed : public testing::TestWithParam<RowsNamedCase> {};

TEST_P(RowsNamed, JoinsNeighboursIntoWholeRowRanges) {
    const RowsNamedCase& c = GetParam();
    FileListModel model;
    std::vector<FileAttributes> files;
    for (const std::string& name : c.files)
        files.push_back({name, "rw", 0, 0});
    model.SetFiles(std::move(files));
    std::vector<std::pair<int, int>> ranges;
    // Each range must span the columns from first to last, so that whole rows are selected and not
    // single cells.
    for (const QItemSelectionRange& range : model.RowsNamed(c.selected)) {
        EXPECT_EQ(range.left(), 0);
        EXPECT_EQ(range.right(), FileListModel::kColumns - 1);
        ranges.emplace_back(range.top(), range.bottom());
    }
    EXPECT_EQ(ranges, c.ranges);
}

// In RunsAtBothEnds the missing "c" splits the selection into rows 0 to 1 and 3 to 4; the second
// run ends with the list, with no unselected row after it to close it. A name that stands twice
// selects both of its rows.
INSTANTIATE_TEST_SUITE_P(
    Table, RowsNamed,
    testing::Values(RowsNamedCase{"NoneSelected", {"a", "b"}, {}, {}},
                    RowsNamedCase{"AllSelected", {"a", "b", "c"}, {"a", "b", "c"}, {{0, 2}}},
                    RowsNamedCase{
                        "RunsAtBothEnds", {"a", "b", "c", "d", "e"}, {"a", "b", "d", "e"}, {{0, 1}, {3, 4}}},
                    RowsNamedCase{"Alternate", {"a", "b", "c", "d"}, {"b", "d"}, {{1, 1}, {3, 3}}},
                    RowsNamedCase{"GoneNamesIgnored", {"a", "b"}, {"x", "b"}, {{1, 1}}},
                    RowsNamedCase{"CaseCounts", {"A.nw", "a.nw"}, {"a.nw"}, {{1, 1}}},
                    RowsNamedCase{"SameNameTwice", {"a", "a", "b"}, {"a"}, {{0, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
