/*
 * Drives downloads, the watch on an opened file, and uploads without a network, a desktop or a
 * real clock. The tests hand blocks to HandleRawData and call WatchStep and UploadStep themselves,
 * while RecordingLink, RecordingEvents and HandClock take the place of connection, window and
 * time. A download begins as a pending name and arrives whole, or in pieces between LargeFileStart
 * and LargeFileEnd. A watched file whose time changes joins the upload queue. FileBrowserState is
 * shared with FileTransfer, so tests read its queues and also set them directly.
 */
#include "core/FileTransfer.h"

#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

// Keeps what FileTransfer reports, in order, for the tests to compare. ListedTime and
// ConfirmOverwrite are questions instead, answered from the fields listed and overwrite that a
// test fills beforehand.
class RecordingEvents final : public FileTransferEvents {
public:
    void AddStatusText(const QString& text) override { statusLines.push_back(text.toStdString()); }
    void OpenWithDesktop(const QString& path) override { opened.push_back(path); }
    void UploadUnreadable(const QString& path) override { unreadable.push_back(path); }
    void UploadRefused(const QString& text) override { refused.push_back(text); }
    void UploadNotSent(SendResult result) override { notSent.push_back(result); }
    std::optional<std::uint32_t> ListedTime(std::string_view name) const override {
        const auto found = listed.find(std::string(name));
        // The second arm names the optional type because std::nullopt and a plain number have no
        // common type.
        return found == listed.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
    }
    bool ConfirmOverwrite(std::string_view name) override {
        overwriteQuestions.emplace_back(name);
        return overwrite;
    }

    std::vector<std::string> statusLines;
    QStringList opened;
    QStringList unreadable;
    QStringList refused;
    std::vector<SendResult> notSent;
    // The current folder's list, by name: its modification times.
    std::map<std::string, std::uint32_t> listed;
    std::vector<std::string> overwriteQuestions;
    // Unless a test says otherwise, a conflict is answered with no, and the upload is not queued.
    bool overwrite = false;
};

// Time stands still until a test moves now, so limits can be checked to the millisecond.
class HandClock final : public Clock {
public:
    std::int64_t UtcMillisecondsNow() const override { return now; }
    std::int64_t now = 1'000'000;
};

struct Upload {
    std::string header;
    std::string data;
};

// Accepts uploads and counts their bytes as unsent. Nothing drains that count by itself: a test
// sets unsent back to 0 to play a connection that has caught up.
class RecordingLink final : public GameLink {
public:
    std::size_t unsentBytes() const override { return unsent; }
    SendResult SendToGame(int id, std::string_view payload) override {
        lines.emplace_back(id, std::string(payload));
        return SendResult::Queued;
    }
    SendResult SendUpload(std::string_view header, std::string_view data) override {
        // A result other than Queued returns before anything is recorded, so uploads holds just
        // what the link accepted.
        if (uploadResult != SendResult::Queued)
            return uploadResult;
        uploads.push_back({std::string(header), std::string(data)});
        // One byte more than header and data is counted: "one.nw" with 50000 bytes adds 7 + 50000
        // + 1 = 50008.
        unsent += header.size() + data.size() + 1;
        return SendResult::Queued;
    }

    SendResult uploadResult = SendResult::Queued;
    std::size_t unsent = 0;
    std::vector<std::pair<int, std::string>> lines;
    std::vector<Upload> uploads;
};

// FROM_GAME_FILE_DATA as the connection hands it over: identifier, time, name, content, line feed.
std::string FileData(std::uint32_t modified, std::string_view name, std::string_view content) {
    // The identifier takes 1 byte, the time 5 and the name's length 1, so the name starts at
    // offset 7. For "a.nw" the content starts at offset 11. Tests that cut blocks short rely on
    // these offsets.
    return std::string(1, static_cast<char>(134)) + EncodeNum5(modified) + EncodeStr1(name) + std::string(content) +
           "\n";
}

// A missing file gives a text of its own, so a comparison tells it from an empty file and shows it
// in the failure message.
std::string ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    return file.readAll().toStdString();
}

// The parent folder must exist, which is why tests that write into the download folder call mkpath
// first.
void WriteAll(const QString& path, std::string_view bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void SetTime(const QString& path, std::uint32_t time) {
    QFile file(path);
    // ReadWrite keeps the content; opening with WriteOnly would empty the file before its time is
    // set.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(time, Qt::UTC), QFileDevice::FileModificationTime));
}

class FileTransferTest : public ::testing::Test {
protected:
    FileTransferTest() {
        // These folders do not exist yet at this point. FileTransfer has to create what it needs,
        // and a test that puts a file there first makes the folder itself.
        state.TempFolder = session.path() + "/files/";
        state.piecesFolder = session.path() + "/partial/";
        state.CurrentFolder = "levels/";
        // In levels/ just names ending in .nw may be written, while other files there may be read.
        // Tests use a.nw for the allowed case and a .txt name for the refused one.
        ReadFolderRights({"rw levels/*.nw", "r levels/*", "rw uploads/*"}, state.FolderRights, state.Folders);
    }

    QString Local(const char* name) { return session.path() + "/files/" + name; }
    // Files the user has outside the download folder.
    QString Outside(const char* name, std::string_view bytes) {
        const QString path = outside.path() + '/' + name;
        WriteAll(path, bytes);
        return path;
    }

    // Polls 100 ms apart on the clock.
    void Ticks(int count) {
        // The watch looks at its file every 2500 ms, so 25 ticks make one look and 24 fall just
        // short of it.
        for (int i = 0; i < count; ++i) {
            clock.now += 100;
            transfer.WatchStep();
        }
    }

    // The order of these members matters: transfer works on state, events and clock, so it is
    // built after them and destroyed before them.
    QTemporaryDir session;
    QTemporaryDir outside;
    FileBrowserState state;
    RecordingEvents events;
    HandClock clock;
    FileTransfer transfer{state, events, clock};
};

TEST_F(FileTransferTest, ASmallFileIsWrittenWithTheServersTimeAndOpened) {
    // The explicit length 7 keeps the zero byte. "end" is added separately because the e would
    // otherwise be read as one more hex digit of the escape. Together that makes the 10 bytes
    // announced below.
    const std::string content = std::string("line\n\0\xff", 7) + "end";
    // The second argument is the size from the folder list, which the arriving bytes must match.
    // The last one asks for the file to be watched for changes after it opens.
    ASSERT_TRUE(transfer.StartEditOrView("a.nw", 10, true));
    transfer.HandleRawData(FileData(1020000000, "a.nw", content));
    EXPECT_EQ(ReadAll(Local("a.nw")), content);
    EXPECT_EQ(FileTime(Local("a.nw")), 1020000000u);
    EXPECT_EQ(events.statusLines, std::vector<std::string>{"Downloaded file a.nw"});
    EXPECT_EQ(events.opened, QStringList{Local("a.nw")});
    EXPECT_TRUE(state.PendingDownloads.empty());
    EXPECT_TRUE(state.OpenAfterDownload.empty());
    EXPECT_EQ(state.WatchedFile, Local("a.nw"));
    EXPECT_EQ(state.WatchedFolder, "levels/");
    EXPECT_EQ(state.WatchedTime, 1020000000u);
    // Nothing is left beside it under a temporary name.
    EXPECT_EQ(QDir(state.TempFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"a.nw"});
}

TEST_F(FileTransferTest, AnExistingFileIsReplacedWhole) {
    QDir().mkpath(state.TempFolder);
    // The old content is longer than the new, so a write that did not replace the file whole would
    // leave its tail behind.
    WriteAll(Local("a.nw"), "a much longer old content");
    ASSERT_TRUE(transfer.StartEditOrView("a.nw", 3, false));
    transfer.HandleRawData(FileData(5, "a.nw", "new"));
    EXPECT_EQ(ReadAll(Local("a.nw")), "new");
    EXPECT_TRUE(state.WatchedFile.isEmpty());
}

struct RawCase {
    const char* what;
    std::string block;
};

TEST_F(FileTransferTest, BlocksThatAreShortOfAnotherKindOrNotPendingAreIgnored) {
    transfer.AddPendingDownload("a.nw", 1);
    const std::string good = FileData(5, "a.nw", "x");
    // The full block has 13 bytes: 11 up to the end of the name, one of content and the line feed.
    // The cuts end before the name's length, inside the name, and right after the name. In each
    // case the pending entry for a.nw must survive, so that the real answer can still complete it.
    const RawCase cases[] = {
        {"empty", ""},
        {"six bytes", good.substr(0, 6)},
        {"another identifier", std::string(1, 'A') + good.substr(1)},
        {"name longer than the block", good.substr(0, 7) + "a.n"},
        {"no final byte", good.substr(0, 7 + 4)},
        {"not pending", FileData(5, "b.nw", "x")},
    };
    for (const RawCase& row : cases) {
        transfer.HandleRawData(row.block);
        EXPECT_EQ(state.PendingDownloads.size(), 1u) << row.what;
    }
    EXPECT_FALSE(QFileInfo::exists(Local("a.nw")));
    EXPECT_TRUE(events.statusLines.empty());
    // A name length byte below 32 counts as 0: an empty name, never pending.
    transfer.HandleRawData(std::string(1, static_cast<char>(134)) + EncodeNum5(5) + '\x05' + "a.nw\n");
    EXPECT_EQ(state.PendingDownloads.size(), 1u);
}

TEST_F(FileTransferTest, ALowerCaseNameWithoutExtensionCompletesItsGif) {
    // The pending name and the arriving one are compared without regard to case, after ".gif" has
    // been added to the arriving one. The file is saved under the arriving spelling, head1.gif.
    transfer.AddPendingDownload("Head1.GIF", 6);
    transfer.HandleRawData(FileData(7, "head1", "GIF89a"));
    EXPECT_EQ(ReadAll(Local("head1.gif")), "GIF89a");
    EXPECT_TRUE(state.PendingDownloads.empty());
    // Upper case or an extension keeps the name as it is.
    transfer.AddPendingDownload("Readme", 1);
    transfer.HandleRawData(FileData(7, "Readme", "r"));
    EXPECT_EQ(ReadAll(Local("Readme")), "r");
}

TEST_F(FileTransferTest, ALargeFileGrowsInPiecesAndAppearsWholeAtItsEnd) {
    // The size is the sum of the three pieces sent below: 60000 + 60000 + 1.
    ASSERT_TRUE(transfer.StartEditOrView("big.png", 120001, false));
    QDir().mkpath(state.TempFolder);
    // A copy from an earlier download must go at the start, or it could be taken for the new file
    // while the pieces arrive.
    WriteAll(Local("big.png"), "stale");
    transfer.LargeFileStart("big.png");
    EXPECT_EQ(state.LargeFileName, "big.png");
    EXPECT_FALSE(QFileInfo::exists(Local("big.png")));
    const std::string first(60000, 'a');
    const std::string second(60000, 'b');
    transfer.HandleRawData(FileData(900, "big.png", first));
    // An editor or a drop target never sees half a file.
    EXPECT_FALSE(QFileInfo::exists(Local("big.png")));
    transfer.HandleRawData(FileData(900, "big.png", second));
    transfer.HandleRawData(FileData(900, "big.png", "c"));
    // All the bytes are there by now, but the file is published by the end message and not by
    // reaching its size.
    EXPECT_TRUE(events.opened.isEmpty());
    transfer.LargeFileEnd("big.png");
    // The status lines give the running total after each piece, not the size of the piece.
    EXPECT_EQ(events.statusLines,
              (std::vector<std::string>{"Downloading big file big.png", "Downloading big file big.png: 60000",
                                        "Downloading big file big.png: 120000", "Downloading big file big.png: 120001",
                                        "Downloaded file big.png"}));
    EXPECT_EQ(ReadAll(Local("big.png")), first + second + "c");
    EXPECT_EQ(FileTime(Local("big.png")), 900u);
    EXPECT_EQ(events.opened, QStringList{Local("big.png")});
    EXPECT_TRUE(state.LargeFileName.empty());
    EXPECT_TRUE(state.PendingDownloads.empty());
}

TEST_F(FileTransferTest, ALargeFileForgottenByADragOutIsNotPublished) {
    transfer.AddPendingDownload("big.png", 11);
    transfer.LargeFileStart("big.png");
    transfer.HandleRawData(FileData(900, "big.png", "part"));
    // Clears the list directly in the middle of the transfer. From here on, further pieces are not
    // added, and the end message removes the partial file instead of publishing it.
    state.PendingDownloads.clear();
    transfer.HandleRawData(FileData(900, "big.png", "ignored"));
    transfer.LargeFileEnd("big.png");
    EXPECT_TRUE(state.LargeFileName.empty());
    EXPECT_FALSE(QFileInfo::exists(Local("big.png")));
    EXPECT_TRUE(QDir(state.piecesFolder).entryList(QDir::Files).isEmpty());
    // A start for a file nobody asked for marks its pieces as pieces, which are then dropped.
    transfer.LargeFileStart("other.png");
    EXPECT_EQ(state.LargeFileName, "other.png");
    EXPECT_TRUE(state.LargeFileDropped);
}

TEST_F(FileTransferTest, ASessionEndedMidwayLeavesNothingForTheNextOne) {
    ASSERT_TRUE(transfer.StartEditOrView("big.png", 8, false));
    transfer.AddPendingDownload("other.nw", 1);
    state.UploadQueue.push_back(Outside("up.nw", "u"));
    transfer.LargeFileStart("big.png");
    transfer.HandleRawData(FileData(900, "big.png", "part"));
    // Remembers how many lines came before, so that just the ones sessionClosed adds are compared.
    const std::size_t lines = events.statusLines.size();
    transfer.sessionClosed();
    // Both say they were cancelled, in the panel and in the status pane.
    EXPECT_EQ(std::vector<std::string>(events.statusLines.begin() + static_cast<std::ptrdiff_t>(lines),
                                       events.statusLines.end()),
              (std::vector<std::string>{"Download of big.png cancelled", "Download of other.nw cancelled"}));
    // Both downloads must end as cancelled, the one in progress as well as the one that had not
    // begun.
    for (const TransferRow& row : transfer.transfers().Rows())
        EXPECT_EQ(row.end, TransferEnd::Cancelled) << row.name;
    EXPECT_TRUE(state.PendingDownloads.empty());
    EXPECT_TRUE(state.UploadQueue.empty());
    EXPECT_TRUE(state.OpenAfterDownload.empty());
    // A large-file name left set would make the next session's block for big.png look like a
    // piece, and it would wait for an end message that does not come.
    EXPECT_TRUE(state.LargeFileName.empty());
    EXPECT_TRUE(QDir(state.piecesFolder).entryList(QDir::Files).isEmpty());
    // The next session's whole file of the same name is a whole file, not a piece.
    ASSERT_TRUE(transfer.StartEditOrView("big.png", 5, true));
    transfer.HandleRawData(FileData(950, "big.png", "whole"));
    EXPECT_EQ(ReadAll(Local("big.png")), "whole");
    EXPECT_EQ(events.opened, QStringList{Local("big.png")});
}

TEST_F(FileTransferTest, ALargeFileLeftWithEscAndAskedForAgainOpensOnlyWhole) {
    // The two pieces together have exactly the announced 60000 bytes.
    const std::string first(40000, 'a');
    const std::string second(20000, 'b');
    ASSERT_TRUE(transfer.StartEditOrView("big.png", 60000, false));
    transfer.LargeFileStart("big.png");
    transfer.HandleRawData(FileData(900, "big.png", first));
    transfer.ForgetPendingDownloads();
    // Asked for again while the first answer is still arriving.
    ASSERT_TRUE(transfer.StartEditOrView("big.png", 60000, false));
    // The name is pending again, so a check by name would accept this piece. It belongs to a start
    // whose download was given up, though, and must be dropped up to that answer's end.
    transfer.HandleRawData(FileData(900, "big.png", second));
    transfer.LargeFileEnd("big.png");
    EXPECT_TRUE(events.opened.isEmpty()) << "the rest of the first answer is not the whole file";
    EXPECT_FALSE(QFileInfo::exists(Local("big.png")));
    // The end of the first answer must not use up the new request, which still waits for the
    // second answer.
    EXPECT_EQ(state.PendingDownloads, std::vector<std::string>{"big.png"});
    // The second answer then arrives whole.
    transfer.LargeFileStart("big.png");
    transfer.HandleRawData(FileData(900, "big.png", first));
    transfer.HandleRawData(FileData(900, "big.png", second));
    transfer.LargeFileEnd("big.png");
    EXPECT_EQ(events.opened, QStringList{Local("big.png")});
    EXPECT_EQ(ReadAll(Local("big.png")), first + second);
}

TEST_F(FileTransferTest, ALargeFileThatOutgrowsItsSizeIsDropped) {
    ASSERT_TRUE(transfer.StartEditOrView("big.png", 60000, true));
    transfer.LargeFileStart("big.png");
    transfer.HandleRawData(FileData(900, "big.png", std::string(50000, 'a')));
    // The first piece fits into 60000, and the second brings the total to 100000. The download
    // fails at this point, without waiting for the end message.
    transfer.HandleRawData(FileData(900, "big.png", std::string(50000, 'b')));
    EXPECT_EQ(events.statusLines.back(), "Download of big.png failed: 100000 bytes arrived, the folder list gives 60000");
    EXPECT_TRUE(QDir(state.piecesFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(state.PendingDownloads.empty());
    // The rest of it writes nothing and its end publishes nothing.
    const std::size_t lines = events.statusLines.size();
    transfer.HandleRawData(FileData(900, "big.png", std::string(50000, 'c')));
    transfer.LargeFileEnd("big.png");
    EXPECT_EQ(events.statusLines.size(), lines);
    EXPECT_TRUE(QDir(state.piecesFolder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Local("big.png")));
    EXPECT_TRUE(events.opened.isEmpty());
    EXPECT_TRUE(state.LargeFileName.empty());
}

// One listed size and one way of arriving. With inPieces set, the same block is framed by a start
// and an end message.
struct SizeCase {
    const char* what;
    std::int64_t announced;
    bool inPieces;
    std::string expected;
};

TEST_F(FileTransferTest, ADownloadOfAnotherSizeThanListedIsNotOpened) {
    // The content sent below is "abcdef", 6 bytes, set against listed sizes of 7 and 5. In pieces,
    // a file that is too short can be recognised only at its end, since more might still come.
    const SizeCase cases[] = {
        {"whole, shorter", 7, false, "Download of f.nw failed: 6 bytes arrived, the folder list gives 7"},
        {"whole, longer", 5, false, "Download of f.nw failed: 6 bytes arrived, the folder list gives 5"},
        {"in pieces, short at the end", 7, true, "Download of f.nw failed: 6 bytes arrived, the folder list gives 7"},
    };
    for (const SizeCase& row : cases) {
        // Empties the recorded events in place. FileTransfer keeps reporting to the same object.
        events = {};
        ASSERT_TRUE(transfer.StartEditOrView("f.nw", row.announced, true)) << row.what;
        if (row.inPieces)
            transfer.LargeFileStart("f.nw");
        transfer.HandleRawData(FileData(900, "f.nw", "abcdef"));
        if (row.inPieces)
            transfer.LargeFileEnd("f.nw");
        EXPECT_EQ(events.statusLines.back(), row.expected) << row.what;
        EXPECT_TRUE(events.opened.isEmpty()) << row.what;
        EXPECT_FALSE(QFileInfo::exists(Local("f.nw"))) << row.what;
        EXPECT_TRUE(state.PendingDownloads.empty()) << row.what;
        EXPECT_TRUE(state.OpenAfterDownload.empty()) << row.what;
    }
}

TEST_F(FileTransferTest, AFailedDownloadLeavesAnEmptyFileAndOpensNothing) {
    ASSERT_TRUE(transfer.StartEditOrView("gone.nw", 3, true));
    QDir().mkpath(state.TempFolder);
    // The old content must not stay, or it could pass for the file that was asked for.
    WriteAll(Local("gone.nw"), "old");
    transfer.DownloadFailed("gone.nw");
    EXPECT_EQ(ReadAll(Local("gone.nw")), "");
    EXPECT_EQ(events.statusLines, std::vector<std::string>{"Download of gone.nw failed"});
    EXPECT_TRUE(state.OpenAfterDownload.empty());
    EXPECT_TRUE(state.PendingDownloads.empty());
    EXPECT_TRUE(events.opened.isEmpty());
    // The name is no longer pending, so a second failure message for it is ignored.
    transfer.DownloadFailed("gone.nw");
    EXPECT_EQ(events.statusLines.size(), 1u);
}

TEST_F(FileTransferTest, PendingNamesIgnoreCaseAndStandOnceEach) {
    transfer.AddPendingDownload("A.nw", 1);
    // Both spellings stand in the list, and an arriving file takes off the first one that matches
    // without regard to case. The first block removes "A.nw", the second "a.NW", and the third
    // finds nothing and writes nothing, so "2" remains.
    transfer.AddPendingDownload("a.NW", 1);
    transfer.HandleRawData(FileData(1, "a.nw", "1"));
    EXPECT_EQ(state.PendingDownloads, std::vector<std::string>{"a.NW"});
    transfer.HandleRawData(FileData(1, "a.nw", "2"));
    EXPECT_TRUE(state.PendingDownloads.empty());
    transfer.HandleRawData(FileData(1, "a.nw", "3"));
    EXPECT_EQ(ReadAll(Local("a.nw")), "2");
}

TEST_F(FileTransferTest, NamesThatLeaveTheDownloadFolderAreNeverWritten) {
    // Covers the dot names, the empty name, both kinds of slash, an absolute path and control
    // characters. The name with a zero byte needs its length given, as it would otherwise shrink
    // to "a".
    const std::string unsafe[] = {"..",        ".",          "",         "../escape.txt", "sub/x.txt", "..\\escape.txt",
                                  "/etc/x",    "a\\b",       std::string("a\0b", 3), "tab\tname", "bell\x07",
                                  "del\x7f"};
    QTemporaryDir parent;
    for (const std::string& name : unsafe) {
        EXPECT_FALSE(IsSafeDownloadName(name)) << EscapeBytes(name);
        EXPECT_FALSE(transfer.StartEditOrView(name, 4, true)) << EscapeBytes(name);
        // Even when a name got into the pending list some other way.
        state.PendingDownloads = {name};
        state.OpenAfterDownload = name;
        // The name is pending now, so the check for pending names lets it through. Each handler
        // therefore has to check the name itself before it touches the disk.
        transfer.HandleRawData(FileData(1, name, "evil"));
        transfer.LargeFileStart(name);
        transfer.HandleRawData(FileData(1, name, "evil"));
        transfer.LargeFileEnd(name);
        transfer.DownloadFailed(name);
        // A refused name is not taken off the list either: the handlers return before they change
        // anything.
        EXPECT_EQ(state.PendingDownloads, std::vector<std::string>{name}) << EscapeBytes(name);
        EXPECT_TRUE(state.LargeFileName.empty());
    }
    EXPECT_TRUE(events.opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(session.path() + "/escape.txt"));
    EXPECT_FALSE(QFileInfo::exists(session.path() + "/x"));
    EXPECT_TRUE(QDir(state.TempFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_EQ(events.statusLines.front(), "Invalid file name ..");
    for (const char* name : {"a.nw", "..a", "a..", ".hidden", "x y.txt", "caf\xe9.txt"})
        EXPECT_TRUE(IsSafeDownloadName(name)) << name;
}

TEST_F(FileTransferTest, TheWatchedFileGoesBackWhenItsTimeChanges) {
    ASSERT_TRUE(transfer.StartEditOrView("a.nw", 2, true));
    transfer.HandleRawData(FileData(1000, "a.nw", "v1"));
    // The watch interval counts from the moment the file was opened.
    const std::int64_t opened = clock.now;
    WriteAll(Local("a.nw"), "v2");
    // Sets a known time instead of relying on that of the write, so the value remembered by the
    // watch can be compared below.
    SetTime(Local("a.nw"), 2000);
    // However many polls come meanwhile, the file is looked at 2.5 s after it was opened.
    for (int poll = 0; poll < 100; ++poll)
        transfer.WatchStep();
    // 24 ticks come to 2400 ms, which is still too early; the next one reaches 2500.
    Ticks(24);
    EXPECT_TRUE(state.UploadQueue.empty());
    Ticks(1);
    EXPECT_EQ(state.UploadQueue, std::deque<QString>{Local("a.nw")});
    EXPECT_EQ(state.WatchedTime, 2000u);
    EXPECT_EQ(state.WatchCheckedAt, opened + 2500);
    // Unchanged: nothing more.
    Ticks(25);
    EXPECT_EQ(state.UploadQueue.size(), 1u);
    // One late poll after a long pause looks once.
    WriteAll(Local("a.nw"), "v3");
    SetTime(Local("a.nw"), 3000);
    // A minute covers 24 intervals, but the missed looks are not made up for: the first step looks
    // once, and the second finds no time passed.
    clock.now += 60'000;
    transfer.WatchStep();
    transfer.WatchStep();
    // The first upload was not sent, so the same file now stands in the queue twice.
    EXPECT_EQ(state.UploadQueue.size(), 2u);
}

TEST_F(FileTransferTest, TheWatchWaitsForItsFolderAndForADownloadOfTheSameFile) {
    ASSERT_TRUE(transfer.StartEditOrView("a.nw", 2, true));
    transfer.HandleRawData(FileData(1000, "a.nw", "v1"));
    SetTime(Local("a.nw"), 3000);
    // The upload would go to the folder being shown, so a change is held back while that is not
    // the watched file's folder. 50 ticks give the watch two chances to get this wrong.
    state.CurrentFolder = "uploads/";
    Ticks(50);
    EXPECT_TRUE(state.UploadQueue.empty());
    state.CurrentFolder = "levels/";
    // The file is about to be replaced by a download, found here despite its other case. Once that
    // entry is gone, the change held back until now is queued at the next look.
    transfer.AddPendingDownload("A.NW", 2);
    Ticks(25);
    EXPECT_TRUE(state.UploadQueue.empty());
    state.PendingDownloads.clear();
    Ticks(25);
    EXPECT_EQ(state.UploadQueue.size(), 1u);
}

TEST_F(FileTransferTest, TheWatchEndsForAGrownFileAndRefusesWithoutTheRight) {
    ASSERT_TRUE(transfer.StartEditOrView("notes.txt", 2, true));
    transfer.HandleRawData(FileData(1000, "notes.txt", "v1"));
    SetTime(Local("notes.txt"), 3000);
    Ticks(25);
    EXPECT_TRUE(state.UploadQueue.empty());
    EXPECT_EQ(events.statusLines.back(), "No write rights for levels/notes.txt");
    Ticks(25);
    // The two lines are the finished download and the one refusal. The refused time is remembered,
    // so an unchanged file is not reported again at the next look.
    EXPECT_EQ(events.statusLines.size(), 2u);

    // 64001 bytes are one more than an upload may have. The watch ends without a status line.
    WriteAll(Local("notes.txt"), std::string(64001, 'x'));
    Ticks(25);
    EXPECT_TRUE(state.WatchedFile.isEmpty());
    EXPECT_EQ(events.statusLines.size(), 2u);
}

TEST_F(FileTransferTest, UploadsGoOutWhileLessThanTheLimitWaitsThenTheListIsAskedFor) {
    RecordingLink link;
    for (const char* name : {"one.nw", "two.nw", "three.nw"})
        state.UploadQueue.push_back(Outside(name, std::string(50000, name[1])));
    // One step sends as long as the backlog is below 131,072 bytes. After two files 2 * 50008 =
    // 100016 bytes wait, so the third still goes, and the list is asked for once when the queue is
    // empty.
    transfer.UploadStep(&link);
    ASSERT_EQ(link.uploads.size(), 3u);
    EXPECT_EQ(link.uploads[0].header, EncodeStr1("one.nw"));
    EXPECT_EQ(link.uploads[0].data, std::string(50000, 'n'));
    EXPECT_EQ(link.lines, (std::vector<std::pair<int, std::string>>{{TO_GAME_GET_FILE_LIST, "levels/"}}));

    // 131,071 bytes waiting still let one more through; 131,072 stop the step.
    RecordingLink full;
    state.UploadQueue = {Outside("a.nw", "a"), Outside("b.nw", "b")};
    full.unsent = kUploadBacklogLimit - 1;
    transfer.UploadStep(&full);
    EXPECT_EQ(full.uploads.size(), 1u);
    EXPECT_EQ(state.UploadQueue.size(), 1u);
    // One upload is still queued, so the list is not asked for yet.
    EXPECT_TRUE(full.lines.empty());
    transfer.UploadStep(&full);
    EXPECT_EQ(full.uploads.size(), 1u);
    // Plays a connection that has sent its backlog, so the next step can go on with the queue.
    full.unsent = 0;
    transfer.UploadStep(&full);
    EXPECT_EQ(full.uploads.size(), 2u);
    EXPECT_EQ(full.lines.size(), 1u);
}

TEST_F(FileTransferTest, NoConnectionOrAnEmptyQueueSendsNothing) {
    RecordingLink link;
    // With nothing uploaded there is no change to show, so an empty queue does not ask for the
    // list.
    transfer.UploadStep(&link);
    EXPECT_TRUE(link.lines.empty());
    state.UploadQueue.push_back(Outside("a.nw", "a"));
    // Without a connection the queue stays as it is and can go out later.
    transfer.UploadStep(nullptr);
    EXPECT_EQ(state.UploadQueue.size(), 1u);
}

TEST_F(FileTransferTest, AnUnreadableUploadIsReportedAndEndsTheTick) {
    RecordingLink link;
    state.UploadQueue = {outside.path() + "/missing.nw", Outside("b.nw", "b")};
    // The missing file leaves the queue, but the step stops there. The second step sends b.nw.
    transfer.UploadStep(&link);
    EXPECT_EQ(events.unreadable, QStringList{outside.path() + "/missing.nw"});
    EXPECT_TRUE(link.uploads.empty());
    transfer.UploadStep(&link);
    EXPECT_EQ(link.uploads.size(), 1u);
}

TEST_F(FileTransferTest, AFileThatGrewPastTheLimitSinceItWasQueuedIsRefused) {
    RecordingLink link;
    state.UploadQueue = {Outside("big.nw", std::string(64001, 'x')), Outside("b.nw", "b")};
    // A file that is too big is skipped within the step, unlike an unreadable one, so b.nw still
    // goes out in the same call.
    transfer.UploadStep(&link);
    ASSERT_EQ(link.uploads.size(), 1u);
    EXPECT_EQ(link.uploads[0].header, EncodeStr1("b.nw"));
    EXPECT_EQ(events.statusLines.front(),
              "File " + (outside.path() + "/big.nw").toStdString() + " is too big to upload (max 64k)");
}

TEST_F(FileTransferTest, DroppedFilesAreQueuedByTheirRightsAndSize) {
    const QString level = Outside("a.nw", "a");
    const QString text = Outside("a.txt", "t");
    const QString big = Outside("big.nw", std::string(64001, 'x'));
    const QString limit = Outside("limit.nw", std::string(64000, 'x'));
    // The two refused files do not hold back the others, and the call still returns true. 64000
    // bytes are just allowed.
    EXPECT_TRUE(transfer.QueueDroppedFiles({level, text, big, limit}));
    EXPECT_EQ(state.UploadQueue, (std::deque<QString>{level, limit}));
    EXPECT_EQ(events.statusLines,
              (std::vector<std::string>{"No write rights for levels/a.txt",
                                        "File " + big.toStdString() + " is too big to upload (max 64k)"}));
}

// wire holds the name's bytes as they should be sent; it is empty for names that are refused.
struct UploadNameCase {
    const char* what;
    QString name;
    std::string wire;
    bool refused;
};

TEST_F(FileTransferTest, UploadNamesGoInTheWesternCodePageOrAreRefusedWhole) {
    // The length is sent in one byte that starts at 32, so 223 is the longest name: 32 + 223 =
    // 255. The euro sign and the dash have one byte each in the Windows-1252 code page, 0x80 and
    // 0x96, while the last name has a character that page lacks.
    const UploadNameCase cases[] = {
        {"plain", "a.nw", "a.nw", false},
        {"euro sign and dash", QString::fromUtf8("\u20ac\u2013.nw"), "\x80\x96.nw", false},
        {"223 characters", QString(220, 'x') + ".nw", std::string(220, 'x') + ".nw", false},
        {"224 characters", QString(221, 'x') + ".nw", {}, true},
        {"outside the code page", QString::fromUtf8("\u540d.nw"), {}, true},
    };
    ReadFolderRights({"rw levels/*"}, state.FolderRights, state.Folders);
    for (const UploadNameCase& row : cases) {
        state.UploadQueue.clear();
        events.refused.clear();
        RecordingLink link;
        const QString path = Outside(row.name.toUtf8().constData(), "u");
        // The drop itself is accepted in all five cases; a refused name shows up as an event and
        // sends nothing.
        EXPECT_TRUE(transfer.QueueDroppedFiles({path})) << row.what;
        transfer.UploadStep(&link);
        if (row.refused) {
            ASSERT_EQ(events.refused.size(), 1) << row.what;
            EXPECT_TRUE(events.refused[0].startsWith("The name of " + path)) << row.what;
            EXPECT_TRUE(link.uploads.empty()) << row.what;
        } else {
            EXPECT_TRUE(events.refused.isEmpty()) << row.what;
            ASSERT_EQ(link.uploads.size(), 1u) << row.what;
            EXPECT_EQ(link.uploads[0].header, EncodeStr1(row.wire)) << row.what;
        }
    }
}

TEST_F(FileTransferTest, AnUploadThatCannotGoIsReportedAndEndsTheTick) {
    RecordingLink link;
    link.uploadResult = SendResult::TooLarge;
    // The link refuses a.nw, which is taken off the queue and reported. b.nw stays for a later
    // step, and the list is not asked for.
    state.UploadQueue = {Outside("a.nw", "a"), Outside("b.nw", "b")};
    transfer.UploadStep(&link);
    EXPECT_EQ(events.notSent, std::vector<SendResult>{SendResult::TooLarge});
    EXPECT_EQ(state.UploadQueue.size(), 1u);
    EXPECT_TRUE(link.lines.empty());
}

TEST_F(FileTransferTest, ADropWithAMissingFileAFolderOrAnOwnDownloadIsIgnoredWhole) {
    QDir().mkpath(state.TempFolder);
    WriteAll(Local("own.nw"), "x");
    const QString level = Outside("a.nw", "a");
    // a.nw could be queued if dropped alone, so an empty queue shows that one unusable entry
    // rejects the drop as a whole. Files in the download folder are copies from the server and do
    // not count as files to upload.
    const QStringList drops[] = {
        {level, outside.path() + "/missing.nw"},
        {level, outside.path()},
        {level, Local("own.nw")},
        {level, Local("own.nw").toUpper()},
    };
    for (const QStringList& drop : drops) {
        EXPECT_FALSE(transfer.QueueDroppedFiles(drop)) << drop.join(' ').toStdString();
        EXPECT_TRUE(state.UploadQueue.empty());
    }
    EXPECT_TRUE(events.statusLines.empty());
}

TEST_F(FileTransferTest, ALargeDownloadShowsItsProgressRateAndTimeLeft) {
    ASSERT_TRUE(transfer.StartEditOrView("big.png", 100000, false));
    const TransferList& rows = transfer.transfers();
    ASSERT_EQ(rows.rowCount(), 1);
    transfer.LargeFileStart("big.png");
    // 40000 bytes in these two seconds give the rate of 20000 bytes a second that the time left is
    // worked out from.
    clock.now += 2000;
    transfer.HandleRawData(FileData(900, "big.png", std::string(40000, 'a')));
    // Reads a cell of the first row at the moment of the call, so the same lambda serves before
    // and after the end.
    const auto cell = [&](int column) { return rows.data(rows.index(0, column)).toString(); };
    EXPECT_EQ(rows.Rows()[0].done, 40000);
    EXPECT_EQ(rows.Rows()[0].total, 100000);
    EXPECT_EQ(rows.data(rows.index(0, 0), TransferList::DoneRole).toLongLong(), 40000);
    EXPECT_EQ(cell(TransferList::NameColumn), QString::fromUtf8("\u2193 big.png"));
    EXPECT_EQ(cell(TransferList::RateColumn), RateText(40000, 2000));
    // 60,000 bytes left at 20,000 a second.
    EXPECT_EQ(cell(TransferList::TimeLeftColumn), "0:03");
    transfer.HandleRawData(FileData(900, "big.png", std::string(60000, 'b')));
    transfer.LargeFileEnd("big.png");
    // Its row stays a moment, disabled and saying how it ended.
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(cell(TransferList::ProgressColumn), "Done");
    EXPECT_EQ(cell(TransferList::RateColumn), "");
    EXPECT_EQ(cell(TransferList::TimeLeftColumn), "");
    EXPECT_FALSE(rows.flags(rows.index(0, TransferList::NameColumn)).testFlag(Qt::ItemIsEnabled));
    EXPECT_EQ(rows.data(rows.index(0, 0), Qt::AccessibleTextRole).toString(),
              "Download of big.png, finished: Done");

    // The next transfer takes its place at once; whole files and failures end their rows too.
    transfer.AddPendingDownload("a.nw", 1);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.Rows()[0].name, "a.nw");
    EXPECT_TRUE(rows.flags(rows.index(0, TransferList::NameColumn)).testFlag(Qt::ItemIsEnabled));
    EXPECT_EQ(rows.data(rows.index(0, 0), Qt::AccessibleTextRole).toString(), "Download of a.nw");
    transfer.AddPendingDownload("b.nw", 1);
    transfer.HandleRawData(FileData(1, "a.nw", "a"));
    transfer.DownloadFailed("b.nw");
    // Both rows have ended but stay: the clock has not moved and no new transfer has started to
    // take their place.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(cell(TransferList::ProgressColumn), "Done");
    EXPECT_EQ(rows.data(rows.index(1, TransferList::ProgressColumn)).toString(), "Failed");
}

TEST(TransferListRows, AnEndedRowLeavesOnTheClockAndNeverWhileHeld) {
    HandClock clock;
    TransferList rows(clock);
    // Ended rows stay for 20 ms as measured by the HandClock. A real timer just prompts the check,
    // which is why the test both moves the clock and lets Qt's event loop run.
    rows.setFinishedRowMs(20);
    const int ended = rows.Add(TransferKind::Download, "a.nw", {}, 1);
    const int running = rows.Add(TransferKind::Upload, "b.nw", "/home/b.nw", 1);
    rows.Finish(ended, TransferEnd::Cancelled);
    // A row keeps its first ending, so a late success cannot turn a cancelled transfer into a
    // finished one.
    rows.Finish(ended, TransferEnd::Done);
    EXPECT_EQ(rows.Row(ended)->end, TransferEnd::Cancelled) << "it ends once";
    // Its timer fires, and fires again, but the clock has not moved: it stays.
    QTest::qWait(60);
    ASSERT_EQ(rows.rowCount(), 2);
    clock.now += 20;
    // The timer must check again after finding the row too young before; with a single check the
    // row would stay and the wait would run out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.rowCount() == 1; }, 5000));
    EXPECT_EQ(rows.Rows()[0].id, running);

    // Held (the pointer on the rows), an ended row outlives its time and the next
    // transfer's start, and goes when released.
    rows.Finish(running, TransferEnd::Done);
    rows.setFinishedRowsHeld(true);
    clock.now += 20;
    // A new transfer normally clears ended rows, but not while they are held, so there are two
    // rows here.
    const int next = rows.Add(TransferKind::Download, "c.nw", {}, 1);
    QTest::qWait(60);
    ASSERT_EQ(rows.rowCount(), 2);
    // Releasing removes the outlived row at once, without another turn of the event loop.
    rows.setFinishedRowsHeld(false);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.Rows()[0].id, next);
    // An ended row is found no more: a new transfer of the same name gets a row of its own.
    rows.Finish(next, TransferEnd::Failed);
    EXPECT_FALSE(rows.FindDownload("c.nw"));
}

struct TimeLeftCase {
    const char* what;
    std::int64_t remaining;
    std::int64_t done;
    std::int64_t elapsedMs;
    const char* expected;
};

TEST(TransferTexts, TimeLeftRoundsUpAndNeedsARate) {
    // The time left is remaining * elapsed / done, rounded up: 1 byte at 1000 a second is a
    // thousandth of a second and shows as "0:01". At 1 byte a second, 750 bytes take 12:30 and
    // 3723 take 1:02:03. Without bytes or time there is no rate and so no text, which also avoids
    // a division by zero.
    const TimeLeftCase cases[] = {
        {"nothing moved yet", 100, 0, 1000, ""},
        {"no time passed", 100, 10, 0, ""},
        {"nothing left", 0, 10, 1000, "0:00"},
        {"a part of a second", 1, 1000, 1000, "0:01"},
        {"minutes", 750, 1, 1000, "12:30"},
        {"hours", 3723, 1, 1000, "1:02:03"},
    };
    for (const TimeLeftCase& row : cases)
        EXPECT_EQ(TimeLeftText(row.remaining, row.done, row.elapsedMs), row.expected) << row.what;
    EXPECT_EQ(RateText(0, 1000), "");
    EXPECT_TRUE(RateText(2048, 1000).endsWith("/s"));
}

TEST_F(FileTransferTest, ACancelledLargeDownloadLeavesNothingAndIgnoresTheRest) {
    ASSERT_TRUE(transfer.StartEditOrView("big.png", 90000, true));
    transfer.LargeFileStart("big.png");
    transfer.HandleRawData(FileData(900, "big.png", std::string(30000, 'a')));
    // The id is taken while the row is live; it stays valid for the second Cancel, because the
    // ended row has not left yet.
    const int id = transfer.transfers().Rows().at(0).id;
    transfer.Cancel(id);
    EXPECT_EQ(events.statusLines.back(), "Download of big.png cancelled");
    EXPECT_TRUE(state.PendingDownloads.empty());
    EXPECT_TRUE(state.OpenAfterDownload.empty());
    const TransferList& rows = transfer.transfers();
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.data(rows.index(0, TransferList::ProgressColumn)).toString(), "Cancelled");
    EXPECT_TRUE(QDir(state.piecesFolder).entryList(QDir::Files).isEmpty()) << "its partial data goes";
    const std::size_t lines = events.statusLines.size();
    // Cancelling again is harmless: the row has already ended, so no second line is written.
    transfer.Cancel(id);
    // With these two pieces the full 90000 bytes have arrived, yet the end message must not
    // publish the file.
    transfer.HandleRawData(FileData(900, "big.png", std::string(30000, 'b')));
    transfer.HandleRawData(FileData(900, "big.png", std::string(30000, 'c')));
    transfer.LargeFileEnd("big.png");
    EXPECT_EQ(events.statusLines.size(), lines);
    EXPECT_TRUE(events.opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Local("big.png")));
    EXPECT_TRUE(QDir(state.piecesFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(state.LargeFileName.empty());
    // A whole file cancelled before it came is not written when it comes.
    ASSERT_TRUE(transfer.StartEditOrView("a.nw", 1, true));
    // Starting a.nw cleared the cancelled row of big.png, so the first row is the new one.
    transfer.Cancel(transfer.transfers().Rows().at(0).id);
    transfer.HandleRawData(FileData(1, "a.nw", "a"));
    EXPECT_FALSE(QFileInfo::exists(Local("a.nw")));
    EXPECT_TRUE(events.opened.isEmpty());
}

TEST_F(FileTransferTest, ACancelledUploadIsNotSent) {
    const QString first = Outside("one.nw", "1");
    const QString second = Outside("two.nw", "2");
    ASSERT_TRUE(transfer.QueueDroppedFiles({first, second}));
    const TransferList& rows = transfer.transfers();
    ASSERT_EQ(rows.rowCount(), 2);
    // The total comes from the file's size on disk, here one byte.
    EXPECT_EQ(rows.Rows()[1].total, 1);
    transfer.Cancel(rows.Rows()[0].id);
    EXPECT_EQ(events.statusLines.back(), "Upload of one.nw cancelled");
    RecordingLink link;
    // Just two.nw is left to send. Its row ends as done as soon as the link has queued it, and the
    // cancelled row is still shown beside it.
    transfer.UploadStep(&link);
    ASSERT_EQ(link.uploads.size(), 1u);
    EXPECT_EQ(link.uploads[0].header, EncodeStr1("two.nw"));
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.Rows()[0].end, TransferEnd::Cancelled);
    EXPECT_EQ(rows.Rows()[1].end, TransferEnd::Done);
}

// One state of the server's list at the time of a save, the user's answer, and whether a question
// and an upload should follow.
struct ConflictCase {
    const char* what;
    // The current list's time for the file; 0: not listed.
    std::uint32_t listed;
    bool overwrite;
    bool asked;
    bool queued;
};

TEST_F(FileTransferTest, ASaveOverAServerCopyChangedSinceItsDownloadAsksFirst) {
    // The file was listed with time 1000 when it was downloaded. A listed time of 1500 at the save
    // means that someone changed it in between; a file missing from the list leaves nothing to
    // compare and is sent without a question.
    const ConflictCase cases[] = {
        {"unchanged on the server", 1000, false, false, true},
        {"not listed", 0, false, false, true},
        {"changed, Overwrite", 1500, true, true, true},
        {"changed, Cancel", 1500, false, true, false},
    };
    // Grows with each save, so the watch sees a new time whichever case ran before.
    std::uint32_t saved = 2000;
    for (const ConflictCase& row : cases) {
        state.UploadQueue.clear();
        events.overwriteQuestions.clear();
        events.listed.clear();
        events.listed["a.nw"] = 1000;
        ASSERT_TRUE(transfer.StartEditOrView("a.nw", 2, true)) << row.what;
        // Downloading again restarts the watch and its interval, so the 25 ticks below make
        // exactly one look.
        transfer.HandleRawData(FileData(1000, "a.nw", "v1"));
        if (row.listed == 0)
            events.listed.clear();
        else
            events.listed["a.nw"] = row.listed;
        events.overwrite = row.overwrite;
        SetTime(Local("a.nw"), ++saved);
        Ticks(25);
        EXPECT_EQ(events.overwriteQuestions.size(), row.asked ? 1u : 0u) << row.what;
        EXPECT_EQ(state.UploadQueue.size(), row.queued ? 1u : 0u) << row.what;
        // The rest concerns repeated saves and applies just to the cases that ask.
        if (!row.asked)
            continue;
        state.UploadQueue.clear();
        // A second save while the server's copy still differs must ask again, whether the first
        // answer was yes or no.
        SetTime(Local("a.nw"), ++saved);
        Ticks(25);
        EXPECT_EQ(events.overwriteQuestions.size(), 2u) << row.what << ": each save asks once";
        // Asked once per save, not again on every tick while unchanged.
        Ticks(50);
        EXPECT_EQ(events.overwriteQuestions.size(), 2u) << row.what;
    }
}

TEST_F(FileTransferTest, OurOwnUploadIsNoConflictForTheNextSave) {
    events.listed["a.nw"] = 1000;
    ASSERT_TRUE(transfer.StartEditOrView("a.nw", 2, true));
    transfer.HandleRawData(FileData(1000, "a.nw", "v1"));
    SetTime(Local("a.nw"), 2000);
    Ticks(25);
    RecordingLink link;
    transfer.UploadStep(&link);
    ASSERT_EQ(link.uploads.size(), 1u);
    // A list from before the upload, then the one that shows it.
    transfer.FileListShown();
    // The first list still shows 1000, so it cannot yet contain the upload and must not settle the
    // matter. 2100 is the time the server gave our own upload, and it becomes the time that later
    // saves are compared with.
    events.listed["a.nw"] = 2100;
    transfer.FileListShown();
    SetTime(Local("a.nw"), 3000);
    Ticks(25);
    EXPECT_TRUE(events.overwriteQuestions.empty());
    EXPECT_EQ(state.UploadQueue.size(), 1u);
    // Someone else's change after that is one.
    transfer.UploadStep(&link);
    // 2200 is again our own upload and is accepted when the list is shown. The change to 2300
    // comes with no upload of ours before it, so the next save finds a conflict and asks.
    events.listed["a.nw"] = 2200;
    transfer.FileListShown();
    events.listed["a.nw"] = 2300;
    SetTime(Local("a.nw"), 4000);
    Ticks(25);
    EXPECT_EQ(events.overwriteQuestions, std::vector<std::string>{"a.nw"});
}

} // namespace
