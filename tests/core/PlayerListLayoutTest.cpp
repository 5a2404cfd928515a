/*
 * Writes small admora.ini files into temporary folders and checks what the player list layout code
 * reads from them and leaves in them. The table test feeds group texts to the loader and expects
 * either a complete layout or none. The other test saves over an existing file, then checks the
 * values, the file permissions and the account line that was there before.
 */
#include "core/PlayerListLayout.h"
#include "support/RowPrinting.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using RowPrinting::PrintTo;

struct StoredLayoutCase {
    const char* name;
    const char* group;
    std::optional<PlayerListLayout> expected;
};

class StoredPlayerListLayout : public testing::TestWithParam<StoredLayoutCase> {
protected:
    QTemporaryDir m_home;
    // Built from m_home, so it has to stay declared after it: members are initialized in
    // declaration order. The slash is needed because file names are appended directly.
    QString m_folder = m_home.path() + "/";
};

TEST_P(StoredPlayerListLayout, OnlyAWholeUsableLayoutIsTaken) {
    QFile file(m_folder + "admora.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Admora]\naccountname=super\n");
    file.write(GetParam().group);
    file.close();
    const std::optional<PlayerListLayout> layout = LoadPlayerListLayout(m_folder);
    ASSERT_EQ(layout.has_value(), GetParam().expected.has_value());
    // Both sides are known to agree here, so an empty layout means that none was expected and
    // there is nothing left to compare.
    if (!layout)
        return;
    EXPECT_EQ(layout->columnWidths, GetParam().expected->columnWidths);
    EXPECT_EQ(layout->sortColumn, GetParam().expected->sortColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredPlayerListLayout,
    testing::Values(
        StoredLayoutCase{"Whole", "[PlayerList]\ncolumnwidths=20, 150, 90, 116\nsortcolumn=4\n",
                         PlayerListLayout{{20, 150, 90, 116}, 4}},
        StoredLayoutCase{"UnknownSortColumnSortsAsAtStart", "[PlayerList]\ncolumnwidths=20,150,90,116\nsortcolumn=9\n",
                         PlayerListLayout{{20, 150, 90, 116}, 0}},
        StoredLayoutCase{"Missing", "", std::nullopt},
        StoredLayoutCase{"TooFewWidths", "[PlayerList]\ncolumnwidths=20,150,90\n", std::nullopt},
        StoredLayoutCase{"ZeroWidth", "[PlayerList]\ncolumnwidths=20,0,90,116\n", std::nullopt},
        StoredLayoutCase{"HugeWidth", "[PlayerList]\ncolumnwidths=20,99999999,90,116\n", std::nullopt},
        StoredLayoutCase{"NotANumber", "[PlayerList]\ncolumnwidths=20,wide,90,116\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerListLayoutFile, ASavedLayoutReadsBackAndLeavesTheCredentialsBe) {
    QTemporaryDir home;
    const QString folder = home.path() + "/";
    QFile file(folder + "admora.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Admora]\naccountname=super\n");
    file.close();
    // Others are allowed to read the file before the save, so the later permission check can tell
    // that saving took this right away.
    ASSERT_TRUE(QFile::setPermissions(folder + "admora.ini", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    ASSERT_TRUE(SavePlayerListLayout(folder, PlayerListLayout{{24, 130, 100, 80}, 3}));
    const std::optional<PlayerListLayout> layout = LoadPlayerListLayout(folder);
    ASSERT_TRUE(layout.has_value());
    // The outer parentheses keep the commas in the braces from being taken as separators between
    // macro arguments.
    EXPECT_EQ(layout->columnWidths, (std::array<int, 4>{24, 130, 100, 80}));
    EXPECT_EQ(layout->sortColumn, 3);
    EXPECT_FALSE(QFile::permissions(folder + "admora.ini") & QFile::ReadOther) << "a widened file is narrowed";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("accountname=super"));
}

} // namespace
