// Side by side: which lines face each other and how they are marked.

#include "core/TextDifference.h"

#include <gtest/gtest.h>

namespace {

using Change = DifferenceRow::Change;

// One letter a row: = same, - removed, + added, ~ changed; then the two sides.
std::string Shape(const std::vector<DifferenceRow>& rows) {
    // A changed row gives "~b|B " and a removed one "-a| ", since the side without a line is empty
    // text. The closing space keeps neighbouring rows apart.
    std::string shape;
    for (const DifferenceRow& row : rows) {
        shape += row.change == Change::Same      ? '='
                 : row.change == Change::Removed ? '-'
                 : row.change == Change::Added   ? '+'
                                                 : '~';
        shape += row.left.toStdString() + "|" + row.right.toStdString() + " ";
    }
    return shape;
}

TEST(TextDifferenceTest, LinesFaceEachOther) {
    struct Case {
        const char* name;
        const char* left;
        const char* right;
        const char* shape;
    };
    // Between two equal lines, removed and added lines are paired from the top: x and y against z
    // give x|z as changed, and y is left over as removed.
    const Case cases[] = {
        {"equal texts", "a\nb\n", "a\nb\n", "=a|a =b|b "},
        {"one line changed in the middle", "a\nb\nc", "a\nB\nc", "=a|a ~b|B =c|c "},
        {"a line added at the end", "a", "a\nb", "=a|a +|b "},
        {"a line removed at the start", "a\nb", "b", "-a| =b|b "},
        {"two went, one came: one change and one removal", "a\nx\ny\nb", "a\nz\nb", "=a|a ~x|z -y| =b|b "},
        {"from nothing", "", "a\nb", "+|a +|b "},
        {"a last line break makes no empty line", "a\n", "a", "=a|a "},
        {"an empty line in between counts", "a\n\nb", "a\nb", "=a|a -| =b|b "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shape(SideBySideDifference(QString::fromUtf8(c.left), QString::fromUtf8(c.right))), c.shape)
            << c.name;
}

TEST(TextDifferenceTest, LineNumbersCountEachSide) {
    const auto rows = SideBySideDifference(QStringLiteral("a\nb\nc"), QStringLiteral("a\nc\nd"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].leftLine, 2);
    EXPECT_FALSE(rows[1].rightLine);
    EXPECT_EQ(rows[2].leftLine, 3);
    EXPECT_EQ(rows[2].rightLine, 2);
    EXPECT_FALSE(rows[3].leftLine);
    EXPECT_EQ(rows[3].rightLine, 3);
}

} // namespace
