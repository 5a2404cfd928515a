/*
 * Tests the file browser window without a real server: messages are handed straight to the
 * session's handlers, and what the browser sends is read from a fake game server. Most tests call
 * OpenFolder for the rights and a file list, select rows, trigger an action and then look at the
 * requests, status lines, question boxes and transfer rows. StartSession is needed where a request
 * has to go out, because without a connection the browser shows a box instead. Time comes partly
 * from a fake clock, which tests move by hand, and partly from real event loop waits. The requests
 * a test reads back add up over the whole test.
 */
#include "ui/files/FileBrowserWindow.h"

#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/TransferList.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "core/ProgramFolder.h"
#include "support/BytePrinting.h"
#include "support/FakeServerPeer.h"
#include "support/FakeUiServices.h"
#include "support/NpcListTestSupport.h"
#include "support/SessionOpening.h"
#include "ui/files/TransfersPanel.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 5000;
// Every listed file is this long, as its downloads in these tests are.
const std::string kLevel = "level";
// Has to equal the length of kLevel, so that a download of that content matches the size its list
// entry gave.
constexpr int kLevelSize = 5;

// Builds one row of a file list: name and rights as length-prefixed strings, then size and time as
// numbers. The number in front counts the bytes of the entry without itself.
std::string Entry(const std::string& name, const std::string& rights, int size, std::uint32_t modified) {
    const std::string entry = EncodeStr1(name) + EncodeStr1(rights) + EncodeNum5(size) + EncodeNum5(modified);
    return EncodeNum2(static_cast<std::int64_t>(entry.size())) + entry;
}

// Builds the raw message that carries a file. The content has no length of its own and runs from
// the name to the closing newline, so the same function serves for whole files and for single
// pieces.
std::string FileData(std::uint32_t modified, std::string_view name, std::string_view content) {
    return std::string(1, static_cast<char>(134)) + EncodeNum5(modified) + EncodeStr1(name) + std::string(content) +
           "\n";
}

// Downloads go below the temporary folder; the tests give each run one of its own.
struct OwnTemporaryFolder {
    OwnTemporaryFolder() { qputenv("TMPDIR", folder.path().toUtf8()); }
    QTemporaryDir folder;
};

class FileBrowserWindowTest : public ::testing::Test {
protected:
    // Wires by hand just the parts these tests need. The session and the frame are entered before
    // ConnectSession gets the context.
    FileBrowserWindowTest() {
        context.gameSession = &session;
        context.mainWindow = &frame;
        ConnectSession(context);
        context.fileBrowserWindow = &browser;
    }

    // Connects to the fake server over a real socket and waits for a message that the client sends
    // by itself, after which requests can be checked. A failed wait ends this helper, not the test
    // that called it.
    void StartSession() {
        OpenSession(session, settings, "127.0.0.1", game.port());
        ASSERT_TRUE(QTest::qWaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }, kWaitMs));
    }

    // The rights and a listed folder, as the server answers the file manager button.
    void OpenFolder(const std::string& folder, std::initializer_list<const char*> names) {
        // In levels/ only *.nw may be written, so a .txt there is refused even though its list
        // entry says "rw". The folders come out sorted: levels/ is node 0, logs/ node 1 and
        // uploads/ node 2.
        session.HandleGameMessage(FROM_GAME_FOLDER_RIGHTS,
                                  ToCommaList({"rw levels/*.nw", "r levels/*", "rw uploads/*", "r logs/*"}));
        std::string payload = EncodeStr1(folder);
        for (const char* name : names)
            payload += Entry(name, "rw", kLevelSize, 1000);
        session.HandleGameMessage(FROM_GAME_FILE_LIST, payload);
    }

    // Selects through the selection model and leaves the current row alone. The rows are added in
    // the order given, which lets a test show that an action does not depend on it.
    void SelectRows(std::initializer_list<int> rows) {
        browser.fileList()->clearSelection();
        for (int row : rows)
            browser.fileList()->selectionModel()->select(browser.model().index(row, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::vector<std::string> Sent(int id, std::size_t atLeast) { return Received(game, id, atLeast); }

    // Empty lines are dropped, so a line break at the end does not count as a message.
    QStringList StatusLines() const { return browser.statusPane()->toPlainText().split('\n', Qt::SkipEmptyParts); }

    // Members are built in this order and destroyed in reverse: the temporary folder must be set
    // before anything downloads, and the session needs the context's program folder, while the
    // windows need the session.
    OwnTemporaryFolder temporary;
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + "/", {}};
    GameSession session{1, settings, services.clock(), context.programFolder};
    MainWindow frame{session, settings, services};
    FileBrowserWindow browser{session, services};
    FakeServerPeer game;
};

TEST_F(FileBrowserWindowTest, RightsAndAListOpenTheWindowOnTheFolder) {
    session.HandleGameMessage(FROM_GAME_FOLDER_RIGHTS, ToCommaList({"rw a/b/c/*", "rw levels", "nospace"}));
    ASSERT_EQ(browser.folderTree()->topLevelItemCount(), 2);
    EXPECT_EQ(browser.folderTree()->topLevelItem(0)->text(0), "");
    QTreeWidgetItem* a = browser.folderTree()->topLevelItem(1);
    EXPECT_EQ(a->text(0), "a");
    ASSERT_EQ(a->childCount(), 1);
    EXPECT_EQ(a->child(0)->text(0), "b");
    EXPECT_EQ(a->child(0)->child(0)->text(0), "c");
    EXPECT_FALSE(browser.isVisible());

    // The single byte after the second entry is not a whole entry, and the list still ends up with
    // two rows.
    session.HandleGameMessage(FROM_GAME_FILE_LIST, EncodeStr1("a/b/") + Entry("x.nw", "rw", 2048, 0) +
                                                       Entry("y.txt", "r", 3, 0) + "\x21");
    EXPECT_TRUE(browser.isVisible());
    EXPECT_EQ(browser.windowTitle(), "File Browser");
    EXPECT_EQ(browser.folderLabel()->text(), "Current folder: a/b/");
    EXPECT_EQ(browser.folderTree()->currentItem(), a->child(0));
    ASSERT_EQ(browser.model().rowCount(), 2);
    // Column 2 is the size: 2048 bytes divided by 1024 is 2.0 KB.
    EXPECT_EQ(browser.model().data(browser.model().index(0, 2)).toString(), "2.0 KB");

    session.HandleGameMessage(FROM_GAME_FILE_BROWSER_MESSAGE, "Deleted a/b/x.nw");
    session.HandleGameMessage(FROM_GAME_FILE_BROWSER_MESSAGE, "second");
    EXPECT_EQ(StatusLines(), (QStringList{"Deleted a/b/x.nw", "second"}));
}

TEST_F(FileBrowserWindowTest, TheFourColumnsFitBesideTheTree) {
    session.HandleGameMessage(FROM_GAME_FILE_LIST, EncodeStr1("a/") + Entry("x.nw", "rw", 2048, 0));
    ASSERT_TRUE(browser.isVisible());
    // Lets the layout settle, since the widths are read from the widgets as shown.
    QApplication::processEvents();
    EXPECT_EQ(browser.fileList()->columnWidth(0), 175);
    EXPECT_GE(browser.fileList()->columnWidth(3), 120);
    // The columns together are no wider than the view, so no sideways scrolling is needed.
    EXPECT_LE(browser.fileList()->header()->length(), browser.fileList()->viewport()->width());
}

TEST_F(FileBrowserWindowTest, AtALargerFontEveryColumnCaptionShowsWhole) {
    const QFont normal = QApplication::font();
    QFont larger = normal;
    larger.setPointSizeF(normal.pointSizeF() * 1.5);
    // Just the constructor of the window runs under the font of 1.5 times the size. The normal
    // font is put back at once, as it belongs to the whole application and other tests measure
    // with it.
    QApplication::setFont(larger);
    FileBrowserWindow large{session, services};
    QApplication::setFont(normal);
    QHeaderView* header = large.fileList()->header();
    for (int column = 0; column < header->count(); ++column) {
        const QString caption = large.model().headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(caption)) << column;
        // The hint also counts the header's margins around the text, so it asks for more than the
        // bare caption width.
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
    }
}

TEST_F(FileBrowserWindowTest, AnEmptyListForNoFolderAsksForTheFirstFolderInstead) {
    StartSession();
    session.HandleGameMessage(FROM_GAME_FOLDER_RIGHTS, ToCommaList({"rw scripts/*", "r levels/*"}));
    // A list for the empty folder name gives the browser nothing to show, so it stays hidden and
    // asks for a folder itself. That is levels/, first in sorted order, although the rights named
    // scripts/ first.
    session.HandleGameMessage(FROM_GAME_FILE_LIST, EncodeStr1(""));
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(Sent(TO_GAME_GET_FILE_LIST, 1), std::vector<std::string>{"levels/"});
    // A click on a node asks for its folder.
    browser.folderTree()->setCurrentItem(browser.nodeAt(1));
    browser.onFolderClicked();
    // The earlier request is still in the record, so the click on node 1 shows as the second
    // entry.
    EXPECT_EQ(Sent(TO_GAME_GET_FILE_LIST, 2), (std::vector<std::string>{"levels/", "scripts/"}));
}

TEST_F(FileBrowserWindowTest, DeleteGoesFromTheBottomUpAndRefusesWithoutTheRight) {
    StartSession();
    OpenFolder("levels/", {"a.nw", "b.nw", "c.txt", "d.nw"});
    // Chosen out of order on purpose: the requests must follow the row numbers downwards, 3, 1, 0,
    // and skip row 2, whose name may not be written.
    SelectRows({0, 2, 3, 1});
    services.yesNoAnswers = {true};
    QTest::keyClick(browser.fileList(), Qt::Key_Delete);
    ASSERT_EQ(services.questions.size(), 1u);
    // The question counts only what will really be deleted, so three of the four selected files.
    EXPECT_EQ(services.questions[0].text, "Delete 3 files from levels/?");
    EXPECT_EQ(Sent(TO_GAME_DELETE_FILE, 3), (std::vector<std::string>{"d.nw", "b.nw", "a.nw"}));
    // One fresh list is asked for after the whole batch, not one for each file.
    EXPECT_EQ(Sent(TO_GAME_GET_FILE_LIST, 1), std::vector<std::string>{"levels/"});
    EXPECT_EQ(StatusLines(), QStringList{"No write rights for levels/c.txt"});
    // The refused c.txt stays selected, while the three deleted files are no longer part of the
    // selection.
    EXPECT_EQ(browser.fileList()->selectionModel()->selectedRows().size(), 1);
}

// A typed name and the text of the box that must refuse it.
struct RenameCase {
    const char* typed;
    std::string box;
};

// No session is started: the name checks come before the connection matters, so each case gets its
// own message and not the one about the server.
TEST_F(FileBrowserWindowTest, ARenameThatFailsAChecksReopensTheEditorWithTheTypedText) {
    OpenFolder("levels/", {"a.nw", "b.nw", "c.txt"});
    browser.show();
    // Blanks are trimmed to nothing, and "sub/" loses its folder part and leaves nothing. "b.nw"
    // belongs to another row, and "a.txt" falls outside the *.nw that may be written.
    const RenameCase cases[] = {
        {"  ", "No empty filenames allowed"},
        {"sub/", "No empty filenames allowed"},
        {"b.nw", "A file with that name already exists"},
        {"a.txt", "No write rights for levels/a.txt"},
    };
    for (const RenameCase& row : cases) {
        services.boxes.clear();
        SelectRows({0});
        browser.onNameEdited(0, "a.nw", row.typed);
        ASSERT_EQ(services.boxes.size(), 1u) << row.typed;
        EXPECT_EQ(services.boxes[0].title, "Warning");
        EXPECT_EQ(services.boxes[0].text, QString::fromStdString(row.box));
        EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
        QLineEdit* editor = nullptr;
        // The editor is reopened from the event loop, not inside the call, so the test waits until
        // a line edit has the focus.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                return editor != nullptr;
            },
            kWaitMs));
        EXPECT_EQ(editor->text(), row.typed);
        EXPECT_EQ(editor->selectedText(), row.typed);
        // Escape closes the editor without committing its text, so the next case starts from the
        // unchanged a.nw.
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(browser.model().Files()[0].Name, "a.nw");
    }
    // The old name decides as well.
    services.boxes.clear();
    // Here the new name would be allowed and the old one is not, so the box names the old path.
    browser.onNameEdited(2, "c.txt", "c.nw");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "No write rights for levels/c.txt");
}

TEST_F(FileBrowserWindowTest, ARenameSendsTheBareNewNameAndShowsItAtOnce) {
    StartSession();
    OpenFolder("levels/", {"a.nw", "b.nw"});
    // The part up to the backslash and the blank at the end are cut off, which leaves "new.nw".
    browser.onNameEdited(0, "a.nw", "sub\\new.nw ");
    // A name left as it was does not count as a clash with itself and is sent like any other.
    browser.onNameEdited(1, "b.nw", "b.nw");
    EXPECT_EQ(Sent(TO_GAME_RENAME_FILE, 2), (std::vector<std::string>{EncodeStr1("a.nw") + EncodeStr1("new.nw"),
                                                                        EncodeStr1("b.nw") + EncodeStr1("b.nw")}));
    EXPECT_EQ(Sent(TO_GAME_GET_FILE_LIST, 2), (std::vector<std::string>{"levels/", "levels/"}));
    // The server has not answered; the row is changed as soon as the request is on its way.
    EXPECT_EQ(browser.model().Files()[0].Name, "new.nw");
    EXPECT_TRUE(services.boxes.empty());
    // Only a file the account may write is opened for editing.
    SelectRows({0});
    EXPECT_TRUE(browser.canEditName());
    // In this list both the entry and the folder's rule allow reading only, so no editor may open.
    session.HandleGameMessage(FROM_GAME_FILE_LIST, EncodeStr1("logs/") + Entry("server.log", "r", 1, 1));
    SelectRows({0});
    EXPECT_FALSE(browser.canEditName());
}

TEST_F(FileBrowserWindowTest, FilesDraggedOntoAFolderMoveThere) {
    StartSession();
    OpenFolder("levels/", {"a.nw", "b.txt", "c.nw"});
    // A path below this folder stands for the server file of the same name in the shown folder.
    // None of the dropped files has to exist on disk, since only names are sent.
    const QString own = browser.state().TempFolder;
    const int uploads = 2;
    // Guards the index used below: should the sorting change, the test stops here and not in a
    // confusing later check.
    ASSERT_EQ(browser.state().Folders[uploads], "uploads/");
    browser.dropOnTree({own + "a.nw", own + "b.txt", own + "c.nw"}, uploads);
    // All files go in one message, the target folder first and then the names joined by commas.
    // b.txt is left out because moving it away needs the write right for its old place.
    EXPECT_EQ(Sent(TO_GAME_MOVE_FILES, 1), std::vector<std::string>{EncodeStr1("uploads/") + "a.nw,c.nw"});
    EXPECT_EQ(Sent(TO_GAME_GET_FILE_LIST, 1), std::vector<std::string>{"levels/"});
    EXPECT_EQ(StatusLines(), QStringList{"No write rights for levels/b.txt"});
    // Into a folder without the right, from outside the download folder, or onto no node: nothing.
    browser.dropOnTree({own + "a.nw"}, 1);
    browser.dropOnTree({home.path() + "/a.nw"}, uploads);
    browser.dropOnTree({own + "a.nw"}, -1);
    // Of the three drops only the one on logs/ has something to report; the other two pass without
    // a line.
    EXPECT_EQ(StatusLines().back(), "No write rights for logs/a.nw");
    // Gives a wrong second request time to arrive before the count is checked.
    QTest::qWait(300);
    EXPECT_EQ(Sent(TO_GAME_MOVE_FILES, 1).size(), 1u);
}

TEST_F(FileBrowserWindowTest, ADragOutWaitsForEveryFileItOffers) {
    StartSession();
    OpenFolder("levels/", {"a.nw", "b.nw", "c.nw"});
    browser.show();
    SelectRows({0, 2});
    // Stands for a name left by an earlier wait, which a new drag must not go on waiting for.
    browser.state().PendingDownloads = {"left.over"};
    std::unique_ptr<QMimeData> data = browser.beginDragOut();
    ASSERT_NE(data, nullptr);
    // Two files are selected and nothing is pending yet: beginDragOut only promises URLs, and the
    // downloads are asked for when someone wants them.
    EXPECT_TRUE(browser.state().PendingDownloads.empty());
    EXPECT_TRUE(data->hasUrls());
    // The server answers while the drop waits.
    QTimer::singleShot(200, &browser, [&] {
        EXPECT_TRUE(browser.state().DragOutBusy);
        EXPECT_EQ(browser.beginDragOut(), nullptr) << "a second drag may not start";
        session.HandleGameMessage(FROM_GAME_DOWNLOAD_FAILED, "c.nw");
        session.HandleRawData(FileData(1000, "a.nw", kLevel));
    });
    const QList<QUrl> urls = data->urls();
    EXPECT_FALSE(browser.state().DragOutBusy);
    const QString own = browser.state().TempFolder;
    // Both promised URLs are returned, in row order, even though c.nw failed and has no bytes on
    // disk.
    EXPECT_EQ(urls, (QList<QUrl>{QUrl::fromLocalFile(own + "a.nw"), QUrl::fromLocalFile(own + "c.nw")}));
    EXPECT_EQ(Sent(TO_GAME_DOWNLOAD_FILE, 2), (std::vector<std::string>{"a.nw", "c.nw"}));
    EXPECT_TRUE(QFileInfo::exists(own + "a.nw"));
    EXPECT_EQ(QFileInfo(own + "c.nw").size(), 0);
    // Files fetched for a drag are not opened, unlike those fetched by View or Edit.
    EXPECT_TRUE(services.openedWithDesktop.isEmpty());
}

TEST_F(FileBrowserWindowTest, ADragFreedWhileItsDropWaitsStillGetsItsFiles) {
    StartSession();
    OpenFolder("levels/", {"a.nw"});
    browser.show();
    SelectRows({0});
    // Made with new because deleteLater frees it. The drag owns its mime data, so release() hands
    // the ownership over and both go together.
    auto* drag = new QDrag(browser.fileList());
    drag->setMimeData(browser.beginDragOut().release());
    const QPointer<QMimeData> data = drag->mimeData();
    ASSERT_NE(data, nullptr);
    // As the platform gives up on a drop transaction that has waited some seconds.
    QTimer::singleShot(100, &browser, [drag] { drag->deleteLater(); });
    // The file arrives 200 ms after the drag is freed, so urls() has to finish its work when the
    // object it was called on is already gone. Whatever it needs after the wait must be kept apart
    // from the object's members.
    QTimer::singleShot(300, &browser, [&] { session.HandleRawData(FileData(1000, "a.nw", kLevel)); });
    QMimeData* asked = data.data();
    const QList<QUrl> urls = asked->urls();
    // The guarded pointer turned null by itself; after the call the plain one must not be used.
    EXPECT_TRUE(data.isNull()) << "the drag was freed inside the wait";
    EXPECT_EQ(urls, QList<QUrl>{QUrl::fromLocalFile(browser.state().TempFolder + "a.nw")});
    EXPECT_FALSE(browser.state().DragOutBusy);
}

TEST_F(FileBrowserWindowTest, AFileOfferedAsAMoveIsTakenAsACopy) {
    StartSession();
    OpenFolder("uploads/", {});
    const QTemporaryDir elsewhere;
    QFile local(elsewhere.filePath("up.nw"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("up");
    local.close();
    QMimeData offered;
    // Just the URL is offered, as a file manager does; the bytes are read from the local file
    // later.
    offered.setUrls({QUrl::fromLocalFile(local.fileName())});
    const QPointF at(10, 10);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QWidget* target = browser.fileList()->viewport();

    // With Shift held and both actions allowed, Qt proposes a move. The enter, move and drop
    // events each carry their own action, so the browser has to choose the copy in all three.
    QDragEnterEvent enter(at.toPoint(), actions, &offered, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(enter.proposedAction(), Qt::MoveAction);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(at.toPoint(), actions, &offered, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(target, &move);
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, actions, &offered, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "a source told \"moved\" deletes its original";
    // And it is uploaded as the copy it is.
    EXPECT_EQ(browser.state().UploadQueue, std::deque<QString>{local.fileName()});
}

TEST_F(FileBrowserWindowTest, ServerNamesShowAsTheTextTheyAre) {
    const std::string hostile = "<img src=/dev/zero>";
    // With the browser closed, as the server may send it at any time.
    ASSERT_EQ(browser.folderLabel()->textFormat(), Qt::PlainText);
    session.HandleGameMessage(FROM_GAME_FOLDER_RIGHTS, ToCommaList({"rw " + hostile + "/*"}));
    session.HandleGameMessage(FROM_GAME_FILE_LIST, EncodeStr1(hostile + "/") + Entry("<b>x</b>", "rw", 1, 0));
    session.HandleGameMessage(FROM_GAME_FILE_BROWSER_MESSAGE,
                              "<a href=\"file:/etc\">" + hostile + "</a>\x80");
    QApplication::processEvents();
    EXPECT_EQ(browser.folderLabel()->text(), QString::fromStdString("Current folder: " + hostile + "/"));
    // The folder's "/" make it a path: "<img src=", "dev", "zero>".
    EXPECT_EQ(browser.folderTree()->topLevelItem(0)->text(0), "<img src=");
    EXPECT_EQ(browser.model().data(browser.model().index(0, 0)).toString(), "<b>x</b>");
    // Byte 0x80 comes out as the euro sign, U+20AC, as Windows code pages such as 1252 have it.
    EXPECT_EQ(StatusLines().back(), QString::fromStdString("<a href=\"file:/etc\">" + hostile + "</a>") + QChar(0x20AC));
    // Goes through all labels in the window, so one added later is checked as well.
    for (const QLabel* label : browser.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    // The status pane keeps no undo copy of everything the server said.
    EXPECT_FALSE(browser.statusPane()->isUndoRedoEnabled());
}

struct RenameInputCase {
    const char* what;
    QString typed;
    // Empty when the rename is refused with a box.
    std::string sent;
};

TEST_F(FileBrowserWindowTest, ARenameTakesTheFirstLineAndRefusesWhatCannotGo) {
    StartSession();
    OpenFolder("levels/", {"a.nw"});
    // A pasted text counts up to its first line break. The euro sign has a byte in the code page,
    // 0x80, while the next character has none and is refused. The limit is 223 bytes: 220 + 3
    // still goes, 221 + 3 is one too many.
    const RenameInputCase cases[] = {
        {"pasted lines", "first.nw\nsecond.nw", "first.nw"},
        {"euro sign", QString::fromUtf8("\u20ac.nw"), "\x80.nw"},
        {"outside the code page", QString::fromUtf8("\u540d.nw"), {}},
        {"223 characters", QString(220, 'x') + ".nw", std::string(220, 'x') + ".nw"},
        {"224 characters", QString(221, 'x') + ".nw", {}},
    };
    std::size_t renames = 0;
    for (const RenameInputCase& row : cases) {
        services.boxes.clear();
        // An accepted name is shown at once and becomes the old name of the next case: the second
        // case renames "first.nw", not "a.nw". A refused one leaves the name for the case after
        // it.
        const std::string before = browser.model().Files()[0].Name;
        browser.onNameEdited(0, before, row.typed);
        if (row.sent.empty()) {
            ASSERT_EQ(services.boxes.size(), 1u) << row.what;
            EXPECT_EQ(services.boxes[0].title, "Warning") << row.what;
            EXPECT_EQ(browser.model().Files()[0].Name, before) << row.what;
            continue;
        }
        EXPECT_TRUE(services.boxes.empty()) << row.what;
        ++renames;
        // Waiting for the number of renames so far makes the last entry the one of this case.
        EXPECT_EQ(Sent(TO_GAME_RENAME_FILE, renames).back(), EncodeStr1(before) + EncodeStr1(row.sent)) << row.what;
        EXPECT_EQ(browser.model().Files()[0].Name, row.sent) << row.what;
    }
    QTest::qWait(200);
    // The refused cases must have sent nothing, so the total equals the accepted ones, three of
    // five.
    EXPECT_EQ(Sent(TO_GAME_RENAME_FILE, renames).size(), renames);
}

TEST_F(FileBrowserWindowTest, ARequestThatCannotGoSaysSoOnce) {
    OpenFolder("levels/", {"a.nw", "b.nw"});
    // No game connection.
    SelectRows({0, 1});
    // The answer is Yes, so the delete really gets as far as sending and fails there.
    services.yesNoAnswers = {true};
    browser.onDeleteClicked();
    // Two files were to go, yet one box appears: the first failure ends the batch. The selection
    // stays for another try.
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "The game server is not connected.");
    EXPECT_EQ(browser.fileList()->selectionModel()->selectedRows().size(), 2);

    services.boxes.clear();
    browser.onNameEdited(0, "a.nw", "c.nw");
    ASSERT_EQ(services.boxes.size(), 1u);
    // The model keeps the old name when the request could not be sent, so the list does not show a
    // rename that never happened.
    EXPECT_EQ(browser.model().Files()[0].Name, "a.nw");

    services.boxes.clear();
    SelectRows({0});
    browser.onEditClicked();
    EXPECT_EQ(services.boxes.size(), 1u);
    // The failed request leaves no trace: a name kept here would make the browser expect a file
    // that nobody asked for.
    EXPECT_TRUE(browser.state().PendingDownloads.empty());
    EXPECT_TRUE(browser.state().OpenAfterDownload.empty());
}

TEST_F(FileBrowserWindowTest, EscapeOrTheEndOfTheSessionEndsTheDragOutWait) {
    StartSession();
    OpenFolder("levels/", {"a.nw"});
    browser.show();
    SelectRows({0});
    std::unique_ptr<QMimeData> data = browser.beginDragOut();
    // Pressed inside the urls() call below. If Escape did not end the wait, that call would still
    // be waiting for a file the fake server never sends.
    QTimer::singleShot(100, &browser, [&] { QTest::keyClick(browser.statusPane(), Qt::Key_Escape); });
    (void)data->urls();
    EXPECT_TRUE(browser.state().PendingDownloads.empty());
    // During a drag Escape ends just the wait; it does not also hide the window.
    EXPECT_TRUE(browser.isVisible());

    // A new drag can begin, which shows that the first one gave up its busy mark. This time the
    // session ends during the wait, and that hides the window too.
    data = browser.beginDragOut();
    QTimer::singleShot(100, &browser, [&] { session.close(); });
    (void)data->urls();
    EXPECT_FALSE(browser.isVisible());
    EXPECT_FALSE(browser.state().DragOutBusy);
}

TEST_F(FileBrowserWindowTest, EscapeHidesTheWindowAndTheDownloadGoesOn) {
    StartSession();
    OpenFolder("levels/", {"a.nw"});
    browser.show();
    SelectRows({0});
    browser.onViewClicked();
    ASSERT_EQ(browser.transfers().rowCount(), 1);
    // No drag is waiting here, so the same key hides the window and leaves the running download
    // alone.
    QTest::keyClick(browser.fileList(), Qt::Key_Escape);
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(browser.state().PendingDownloads, std::vector<std::string>{"a.nw"});
    EXPECT_FALSE(StatusLines().join('\n').contains("cancelled"));
    session.HandleRawData(FileData(1000, "a.nw", kLevel));
    // The finished file is opened although its window is hidden.
    EXPECT_EQ(services.openedWithDesktop, QStringList{browser.state().TempFolder + "a.nw"}) << "it arrived";
}

TEST_F(FileBrowserWindowTest, EscapeDuringADragOutSaysWhichDownloadsItCancelled) {
    StartSession();
    OpenFolder("levels/", {"a.nw"});
    browser.show();
    SelectRows({0});
    std::unique_ptr<QMimeData> data = browser.beginDragOut();
    QTimer::singleShot(100, &browser, [&] { QTest::keyClick(browser.statusPane(), Qt::Key_Escape); });
    (void)data->urls();
    EXPECT_TRUE(browser.isVisible());
    // The wait's end is reported for each file by name, and the row stays in the panel to show how
    // it ended.
    EXPECT_TRUE(StatusLines().contains("Download of a.nw cancelled")) << StatusLines().join('\n').toStdString();
    ASSERT_EQ(browser.transfers().rowCount(), 1);
    EXPECT_EQ(browser.transfers().Rows()[0].end, TransferEnd::Cancelled);
}

TEST_F(FileBrowserWindowTest, HidingClosesTheBrowserOnTheServerAndEndsTheWatch) {
    StartSession();
    OpenFolder("levels/", {"a.nw"});
    SelectRows({0});
    browser.onEditClicked();
    EXPECT_EQ(Sent(TO_GAME_DOWNLOAD_FILE, 1), std::vector<std::string>{"a.nw"});
    // The watch begins when the file arrives and is opened, not at the click on Edit.
    session.HandleRawData(FileData(1000, "a.nw", kLevel));
    EXPECT_EQ(services.openedWithDesktop, QStringList{browser.state().TempFolder + "a.nw"});
    EXPECT_FALSE(browser.state().WatchedFile.isEmpty());
    browser.hide();
    // Hiding is what tells the server that the browser is closed, in whatever way the window went
    // away.
    EXPECT_EQ(Sent(TO_GAME_CLOSE_FILE_BROWSER, 1).size(), 1u);
    EXPECT_TRUE(browser.state().WatchedFile.isEmpty());

    // Put in directly, as the path only has to be in the queue; it need not exist. The window was
    // hidden above and is shown again, so that the end of the session has something to close.
    browser.state().UploadQueue.push_back("/nowhere");
    browser.show();
    session.close();
    EXPECT_TRUE(browser.state().UploadQueue.empty());
    EXPECT_FALSE(browser.isVisible());
}

TEST_F(FileBrowserWindowTest, TypingJumpsToTheNextNameThatBeginsWithIt) {
    // Sorted by name: Abc.nw, aBx.nw, xyz.nw.
    OpenFolder("levels/", {"xyz.nw", "Abc.nw", "aBx.nw"});
    browser.show();
    browser.fileList()->setFocus();
    browser.fileList()->setCurrentIndex(browser.model().index(2, 0));
    // The search starts at row 2 and wraps round to Abc.nw, the first name with "ab" in either
    // case.
    QTest::keyClicks(browser.fileList(), "ab");
    EXPECT_EQ(browser.fileList()->currentIndex().row(), 0);
    // Typed soon enough to extend the search to "abX", which Abc.nw no longer fits, so row 1 is
    // next.
    QTest::keyClicks(browser.fileList(), "X");
    EXPECT_EQ(browser.fileList()->currentIndex().row(), 1);
    // A pause longer than the keyboard input interval starts a new search. Then "q" stands alone,
    // fits no name and leaves the row where it was.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(browser.fileList(), "q");
    EXPECT_EQ(browser.fileList()->currentIndex().row(), 1);
}

// A null question means that none may be asked, because no selected file can be deleted.
struct DeleteCase {
    const char* what;
    std::initializer_list<int> rows;
    bool yes;
    const char* question;
    std::vector<std::string> deleted;
};

TEST_F(FileBrowserWindowTest, DeleteAsksFirstNamingWhatGoesAndNoSendsNothing) {
    StartSession();
    OpenFolder("levels/", {"a.nw", "b.nw", "c.txt"});
    const DeleteCase cases[] = {
        {"one file, No", {0}, false, "Delete levels/a.nw?", {}},
        {"two files, No", {0, 1}, false, "Delete 2 files from levels/?", {}},
        {"one writable of two, Yes", {1, 2}, true, "Delete levels/b.nw?", {"b.nw"}},
        {"only a file without the right", {2}, true, nullptr, {}},
    };
    std::size_t deletes = 0;
    for (const DeleteCase& row : cases) {
        services.questions.clear();
        services.yesNoAnswers = {row.yes};
        SelectRows(row.rows);
        browser.onDeleteClicked();
        if (row.question == nullptr) {
            EXPECT_TRUE(services.questions.empty()) << row.what;
        } else {
            ASSERT_EQ(services.questions.size(), 1u) << row.what;
            EXPECT_EQ(services.questions[0].text, row.question) << row.what;
            EXPECT_EQ(services.questions[0].buttons, (QStringList{"Yes", "No"})) << row.what;
        }
        // The count runs on through the cases because the fake server's record is not cleared; it
        // ends at 1.
        deletes += row.deleted.size();
        if (!row.deleted.empty()) {
            EXPECT_EQ(Sent(TO_GAME_DELETE_FILE, deletes).back(), row.deleted.back()) << row.what;
        }
    }
    QTest::qWait(200);
    EXPECT_EQ(Sent(TO_GAME_DELETE_FILE, deletes).size(), deletes);
    // The one delete was followed by one new list; the answers No and the refused file asked for
    // none.
    EXPECT_EQ(Sent(TO_GAME_GET_FILE_LIST, 1).size(), 1u);
}

TEST_F(FileBrowserWindowTest, UploadPicksFilesInADialogAndChecksThemAsADrop) {
    StartSession();
    OpenFolder("levels/", {"a.nw"});
    ASSERT_EQ(browser.uploadAction()->text(), "Upload...");
    EXPECT_TRUE(browser.toolBar()->actions().contains(browser.uploadAction()));
    EXPECT_TRUE(browser.fileMenu()->actions().contains(browser.uploadAction()));
    const QTemporaryDir elsewhere;
    // Returns the full path. The file is closed, and its bytes written out, when the QFile goes
    // out of scope on return.
    const auto write = [&](const char* name, std::size_t size) {
        QFile file(elsewhere.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(static_cast<qsizetype>(size), 'x'));
        return file.fileName();
    };
    const QString level = write("up.nw", 10);
    const QString text = write("up.txt", 10);
    // 64001 bytes are already refused, so the "64k" in the message does not mean 65536.
    const QString big = write("big.nw", 64001);
    // One entry for each time the dialog opens: three files, then nothing as for Cancel, then a
    // pick with a missing file.
    services.openFileAnswers = {{level, text, big}, {}, {level, elsewhere.filePath("missing.nw")}};
    browser.uploadAction()->trigger();
    // Each picked file is judged by itself: the good one is queued, and the other two leave one
    // status line each.
    EXPECT_EQ(browser.state().UploadQueue, std::deque<QString>{level});
    EXPECT_EQ(StatusLines(), (QStringList{"No write rights for levels/up.txt",
                                          "File " + big + " is too big to upload (max 64k)"}));
    ASSERT_EQ(browser.transfers().rowCount(), 1);
    EXPECT_TRUE(browser.transfersPanel()->isVisibleTo(&browser));
    // Cancelled, or with a missing file among them: nothing more.
    browser.uploadAction()->trigger();
    browser.uploadAction()->trigger();
    EXPECT_EQ(browser.state().UploadQueue.size(), 1u);
    // The poll sends it; its row goes a moment later, and the panel with it.
    browser.transfers().setFinishedRowMs(0);
    // The list is asked for again after the upload, so this request shows that the queue has been
    // worked off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return game.Find(TO_GAME_GET_FILE_LIST) != nullptr; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.transfers().rowCount() == 0; }, kWaitMs));
    EXPECT_FALSE(browser.transfersPanel()->isVisibleTo(&browser));
}

TEST_F(FileBrowserWindowTest, UploadNeverStartsInTheProgramFolderAndRefusesItsFiles) {
    StartSession();
    OpenFolder("levels/", {"a.nw"});
    // The fixture's home folder is the program folder here, so this folder and the settings file
    // lie inside it.
    QDir(home.path()).mkpath("pms");
    QFile secret(home.filePath("admora.ini"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("[Settings]\n");
    secret.close();
    const QTemporaryDir elsewhere;
    QFile level(elsewhere.filePath("ok.nw"));
    ASSERT_TRUE(level.open(QIODevice::WriteOnly));
    level.write("x");
    level.close();

    services.openFileAnswers = {{secret.fileName(), level.fileName()}, {}};
    browser.uploadAction()->trigger();
    ASSERT_EQ(services.dialogStarts.size(), 1);
    // No file was picked before, so the first dialog needs a start folder of its own, and it must
    // lie outside the program folder.
    EXPECT_FALSE(IsInsideFolder(services.dialogStarts[0], context.programFolder)) << services.dialogStarts[0].toStdString();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Warning");
    EXPECT_TRUE(services.boxes[0].text.contains(secret.fileName())) << services.boxes[0].text.toStdString();
    // The refusal applies to single files: the one from outside is still queued after the box.
    EXPECT_EQ(browser.state().UploadQueue, std::deque<QString>{level.fileName()}) << "the other file goes";

    // A drop from the program folder is refused the same way; the next dialog opens where the last file was.
    services.boxes.clear();
    // A folder is dropped this time, not a file, and it is stopped by the same check.
    browser.dropOnList({home.filePath("pms")}, Qt::CopyAction);
    EXPECT_EQ(services.boxes.size(), 1u);
    browser.uploadAction()->trigger();
    ASSERT_EQ(services.dialogStarts.size(), 2);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(services.dialogStarts[1]).canonicalFilePath(), QFileInfo(elsewhere.path()).canonicalFilePath());
}

TEST_F(FileBrowserWindowTest, AFileNoProgramOpensIsAWarningThatOffersItsFolderOrACopy) {
    StartSession();
    OpenFolder("levels/", {"a.nw", "b.nw", "c.nw"});
    const QTemporaryDir elsewhere;
    // The choice is the index of the pressed button: 0 saves a copy, 1 opens the folder, 2 does
    // neither.
    struct Case {
        const char* name;
        int row;
        const char* file;
        int choice;
        bool folderOpened;
        bool copied;
    };
    const Case cases[] = {
        {"close", 0, "a.nw", 2, false, false},
        {"open the folder", 1, "b.nw", 1, true, false},
        {"save a copy", 2, "c.nw", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString local = browser.state().TempFolder + c.file;
        services.openedWithDesktop.clear();
        services.questions.clear();
        // The desktop reports that it could not open the file, which is what leads to the
        // question.
        services.desktopAnswers = {false};
        services.choiceAnswers = {c.choice};
        services.saveFileAnswers = {elsewhere.filePath("kept.nw")};
        // A copy from an earlier round would make the check at the end of the loop true for the
        // wrong reason.
        QFile::remove(elsewhere.filePath("kept.nw"));
        SelectRows({c.row});
        browser.onViewClicked();
        session.HandleRawData(FileData(1000, c.file, kLevel));
        // The attempt to open the file is recorded even though it failed; the folder follows as a
        // second entry when it was chosen.
        QStringList opened{local};
        if (c.folderOpened)
            opened.append(QFileInfo(local).absolutePath());
        EXPECT_EQ(services.openedWithDesktop, opened);
        ASSERT_EQ(services.questions.size(), 1u);
        EXPECT_EQ(services.questions[0].title, "Warning");
        EXPECT_TRUE(services.questions[0].text.contains(local)) << services.questions[0].text.toStdString();
        EXPECT_EQ(services.questions[0].buttons.size(), 3);
        EXPECT_EQ(QFile::exists(elsewhere.filePath("kept.nw")), c.copied);
    }
    // The last case is the one that saved a copy, so the file is still there to be read.
    QFile kept(elsewhere.filePath("kept.nw"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), kLevel);
}

TEST_F(FileBrowserWindowTest, ARefreshKeepsTheSelectionAndTheFocus) {
    OpenFolder("levels/", {"a.nw", "b.nw", "c.nw"});
    QWidget elsewhere;
    auto* edit = new QLineEdit(&elsewhere);
    elsewhere.show();
    browser.fileList()->setFocus();
    SelectRows({1, 2});
    // NoUpdate moves the current row to c.nw without changing which rows are selected.
    browser.fileList()->selectionModel()->setCurrentIndex(browser.model().index(2, 0), QItemSelectionModel::NoUpdate);
    // Another window takes the focus, so a refresh that pulled the browser to the front would show
    // below.
    elsewhere.activateWindow();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // The list after an upload: a new file sorts in first.
    session.HandleGameMessage(FROM_GAME_FILE_LIST, EncodeStr1("levels/") + Entry("0.nw", "rw", 1, 1) +
                                                       Entry("c.nw", "rw", 1, 1) + Entry("b.nw", "rw", 1, 1) +
                                                       Entry("a.nw", "rw", 1, 1));
    QApplication::processEvents();
    std::vector<std::string> selected;
    for (const QModelIndex& index : browser.fileList()->selectionModel()->selectedRows())
        selected.push_back(browser.model().Files()[static_cast<std::size_t>(index.row())].Name);
    std::sort(selected.begin(), selected.end());
    // The selection follows the names, not the row numbers: rows 1 and 2 were b.nw and c.nw and
    // would now be a.nw and b.nw.
    EXPECT_EQ(selected, (std::vector<std::string>{"b.nw", "c.nw"}));
    // With 0.nw sorted in first, c.nw has moved from row 2 to row 3.
    EXPECT_EQ(browser.fileList()->currentIndex().row(), 3);
    EXPECT_EQ(QApplication::activeWindow(), &elsewhere);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Another folder starts without a selection.
    session.HandleGameMessage(FROM_GAME_FILE_LIST, EncodeStr1("uploads/") + Entry("b.nw", "rw", 1, 1));
    // uploads/ has a b.nw as well, but it is a different file, so the equal name must not carry
    // the selection over.
    EXPECT_TRUE(browser.fileList()->selectionModel()->selectedRows().isEmpty());
}

// 24,000 names all selected came back as 24,000 one-row ranges, one select each.
TEST_F(FileBrowserWindowTest, ARefreshOfABigFolderAllSelectedKeepsItAsOneRange) {
    constexpr int kFiles = 24'000;
    std::string payload = EncodeStr1("levels/");
    for (int i = 0; i < kFiles; ++i) {
        std::string name = std::to_string(i);
        name += ".nw";
        payload += Entry(name, "rw", 1, 1);
    }
    session.HandleGameMessage(FROM_GAME_FOLDER_RIGHTS, ToCommaList({"rw levels/*"}));
    session.HandleGameMessage(FROM_GAME_FILE_LIST, payload);
    ASSERT_EQ(browser.model().rowCount(), kFiles);
    browser.fileList()->selectAll();
    browser.fileList()->selectionModel()->setCurrentIndex(browser.model().index(5, 0),
                                                          QItemSelectionModel::NoUpdate);
    // Kept by name, since the row may shift when the new file is sorted in.
    const std::string current = browser.model().Files()[5].Name;
    // The same folder again, with one new file.
    session.HandleGameMessage(FROM_GAME_FILE_LIST, payload + Entry("new.nw", "rw", 1, 1));
    QItemSelectionModel* selection = browser.fileList()->selectionModel();
    // One unselected new row can split the selection into two ranges at most, one above it and one
    // below. More would mean that rows were selected one by one.
    EXPECT_LE(selection->selection().size(), 2);
    EXPECT_EQ(selection->selectedRows().size(), kFiles);
    for (int row = 0; row < browser.model().rowCount(); ++row) {
        if (browser.model().Files()[static_cast<std::size_t>(row)].Name == "new.nw") {
            // Everything was selected before, yet the new file was not part of that and must stay
            // out.
            EXPECT_FALSE(selection->isRowSelected(row, QModelIndex()));
        }
    }
    EXPECT_EQ(
        browser.model().Files()[static_cast<std::size_t>(browser.fileList()->currentIndex().row())].Name,
        current);
}

TEST_F(FileBrowserWindowTest, CancelInThePanelStopsADownloadMidway) {
    StartSession();
    session.HandleGameMessage(FROM_GAME_FOLDER_RIGHTS, ToCommaList({"rw levels/*"}));
    session.HandleGameMessage(FROM_GAME_FILE_LIST,
                              EncodeStr1("levels/") + Entry("big.nw", "rw", 90000, 1000));
    SelectRows({0});
    browser.onViewClicked();
    session.HandleGameMessage(FROM_GAME_LARGE_FILE_START, "big.nw");
    session.HandleRawData(FileData(1000, "big.nw", std::string(30000, 'a')));
    QApplication::processEvents();
    ASSERT_EQ(browser.transfers().rowCount(), 1);
    // In units of 1024 this is about 29.3 KB of 87.9 KB. The expected text is made by the same
    // locale functions, so the test holds in every language.
    EXPECT_EQ(browser.transfers().data(browser.transfers().index(0, TransferList::ProgressColumn)).toString(),
              QLocale::system().formattedDataSize(30000, 1, QLocale::DataSizeTraditionalFormat) + " of " +
                  QLocale::system().formattedDataSize(90000, 1, QLocale::DataSizeTraditionalFormat));
    QPushButton* cancel = browser.transfersPanel()->cancelButton(0);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    cancel->click();
    // The server knows nothing of the cancel and sends the rest, so both pieces and the end
    // message have to be dropped on arrival. If they were taken, they would make a file that lacks
    // its first piece.
    session.HandleRawData(FileData(1000, "big.nw", std::string(30000, 'b')));
    session.HandleRawData(FileData(1000, "big.nw", std::string(30000, 'c')));
    session.HandleGameMessage(FROM_GAME_LARGE_FILE_END, "big.nw");
    ASSERT_EQ(browser.transfers().rowCount(), 1);
    EXPECT_EQ(browser.transfers().data(browser.transfers().index(0, TransferList::ProgressColumn)).toString(),
              "Cancelled");
    // The pointer from before the click is still used here: the button is kept and greyed, not
    // replaced.
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(browser.state().TempFolder + "big.nw"));
    EXPECT_TRUE(QDir(browser.state().piecesFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(services.openedWithDesktop.isEmpty());
    EXPECT_EQ(StatusLines().back(), "Download of big.nw cancelled");
}

// Two downloads, the second selected in the panel; the first arrives and ends.
TEST_F(FileBrowserWindowTest, AnEndedRowStaysGreyedAndNothingMovesUnderThePointer) {
    StartSession();
    OpenFolder("levels/", {"a.nw", "b.nw"});
    browser.show();
    TransferList& transfers = browser.transfers();
    // A finished row may stay 50 ms, short enough for the test and long enough to be looked at
    // first.
    transfers.setFinishedRowMs(50);
    for (int row : {0, 1}) {
        SelectRows({row});
        browser.onViewClicked();
    }
    TransfersPanel* panel = browser.transfersPanel();
    ASSERT_EQ(transfers.rowCount(), 2);
    // The id stays with the transfer, while its row number drops from 1 to 0 when the first row
    // goes.
    const int second = transfers.Rows()[1].id;
    panel->setCurrentIndex(transfers.index(1, 0));
    session.HandleRawData(FileData(1000, "a.nw", kLevel));

    // Disabled, so drawn in the palette's disabled colours; saying how it ended; not to be cancelled again.
    ASSERT_EQ(transfers.rowCount(), 2);
    EXPECT_FALSE(transfers.flags(transfers.index(0, 0)).testFlag(Qt::ItemIsEnabled));
    EXPECT_EQ(transfers.data(transfers.index(0, TransferList::ProgressColumn)).toString(), "Done");
    EXPECT_FALSE(panel->cancelButton(0)->isEnabled());
    EXPECT_EQ(panel->cancelButton(0)->accessibleName(), "Download of a.nw, finished: Done");
    EXPECT_TRUE(panel->cancelButton(1)->isEnabled());
    EXPECT_EQ(panel->cancelButton(1)->accessibleName(), "Cancel: Download of b.nw");

    // Its time passes with the pointer on the panel: nothing moves until the pointer leaves.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(panel, &enter);
    // The row's age is measured on the fake clock and the timer runs in real time, so both have to
    // pass. The row would then be due to go, and only the pointer holds it.
    services.fakeClock.now += 50;
    QTest::qWait(120);
    ASSERT_EQ(transfers.rowCount(), 2);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel, &leave);
    // No wait comes before this check: the overdue row is removed while the leave event is
    // handled.
    ASSERT_EQ(transfers.rowCount(), 1);
    // The selection stays on its transfer, where the keyboard cancels it.
    EXPECT_EQ(panel->currentIndex().data(TransferList::IdRole).toInt(), second);
    ASSERT_EQ(panel->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(panel->selectionModel()->selectedRows()[0].data(TransferList::IdRole).toInt(), second);
    QTest::keyClick(panel, Qt::Key_Delete);
    EXPECT_EQ(StatusLines().back(), "Download of b.nw cancelled");
    EXPECT_EQ(transfers.Rows()[0].end, TransferEnd::Cancelled);
    QTest::keyClick(panel, Qt::Key_Delete);
    // The fake clock has not moved since, so the cancelled row is still there and selected when
    // the key is pressed again.
    EXPECT_EQ(StatusLines().filter("cancelled").size(), 1) << "an ended row is not cancelled again";
}

TEST_F(FileBrowserWindowTest, ASaveOverAChangedServerCopyWarnsWithOverwriteAndCancel) {
    StartSession();
    OpenFolder("levels/", {"a.nw"});
    SelectRows({0});
    browser.onEditClicked();
    session.HandleRawData(FileData(1000, "a.nw", kLevel));
    const QString local = browser.state().TempFolder + "a.nw";
    ASSERT_EQ(services.openedWithDesktop, QStringList{local});
    // Someone else saved it on the server meanwhile.
    session.HandleGameMessage(FROM_GAME_FILE_LIST,
                              EncodeStr1("levels/") + Entry("a.nw", "rw", kLevelSize, 1500));
    {
        QFile file(local);
        // Opened without truncating, so the content stays and only the time differs: 3000 in place
        // of the 1000 set by the download. That is enough to count as a save.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(3000, Qt::UTC), QFileDevice::FileModificationTime));
    }
    // The watch looks again 2.5 s on the clock after the file was opened.
    services.fakeClock.now += 2500;
    // Called directly, so the result is there at once and no real timer has to fire.
    session.fileTransfer().WatchStep();
    ASSERT_EQ(services.questions.size(), 1u);
    EXPECT_EQ(services.questions[0].title, "Warning");
    EXPECT_EQ(services.questions[0].text,
              "levels/a.nw was changed on the server since you downloaded it. Overwrite it with your copy?");
    EXPECT_EQ(services.questions[0].buttons, (QStringList{"Overwrite", "Cancel"}));
    // No answer was prepared for this question, so the upload must not start by itself.
    EXPECT_TRUE(browser.state().UploadQueue.empty()) << "Cancel is the default";
}

} // namespace
