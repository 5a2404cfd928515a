/*
 * Runs the file tree's name filters, its disk operations and the folder rights rules against known
 * answers. The filters and the rights are tables of input and expected result. The disk tests go
 * through FileTreeFolderTest, which gives each test a new temporary folder and a FileTree on its
 * root subfolder, with an outside folder beside it that the tree must not reach.
 */
#include "FileTree.h"
#include "FolderRights.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A folder text is either empty, for the top folder, or ends in a slash, and a name holds no
// slash. So "levels" passes only as a name and "levels/" only as a folder.
TEST(FileTreeTest, OnlyPlainNamesAndFoldersPass) {
    const struct {
        const char* text;
        bool name;
        bool folder;
    } cases[] = {
        {"a.nw", true, false},       {"levels/", false, true},     {"levels/caves/", false, true},
        {"", false, true},           {"..", false, false},         {"../", false, false},
        {"a/../", false, false},     {".hidden", false, false},    {"a\\b", false, false},
        {"/etc/", false, false},     {"a//", false, false},        {"tab\there", false, false},
        {"levels", true, false},     {"x y.txt", true, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FileTree::IsPlainName(row.text), row.name);
        EXPECT_EQ(FileTree::IsPlainFolder(row.text), row.folder);
    }
}

class FileTreeFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "admora-tree-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters in place, so the pattern has to
        // be a mutable string and m_base is taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_base = pattern;
        fs::create_directories(m_base / "root/sub");
        fs::create_directories(m_base / "outside");
        std::ofstream(m_base / "outside/secret.txt") << "secret";
        m_tree = std::make_unique<FileTree>(m_base / "root");
    }
    void TearDown() override { fs::remove_all(m_base); }

    fs::path m_base;
    std::unique_ptr<FileTree> m_tree;
};

TEST_F(FileTreeFolderTest, LinksOutOfTheFolderAreNeitherReadNorWritten) {
    fs::create_symlink(m_base / "outside/secret.txt", m_base / "root/sub/file-link.txt");
    fs::create_symlink(m_base / "outside", m_base / "root/folder-link");
    EXPECT_TRUE(m_tree->List("sub/").empty());
    EXPECT_FALSE(m_tree->ReadPiece("sub/", "file-link.txt", 0, 100));
    EXPECT_FALSE(m_tree->ReadPiece("folder-link/", "secret.txt", 0, 100));
    EXPECT_EQ(m_tree->Write("sub/", "file-link.txt", "overwritten"), FileOutcome::BadName);
    EXPECT_EQ(m_tree->Write("folder-link/", "new.txt", "x"), FileOutcome::BadName);
    EXPECT_EQ(m_tree->Move("sub/", "file-link.txt", ""), FileOutcome::Missing);
    EXPECT_EQ(m_tree->Rename("", "folder-link", "x"), FileOutcome::Missing);
    // The disk itself is read here, because a refusal code alone would not show that nothing was
    // written through the links.
    std::ifstream secret(m_base / "outside/secret.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "secret");
    EXPECT_FALSE(fs::exists(m_base / "outside/new.txt"));
}

TEST_F(FileTreeFolderTest, WritesReplaceWholeFilesAndReadsComeInPieces) {
    ASSERT_EQ(m_tree->Write("sub/", "a.txt", "0123456789"), FileOutcome::Done);
    ASSERT_EQ(m_tree->Write("sub/", "a.txt", "abcdefghij"), FileOutcome::Done);
    EXPECT_EQ(m_tree->ReadPiece("sub/", "a.txt", 4, 3), "efg");
    // Only two of the ten bytes remain from offset 8, so asking for 100 returns the short rest.
    EXPECT_EQ(m_tree->ReadPiece("sub/", "a.txt", 8, 100), "ij");
    ASSERT_EQ(m_tree->List("sub/").size(), 1u) << "no temporary file is left behind";
    EXPECT_EQ(m_tree->List("sub/")[0].size, 10u);
    ASSERT_EQ(m_tree->Write("", "b.txt", ""), FileOutcome::Done);
    // After this rename both sub/ and the top folder hold a b.txt, which is why the move below
    // must answer Exists.
    EXPECT_EQ(m_tree->Rename("sub/", "a.txt", "b.txt"), FileOutcome::Done);
    EXPECT_EQ(m_tree->Move("sub/", "b.txt", ""), FileOutcome::Exists);
}

TEST(FolderRightsTest, RightsAreReadAsTheClientReadsThem) {
    const auto rights = ParseFolderRights("\"rw levels/*.nw\",\"r levels/*\",norights,\"rw levels/\"");
    ASSERT_EQ(rights.size(), 2u);
    const struct {
        const char* folder;
        const char* name;
        const char* rights;
    } cases[] = {
        {"levels/", "a.nw", "rw"}, {"levels/", "a.txt", "r"}, {"levels/", "a.nw.nw", "r"},
        {"levels/", "", ""},       {"other/", "a.nw", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.folder) + row.name);
        EXPECT_EQ(RightsFor(rights, row.folder, row.name), row.rights);
    }
    EXPECT_EQ(FoldersOf(rights), std::vector<std::string>{"levels/"});
}

// The star stops at the first place where the text after it fits: in a.nw.nw it takes "a", the
// pattern ends at the first .nw, and the leftover .nw makes the match fail.
TEST(FolderRightsTest, WildcardsNeedAtLeastOneCharacterAndDoNotBacktrack) {
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"a.nw", "*.nw", true},   {"a.nw.nw", "*.nw", false}, {"abc", "abc*", false}, {"abcd", "abc*", true},
        {"x", "*", true},         {"", "*", false},           {"a.txt", "a.txt", true}, {"b.txt", "a*", false},
        {"ab.nw", "a*.nw", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.name) + " " + row.pattern);
        EXPECT_EQ(MatchWildcard(row.name, row.pattern), row.matches);
    }
}

}  // namespace
