#include "protocol/FolderRights.h"

#include <gtest/gtest.h>

namespace {

struct WildcardCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(MatchWildcard, Table) {
    // A star followed by text stops at the first place where that text occurs and does not try
    // later ones: in "abcbc" against "a*c" it stops at the first "c", "bc" is left over, and the
    // match fails. Such a star may cover nothing, as in ".nw", but a star at the end needs at
    // least one character, so "abc*" takes "abcd" and not "abc". Case matters.
    const WildcardCase cases[] = {
        {"a.nw", "*.nw", true},
        {"a.nw.nw", "*.nw", false},
        {".nw", "*.nw", true},
        {"abc", "abc*", false},
        {"abcd", "abc*", true},
        {"abc", "abc", true},
        {"abcd", "abc", false},
        {"x", "*", true},
        {"", "*", false},
        {"abc", "", false},
        {"A.NW", "*.nw", false},
        {"level1.nw", "level*.nw", true},
        {"level.nw", "level*.nw", true},
        {"levels.txt", "level*.nw", false},
        {"ab.c.d", "*.*", true},
        {"abc", "a*c", true},
        {"ac", "a*c", true},
        {"abcbc", "a*c", false},
        {"abxcd", "a*c*", true},
        {"abc", "a*c*", false},
        {"a", "**", true},
    };
    for (const WildcardCase& row : cases)
        EXPECT_EQ(MatchWildcard(row.name, row.pattern), row.matches) << row.name << " ~ " << row.pattern;
}

// Returns the rights alone; the folder list is a throwaway that ReadFolderRights needs as its
// second output.
std::vector<FolderRight> Rights(std::initializer_list<std::string> entries) {
    std::vector<FolderRight> rights;
    std::vector<std::string> folders;
    ReadFolderRights(entries, rights, folders);
    return rights;
}

struct RightsCase {
    std::vector<std::string> entries;
    const char* folder;
    const char* name;
    const char* rights;
};

TEST(RightsFor, Table) {
    // Where several entries fit, "rw" beats "r" in either order, and between "wr" and "rw" the
    // earlier entry stays. The folder must match exactly, with its case, and does not extend to
    // subfolders. An entry without a slash belongs to the empty folder. One without a space after
    // the rights, or without a wildcard after the folder, grants nothing.
    const RightsCase cases[] = {
        {{"rw levels/*.nw", "r levels/*"}, "levels/", "a.nw", "rw"},
        {{"rw levels/*.nw", "r levels/*"}, "levels/", "a.txt", "r"},
        {{"r levels/*", "rw levels/*.nw"}, "levels/", "a.nw", "rw"},
        {{"rw levels/*", "r levels/*"}, "levels/", "a.nw", "rw"},
        {{"wr levels/*", "r levels/*", "rw levels/*"}, "levels/", "a", "wr"},
        {{"rw levels/*"}, "Levels/", "a.nw", ""},
        {{"rw levels/*"}, "levels/caves/", "a.nw", ""},
        {{"rw levels/*"}, "levels/", "", ""},
        {{"rw levels"}, "", "levels", "rw"},
        {{"rw   logs/*.log  "}, "logs/", "x.log", "rw"},
        {{"rwlevels/*"}, "levels/", "a", ""},
        {{"rw levels/"}, "levels/", "a", ""},
        {{"rw a\\b\\*"}, "a\\b\\", "c", "rw"},
    };
    for (const RightsCase& row : cases) {
        std::vector<FolderRight> rights;
        std::vector<std::string> folders;
        ReadFolderRights(row.entries, rights, folders);
        EXPECT_EQ(RightsFor(rights, row.folder, row.name), row.rights) << row.folder << row.name;
    }
}

TEST(FolderRights, ReadingReplacesAndKeepsFoldersOnceWithoutCase) {
    // Both outputs start with old content to show that reading replaces it.
    std::vector<FolderRight> rights = Rights({"r old/*"});
    std::vector<std::string> folders{"old/"};
    // "broken" has no space and "rw levels/" no wildcard, so three of the five entries remain.
    // "Levels/" keeps its spelling in its right, but the folder list already holds "levels/" and
    // does not take it again.
    ReadFolderRights({"rw levels/*.nw", "r Levels/*", "r scripts/*", "broken", "rw levels/"}, rights, folders);
    ASSERT_EQ(rights.size(), 3u);
    EXPECT_EQ(rights[1].Rights, "r");
    EXPECT_EQ(rights[1].Folder, "Levels/");
    EXPECT_EQ(rights[1].Wildcard, "*");
    EXPECT_EQ(folders, (std::vector<std::string>{"levels/", "scripts/"}));
    EXPECT_TRUE(GrantsWrite("rw"));
    EXPECT_FALSE(GrantsWrite("r"));
}

TEST(FolderRights, FolderLongerThanAFileListCanNameIsLeftOut) {
    // This is 111 + 111 + 1 = 223 characters, the longest text a single length byte can announce,
    // since 223 + 32 = 255. One more character and both the right and its folder are dropped.
    const std::string longest = std::string(111, 'a') + std::string(111, '/') + "/";
    const std::string tooLong = "b" + longest;
    std::vector<FolderRight> rights;
    std::vector<std::string> folders;
    ReadFolderRights({"rw " + longest + "*", "rw " + tooLong + "*", "r ok/*"}, rights, folders);
    ASSERT_EQ(rights.size(), 2u);
    EXPECT_EQ(rights[0].Folder, longest);
    EXPECT_EQ(folders, (std::vector<std::string>{longest, "ok/"}));
}

// Thousands of folders, and folders nested as deep as a name allows, come in one message:
// each folder's parent is still its longest listed prefix.
TEST(RebuildFolders, ManyAndDeepFoldersKeepTheirParents) {
    std::string deep;
    for (int level = 0; level < 111; ++level)
        deep += "d/";
    std::vector<std::string> entries{"r " + deep + "*"};
    for (int i = 0; i < 5000; ++i)
        entries.push_back("r top" + std::to_string(i) + "/sub/*");
    std::vector<FolderRight> rights;
    std::vector<std::string> folders;
    ReadFolderRights(entries, rights, folders);
    const std::vector<FolderNode> nodes = RebuildFolders(folders);
    // The single deep entry brings in all of its 111 levels, and each "topN/sub/" also brings in
    // "topN/", giving 111 + 10000 nodes.
    ASSERT_EQ(nodes.size(), 111u + 2 * 5000u);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A folder is a root when its first slash is also its last character; only then may the
        // parent be negative.
        const bool root = folders[i].find('/') == folders[i].size() - 1;
        ASSERT_EQ(nodes[i].parent < 0, root) << folders[i];
        if (!root) {
            const std::string& parent = folders[static_cast<std::size_t>(nodes[i].parent)];
            EXPECT_EQ(folders[i].substr(0, parent.size()), parent);
            EXPECT_EQ(parent + nodes[i].caption + "/", folders[i]);
        }
    }
}

struct TreeCase {
    std::vector<std::string> folders;
    std::vector<std::string> sorted;
    std::vector<FolderNode> nodes;
};

TEST(RebuildFolders, Table) {
    // Missing parents are added, so "a/b/c/" yields three folders. Sorting ignores case but
    // finding a parent does not: "Levels/caves/" sorts right behind "levels/" yet stays a root
    // with its full path as caption. The empty folder is no parent of "x/", and backslashes do not
    // divide levels.
    const TreeCase cases[] = {
        {{"a/b/c/"}, {"a/", "a/b/", "a/b/c/"}, {{"a", -1}, {"b", 0}, {"c", 1}}},
        {{""}, {""}, {{"", -1}}},
        {{"scripts/", "Levels/caves/", "levels/"},
         {"levels/", "Levels/caves/", "scripts/"},
         {{"levels", -1}, {"Levels/caves", -1}, {"scripts", -1}}},
        {{"levels/caves/", "levels/"}, {"levels/", "levels/caves/"}, {{"levels", -1}, {"caves", 0}}},
        {{"", "x/"}, {"", "x/"}, {{"", -1}, {"x", -1}}},
        {{"a\\b\\"}, {"a\\b\\"}, {{"a\\b", -1}}},
    };
    for (const TreeCase& row : cases) {
        // A copy, because RebuildFolders changes the list it is given and the table is const.
        std::vector<std::string> folders = row.folders;
        const std::vector<FolderNode> nodes = RebuildFolders(folders);
        EXPECT_EQ(folders, row.sorted);
        ASSERT_EQ(nodes.size(), row.nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nodes[i].caption, row.nodes[i].caption) << i;
            EXPECT_EQ(nodes[i].parent, row.nodes[i].parent) << i;
        }
        // The lookup ignores case, so both spellings must agree whether the folder is listed or
        // not.
        EXPECT_EQ(IndexOfFolder(folders, "X/"), IndexOfFolder(folders, "x/"));
    }
}

} // namespace
