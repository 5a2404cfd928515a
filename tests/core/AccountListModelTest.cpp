/*
 * Checks the search for an account row by its first letters, which ignores case and wraps around
 * at the end.
 */
#include "core/AccountListModel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The leading :: reaches the function under test, which this helper of the same name hides.
int FindAccountRow(const std::vector<std::string>& names, std::string_view typed, int start) {
    return ::FindAccountRow(static_cast<int>(names.size()), typed, start,
                            [&names](int row) -> std::string_view { return names[static_cast<std::size_t>(row)]; });
}

TEST(AccountSearchTest, TheFirstNameFromTheStartRowOnThatBeginsWithTheTypedText) {
    const std::vector<std::string> names = {"alf", "anna", "Bob"};
    const struct {
        const char* typed;
        int start;
        int row;
    } cases[] = {
        {"a", 2, 0}, {"a", 1, 1}, {"a", 0, 0}, {"b", 0, 2}, {"B", 1, 2}, {"AN", 0, 1},
        {"ann", 2, 1}, {"c", 0, -1}, {"alfa", 0, -1}, {"", 1, 1}, {"a", 7, 0}, {"a", -1, 0},
    };
    // From row 2, "a" passes "Bob" and wraps to row 0; starts outside the list, 7 and -1, begin at
    // row 0.
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.typed) + " from " + std::to_string(row.start));
        EXPECT_EQ(FindAccountRow(names, row.typed, row.start), row.row);
    }
    EXPECT_EQ(FindAccountRow({}, "a", 0), -1);
}

} // namespace
