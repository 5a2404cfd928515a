/*
 * Runs the program's real windows against a sandbox server process and checks the results on both
 * sides: the browser's state and status text, and the files in the sandbox's folder. The fixture
 * creates the windows, opens a session with the staff account and leaves the tests to wait for the
 * first player before they press the file manager button. Open and Select then stand in for the
 * user's clicks on a folder and a file. Opening a file on the desktop is recorded by the fake
 * services, whose growing list tells a test when a download has finished. Waits run the Qt event
 * loop, since network traffic is handled there.
 */
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/StartOptions.h"
#include "core/TransferList.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowParts.h"
#include "support/SandboxProcess.h"
#include "support/SessionOpening.h"
#include "ui/files/FileBrowserWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PaintedToolButton.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <fstream>
#include <gtest/gtest.h>

// Stays in the global namespace, where QString lives: the test library finds it by
// argument-dependent lookup, which would not look into the unnamed namespace below.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// An upper limit, not a delay: the waits end as soon as their condition holds.
constexpr int kWaitMs = 15000;

// Binary mode keeps every byte as stored, so files can be compared exactly. A file that cannot be
// opened reads as an empty string, which lets the waits below poll for a file that does not exist
// yet.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

struct OwnTemporaryFolder {
    // The member is built before this body runs, so the folder already exists when TMPDIR is
    // pointed at it. The setting holds for the whole process and for child processes started
    // afterwards.
    OwnTemporaryFolder() { qputenv("TMPDIR", folder.path().toUtf8()); }
    QTemporaryDir folder;
};

// A whole session's windows against the sandbox, which serves a small file tree with rights.
class FileBrowserWithSandbox : public testing::Test {
protected:
    FileBrowserWithSandbox() {
        // The windows come before the session is opened, so they are in place for the first
        // messages of the server.
        CreateWindows(context, windows, login);
        settings.AccountName = sandbox.staffAccount();
        settings.Password = sandbox.staffPassword();
        settings.Nickname = "tester";
        OpenSession(*context.gameSession, settings, "127.0.0.1", std::to_string(sandbox.gamePort()));
    }

    FileBrowserWindow& browser() { return *context.fileBrowserWindow; }

    // Makes the folder's node current and calls the click handler, then waits until the server's
    // list has made it the current folder. A failed assertion leaves only this helper; the calling
    // test goes on.
    void Open(const std::string& folder) {
        const int node = IndexOfFolder(browser().state().Folders, folder);
        ASSERT_GE(node, 0) << folder;
        browser().folderTree()->setCurrentItem(browser().nodeAt(node));
        browser().onFolderClicked();
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser().state().CurrentFolder == folder; }, kWaitMs));
    }

    // Looks the row up by exact name, because its position depends on what the server lists. The
    // old selection is cleared first, so the next action applies to this file alone.
    void Select(const std::string& name) {
        const auto& files = browser().model().Files();
        for (std::size_t row = 0; row < files.size(); ++row) {
            if (files[row].Name == name) {
                browser().fileList()->clearSelection();
                browser().fileList()->selectionModel()->select(
                    browser().model().index(static_cast<int>(row), 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
                return;
            }
        }
        FAIL() << name << " is not listed";
    }

    bool StatusShows(const QString& text) { return browser().statusPane()->toPlainText().contains(text); }

    // The order matters: the temporary folder is set before the sandbox and the program parts
    // start, and as members are destroyed in reverse, it is removed after all of them.
    OwnTemporaryFolder temporary;
    SandboxProcess sandbox;
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + '/', {}};
    LoginOverrides login;
    ProgramWindows windows;
};

TEST_F(FileBrowserWithSandbox, BrowseDownloadEditUploadAndARefusedWrite) {
    // A listed player shows that the login went through; before that the button would have no
    // session to ask.
    ASSERT_TRUE(QTest::qWaitFor([&] { return context.gameSession->players().Count() > 0; }, kWaitMs));
    emit ToolButtonOf(*context.mainWindow, "fileManagerButton")->clicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser().isVisible(); }, kWaitMs));
    EXPECT_FALSE(browser().state().CurrentFolder.empty());
    EXPECT_GT(browser().folderTree()->topLevelItemCount(), 0);

    // A small file: Edit downloads it with the server's time and opens it.
    Open("scripts/");
    Select("readme.txt");
    browser().onEditClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.openedWithDesktop.isEmpty(); }, kWaitMs));
    const QString local = services.openedWithDesktop.back();
    const std::string served = (sandbox.filesDir() / "scripts/readme.txt").string();
    EXPECT_EQ(ReadAll(local.toStdString()), ReadAll(served));
    // Whole seconds are compared, so fractions kept by the file system do not count.
    EXPECT_EQ(QFileInfo(local).lastModified().toSecsSinceEpoch(),
              QFileInfo(QString::fromStdString(served)).lastModified().toSecsSinceEpoch());
    EXPECT_TRUE(StatusShows("Downloaded file readme.txt"));

    // Saving it in the editor writes it back.
    {
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("edited here\n");
        // Flushed first: QFile holds the bytes until close, and writing them then would set the
        // time back to now, which can be the very second the sandbox gave the file.
        ASSERT_TRUE(file.flush());
        // A time 60 s ahead cannot equal the one the download set, so the save is sure to be seen
        // as a change.
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
    }
    // The watch looks at the file 2.5 s on the clock after it was opened.
    services.fakeClock.now += 2500;
    // Only the clock is faked; the upload itself still needs real time and the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadAll(served) == "edited here\n"; }, kWaitMs));

    // A large file arrives in pieces.
    Open("images/");
    Select("banner.png");
    browser().onViewClicked();
    // The list still holds readme.txt from the first step, so banner.png is its second entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.openedWithDesktop.size() == 2; }, kWaitMs));
    EXPECT_EQ(ReadAll(services.openedWithDesktop.back().toStdString()),
              ReadAll((sandbox.filesDir() / "images/banner.png").string()));
    EXPECT_TRUE(StatusShows("Downloading big file banner.png: "));
    // View sets no watch, and the one that Edit put on readme.txt is over by now.
    EXPECT_TRUE(browser().state().WatchedFile.isEmpty());

    // A dropped file is uploaded into the folder shown.
    Open("uploads/");
    // From outside the program folder: nothing of that folder is ever uploaded.
    const QTemporaryDir elsewhere;
    const QString upload = elsewhere.path() + "/notes.txt";
    {
        QFile file(upload);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The explicit length 7 is 3 + 1 + 3 bytes; without it the string would end at the zero
        // byte after "one". The zero shows that the content is sent by length.
        file.write(std::string("one\0two", 7).c_str(), 7);
    }
    browser().dropOnList({upload}, Qt::CopyAction);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ReadAll((sandbox.filesDir() / "uploads/notes.txt").string()) == std::string("one\0two", 7); },
        kWaitMs));
    // The file on the server's disk and the refreshed list in the browser are separate events, so
    // each gets its own wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto& files = browser().model().Files();
            return std::any_of(files.begin(), files.end(), [](const auto& file) { return file.Name == "notes.txt"; });
        },
        kWaitMs));

    // Writing where the account may only read is refused before anything is sent.
    Open("logs/");
    Select("server.log");
    // Delete and drop are two ways to write, and each must check the rights itself. The message
    // for the drop names the target path, the shown folder plus the file's own name.
    browser().onDeleteClicked();
    browser().dropOnList({upload}, Qt::CopyAction);
    EXPECT_TRUE(StatusShows("No write rights for logs/server.log"));
    EXPECT_TRUE(StatusShows("No write rights for logs/notes.txt"));
    // Absence cannot be waited for, so a fixed half second gives a wrongly sent request time to
    // take effect on the disk.
    QTest::qWait(500);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString((sandbox.filesDir() / "logs/server.log").string())));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString((sandbox.filesDir() / "logs/notes.txt").string())));
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(FileBrowserWithSandbox, ALargeDownloadReportsItsProgressAndCancelStopsIt) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return context.gameSession->players().Count() > 0; }, kWaitMs));
    emit ToolButtonOf(*context.mainWindow, "fileManagerButton")->clicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser().isVisible(); }, kWaitMs));
    TransferList& transfers = browser().transfers();
    const std::string banner = (sandbox.filesDir() / "images/banner.png").string();
    const auto served = static_cast<std::int64_t>(ReadAll(banner).size());
    std::vector<std::int64_t> progress;
    std::vector<std::int64_t> totals;
    bool cancelMidway = false;
    QObject::connect(&transfers, &QAbstractItemModel::dataChanged, &browser(), [&](const QModelIndex& changed) {
        const TransferRow& row = transfers.Rows()[static_cast<std::size_t>(changed.row())];
        // The change that ends a row also arrives here; skipping it leaves only the steps of a
        // running transfer in the two vectors.
        if (row.finished())
            return;
        progress.push_back(row.done);
        totals.push_back(row.total);
        // The step is recorded before the cancel, so a transfer cancelled at its first piece
        // leaves exactly one entry. The cancel runs inside the model's own change signal, which
        // the browser has to cope with.
        if (cancelMidway)
            browser().cancelTransfer(row.id);
    });

    // Each piece moves the row on, until the whole file is there and the row says so.
    Open("images/");
    Select("banner.png");
    browser().onViewClicked();
    // The row is there as soon as the click returns, before any answer of the server.
    EXPECT_EQ(transfers.rowCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.openedWithDesktop.size() == 1; }, kWaitMs));
    // Two or more steps prove that the file came in pieces; they must rise from above zero to the
    // full size.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0);
    EXPECT_EQ(progress.back(), served);
    EXPECT_TRUE(std::all_of(totals.begin(), totals.end(), [&](std::int64_t total) { return total == served; }));
    ASSERT_EQ(transfers.rowCount(), 1);
    EXPECT_EQ(transfers.Rows()[0].end, TransferEnd::Done);

    // Cancelled at its first piece: the rest arrives before the small file asked for next.
    progress.clear();
    cancelMidway = true;
    const QString local = services.openedWithDesktop.back();
    // The first download left this file behind. Once it is removed, its absence at the end proves
    // that the cancelled one wrote nothing there.
    QFile::remove(local);
    Select("banner.png");
    browser().onViewClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !progress.empty(); }, kWaitMs));
    // Switched off before the next download, which would otherwise be cancelled at its first step
    // too.
    cancelMidway = false;
    // Less than the whole file had arrived, so there was still something to cancel.
    EXPECT_LT(progress.front(), served);
    Open("scripts/");
    Select("readme.txt");
    browser().onViewClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.openedWithDesktop.size() == 2; }, kWaitMs));
    EXPECT_TRUE(services.openedWithDesktop.back().endsWith("readme.txt"));
    EXPECT_EQ(progress.size(), 1u) << "its later pieces are ignored";
    EXPECT_FALSE(QFileInfo::exists(local));
    // The pieces already received are removed along with the transfer, not just left unused.
    EXPECT_TRUE(QDir(browser().state().piecesFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(StatusShows("Download of banner.png cancelled"));
    // The small file started after it: the cancelled row has gone, the small one is done.
    ASSERT_EQ(transfers.rowCount(), 1);
    EXPECT_EQ(transfers.Rows()[0].name, "readme.txt");
    EXPECT_EQ(transfers.Rows()[0].end, TransferEnd::Done);
}

} // namespace
