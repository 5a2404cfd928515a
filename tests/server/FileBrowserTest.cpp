/*
 * Drives the server's file browser over a logged-in connection and checks each outcome twice where
 * it can: in the reply and in the sandbox's files on disk. The server remembers the folder a
 * client opened last, so tests call OpenFolder first and then give bare file names. Listings and
 * status texts arrive as ordinary messages, while file contents arrive as raw blocks in a separate
 * queue that DecodeFileData takes apart. Rights come from the account, and link and path tests
 * make sure that neither names nor symlinks lead out of the files directory.
 */
#include "Bytes.h"
#include "SandboxFixture.h"

#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// One decoded block: a whole small file, or one piece of a large one. The time is in seconds, as
// in st_mtime.
struct FileData {
    std::uint32_t modified = 0;
    std::string name;
    std::string content;
};

// The raw FILE_DATA block: identifier, Num5 time, Str1 name, content, a final line feed.
std::optional<FileData> DecodeFileData(const std::string& raw) {
    // Eight bytes is the smallest block: identifier, five for the time, one name length and the
    // line feed, with name and content empty. The cast matters because a char may be signed, and a
    // byte above 127 would then compare as negative.
    if (raw.size() < 8 || static_cast<unsigned char>(raw[0]) != FROM_GAME_FILE_DATA + 32 || raw.back() != '\n')
        return std::nullopt;
    const auto length = static_cast<std::size_t>(DecodeNum1(raw, 6));
    // Must come before the subtraction below, which would otherwise wrap around for a name length
    // larger than the block.
    if (raw.size() < 8 + length)
        return std::nullopt;
    // The content has no length of its own; it is what remains between name and line feed. With
    // readme.txt and three bytes of content the block has 21 bytes: content starts at 7 + 10 = 17
    // and is 21 - 8 - 10 = 3 long. Line feeds inside the content are kept.
    return FileData{DecodeNum5(raw.substr(1, 5)), raw.substr(7, length), raw.substr(7 + length, raw.size() - 8 - length)};
}

// Takes the names out of a file list: a Str1 folder, then entries that each have a Num2 length in
// front. The entry length is used to jump ahead, so the fields after the name needn't be
// understood here. For "levels/" the first entry length is at position 8.
std::vector<std::string> FileNames(const std::string& payload) {
    std::vector<std::string> names;
    std::size_t position = 1 + static_cast<std::size_t>(DecodeNum1(payload, 0));
    while (position + 2 <= payload.size()) {
        const auto entryLength = static_cast<std::size_t>(DecodeNum2(payload, position));
        const std::string entry = payload.substr(position + 2, entryLength);
        names.push_back(entry.substr(1, static_cast<std::size_t>(DecodeNum1(entry, 0))));
        position += 2 + entryLength;
    }
    return names;
}

// Reads in binary so that bytes compare exactly. A file that can't be opened gives an empty
// string, not an error.
std::string ReadWholeFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class FileBrowserTest : public SandboxTest {
protected:
    void SetUp() override { m_client = LoggedInGameClient(); }
    SandboxClient& client() { return *m_client; }

    // Asks for a listing, which also makes this folder the one that later uploads, downloads,
    // renames and deletes refer to. The reply must repeat the folder, which guards against reading
    // the list of another one.
    std::vector<std::string> OpenFolder(const std::string& folder) {
        client().Send(TO_GAME_GET_FILE_LIST, folder);
        const auto list = client().WaitFor(FROM_GAME_FILE_LIST);
        EXPECT_TRUE(list);
        if (!list)
            return {};
        EXPECT_EQ(list->payload.substr(0, 1 + folder.size()), EncodeStr1(folder));
        return FileNames(list->payload);
    }

    // Takes the next browser message out of the queue, so repeated calls walk through the messages
    // in order. Callers must fetch one per action, or a later check sees an old text.
    std::string BrowserMessage() {
        const auto message = client().WaitFor(FROM_GAME_FILE_BROWSER_MESSAGE);
        return message ? message->payload : "(no message)";
    }

    std::unique_ptr<SandboxClient> m_client;
};

TEST_F(FileBrowserTest, OpeningSendsTheFolderRightsAndTheFirstFolder) {
    client().Send(TO_GAME_OPEN_FILE_BROWSER, "");
    const auto rights = client().WaitFor(FROM_GAME_FOLDER_RIGHTS);
    ASSERT_TRUE(rights);
    EXPECT_EQ(FromCommaList(rights->payload),
              (std::vector<std::string>{"rw levels/*", "rw levels/caves/*", "rw scripts/*", "r logs/*", "rw images/*",
                                        "rw uploads/*"}));
    const auto list = client().WaitFor(FROM_GAME_FILE_LIST);
    ASSERT_TRUE(list);
    EXPECT_EQ(FileNames(list->payload),
              (std::vector<std::string>{"onlinestartlocal.quarv", "worldu-15.nw", "worldu-16.nw"}));
    // Skips the folder's Str1 and the two bytes of entry length to reach the first entry.
    const std::string entry = list->payload.substr(1 + DecodeNum1(list->payload, 0) + 2);
    struct stat status {};
    ASSERT_EQ(::stat((sandbox().filesDir() / "levels/onlinestartlocal.quarv").c_str(), &status), 0);
    // The compared part is 36 bytes: name (1 + 22), rights (1 + 2), size (5) and time (5). Size
    // and time are taken from the disk, so the check doesn't depend on when the sandbox was
    // filled.
    EXPECT_EQ(entry.substr(0, 1 + 22 + 3 + 5 + 5),
              Cat(EncodeStr1("onlinestartlocal.quarv"), EncodeStr1("rw"), EncodeNum5(status.st_size),
                  EncodeNum5(status.st_mtime)));
}

TEST_F(FileBrowserTest, SmallFileArrivesAsOneRawBlock) {
    OpenFolder("scripts/");
    client().Send(TO_GAME_DOWNLOAD_FILE, "readme.txt");
    const auto raw = client().WaitForRaw();
    ASSERT_TRUE(raw);
    const auto data = DecodeFileData(*raw);
    ASSERT_TRUE(data);
    struct stat status {};
    ASSERT_EQ(::stat((sandbox().filesDir() / "scripts/readme.txt").c_str(), &status), 0);
    EXPECT_EQ(data->name, "readme.txt");
    EXPECT_EQ(data->modified, static_cast<std::uint32_t>(status.st_mtime));
    EXPECT_EQ(data->content, ReadWholeFile(sandbox().filesDir() / "scripts/readme.txt"));
    // Nothing should come, so this wait runs its full length; hence the short limit.
    EXPECT_FALSE(client().WaitFor(FROM_GAME_LARGE_FILE_START, 100ms));
}

TEST_F(FileBrowserTest, LargeFileArrivesInPiecesBetweenStartAndEnd) {
    OpenFolder("images/");
    client().Send(TO_GAME_DOWNLOAD_FILE, "banner.png");
    const auto start = client().WaitFor(FROM_GAME_LARGE_FILE_START);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->payload, "banner.png");
    const auto end = client().WaitFor(FROM_GAME_LARGE_FILE_END, 10s);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->payload, "banner.png");
    std::string content;
    int pieces = 0;
    // The end message comes after the last piece, so the queue is complete by now. Each piece
    // repeats the full header and is decoded by itself; joining the contents in order of arrival
    // must give the file.
    while (!client().rawMessages.empty()) {
        const auto piece = DecodeFileData(client().rawMessages.front());
        client().rawMessages.pop_front();
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->name, "banner.png");
        content += piece->content;
        ++pieces;
    }
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(content, ReadWholeFile(sandbox().filesDir() / "images/banner.png"));
    EXPECT_EQ(client().decompressionErrors, 0);
}

TEST_F(FileBrowserTest, MissingOrForbiddenDownloadsFail) {
    OpenFolder("uploads/");
    // The link itself has a plain name inside a permitted folder, so only a check of what it is
    // can keep it out of the listing and the download.
    fs::create_symlink(sandbox().dataDir() / "world.sqlite", sandbox().filesDir() / "uploads/link.sqlite");
    EXPECT_THAT(OpenFolder("uploads/"), ::testing::Not(::testing::Contains("link.sqlite")));
    for (const char* name : {"nothing-here.txt", "../../world.sqlite", "link.sqlite", "..", ""}) {
        SCOPED_TRACE(name);
        client().Send(TO_GAME_DOWNLOAD_FILE, name);
        const auto failed = client().WaitFor(FROM_GAME_DOWNLOAD_FAILED);
        ASSERT_TRUE(failed);
        // The reply repeats the name as sent, even an empty one, so the client can tell which
        // download failed.
        EXPECT_EQ(failed->payload, name);
    }
    EXPECT_TRUE(client().rawMessages.empty());
}

TEST_F(FileBrowserTest, UploadWritesIntoTheCurrentFolder) {
    OpenFolder("uploads/");
    // A line feed, a zero byte and a byte above 127 show that raw uploads are taken by size, not
    // by terminator. The zero is a string of its own because Cat would end a literal at it.
    const std::string bytes = Cat("line one\n", std::string(1, '\0'), "\xFFtail");
    client().SendRaw(TO_GAME_UPLOAD_FILE, EncodeStr1("notes.txt"), bytes);
    EXPECT_THAT(BrowserMessage(), HasSubstr("Uploaded uploads/notes.txt"));
    EXPECT_EQ(ReadWholeFile(sandbox().filesDir() / "uploads/notes.txt"), bytes);
    EXPECT_THAT(OpenFolder("uploads/"), ::testing::Contains("notes.txt"));
}

TEST_F(FileBrowserTest, WritesWithoutTheRightAreRefused) {
    OpenFolder("logs/");
    client().SendRaw(TO_GAME_UPLOAD_FILE, EncodeStr1("forged.log"), "x");
    EXPECT_EQ(BrowserMessage(), "No write rights for logs/forged.log");
    client().Send(TO_GAME_DELETE_FILE, "server.log");
    EXPECT_EQ(BrowserMessage(), "No write rights for logs/server.log");
    client().Send(TO_GAME_RENAME_FILE, EncodeStr1("server.log") + EncodeStr1("old.log"));
    EXPECT_EQ(BrowserMessage(), "No write rights for logs/server.log");
    EXPECT_FALSE(fs::exists(sandbox().filesDir() / "logs/forged.log"));
    EXPECT_TRUE(fs::exists(sandbox().filesDir() / "logs/server.log"));

    // Sent without OpenFolder, which would report the missing list as a failure.
    client().Send(TO_GAME_GET_FILE_LIST, "secret/");
    EXPECT_THAT(BrowserMessage(), HasSubstr("No rights for the folder secret/"));
}

TEST_F(FileBrowserTest, NamesThatLeaveTheFolderAreRefused) {
    OpenFolder("uploads/");
    // Tried from uploads/, where "../escape.txt" would land in the files directory. The existence
    // checks at the end catch a server that reports an error but writes anyway.
    for (const char* name : {"../escape.txt", "..", "sub/escape.txt", "..\\escape.txt", ".hidden", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        client().SendRaw(TO_GAME_UPLOAD_FILE, EncodeStr1(name), "evil");
        EXPECT_THAT(BrowserMessage(), HasSubstr("Invalid file name"));
    }
    client().Send(TO_GAME_RENAME_FILE, EncodeStr1("readme.txt") + EncodeStr1("../../escape.txt"));
    EXPECT_THAT(BrowserMessage(), HasSubstr("Invalid file name"));
    // A move names a folder, so a bad target is refused as lacking rights, not as an invalid file
    // name.
    client().Send(TO_GAME_MOVE_FILES, EncodeStr1("../") + ToCommaList({"readme.txt"}));
    EXPECT_THAT(BrowserMessage(), HasSubstr("No rights for the folder"));
    EXPECT_FALSE(fs::exists(sandbox().filesDir() / "escape.txt"));
    EXPECT_FALSE(fs::exists(sandbox().dataDir() / "escape.txt"));
    EXPECT_FALSE(fs::exists(sandbox().filesDir() / "uploads/.hidden"));
}

TEST_F(FileBrowserTest, SymlinkedFoldersAreNotFollowed) {
    const fs::path outside = sandbox().dataDir() / "outside";
    fs::create_directories(outside);
    fs::create_symlink(outside, sandbox().filesDir() / "uploads/out");
    client().Send(TO_GAME_GET_RIGHTS, "super");
    const auto original = client().WaitFor(FROM_GAME_RIGHTS);
    ASSERT_TRUE(original);
    // Rights to the linked folder are granted on purpose. Without them the rights check would
    // refuse first and the link would never be put to the test.
    const std::string rights = ToCommaList({"rw uploads/*", "rw uploads/out/*"});
    client().Send(TO_GAME_SET_RIGHTS, Cat(EncodeStr1("super"), EncodeNum5(0xFDFFF), EncodeStr1("*.*.*.*"),
                                          EncodeNum2(static_cast<std::int64_t>(rights.size())), rights));
    // The log line confirms the change, so the login that follows gets the new rights.
    ASSERT_TRUE(client().WaitFor(FROM_GAME_LOG_LINE));
    auto withLink = LoggedInGameClient();
    // The reply to the rights request can be sent back unchanged as a set request. It is restored
    // before the checks, since a failing ASSERT leaves the test at once and would keep the altered
    // rights.
    client().Send(TO_GAME_SET_RIGHTS, original->payload);

    withLink->Send(TO_GAME_GET_FILE_LIST, "uploads/out/");
    const auto list = withLink->WaitFor(FROM_GAME_FILE_LIST);
    ASSERT_TRUE(list);
    EXPECT_TRUE(FileNames(list->payload).empty());
    withLink->SendRaw(TO_GAME_UPLOAD_FILE, EncodeStr1("planted.txt"), "x");
    const auto message = withLink->WaitFor(FROM_GAME_FILE_BROWSER_MESSAGE);
    ASSERT_TRUE(message);
    // This text differs from "No write rights", which shows that the write itself failed and not
    // the rights check.
    EXPECT_THAT(message->payload, HasSubstr("could not be written"));
    EXPECT_FALSE(fs::exists(outside / "planted.txt"));
}

TEST_F(FileBrowserTest, MoveRenameAndDeleteReport) {
    OpenFolder("uploads/");
    client().SendRaw(TO_GAME_UPLOAD_FILE, EncodeStr1("draft.nw"), "QLEVEL1\n");
    // Fetches the upload's message, or the next check would read it in place of the rename's.
    BrowserMessage();
    client().Send(TO_GAME_RENAME_FILE, EncodeStr1("draft.nw") + EncodeStr1("final.nw"));
    EXPECT_EQ(BrowserMessage(), "Renamed uploads/draft.nw to final.nw");
    client().Send(TO_GAME_RENAME_FILE, EncodeStr1("draft.nw") + EncodeStr1("other.nw"));
    EXPECT_EQ(BrowserMessage(), "The file uploads/draft.nw does not exist");
    // A move reports once per file in the order of the list, and the missing ghost.nw doesn't undo
    // the move of final.nw.
    client().Send(TO_GAME_MOVE_FILES, EncodeStr1("levels/") + ToCommaList({"final.nw", "ghost.nw"}));
    EXPECT_EQ(BrowserMessage(), "Moved uploads/final.nw to levels/");
    EXPECT_EQ(BrowserMessage(), "The file uploads/ghost.nw does not exist");
    EXPECT_TRUE(fs::exists(sandbox().filesDir() / "levels/final.nw"));
    OpenFolder("levels/");
    client().Send(TO_GAME_DELETE_FILE, "final.nw");
    EXPECT_EQ(BrowserMessage(), "Deleted levels/final.nw");
    EXPECT_FALSE(fs::exists(sandbox().filesDir() / "levels/final.nw"));
}

}  // namespace
