/*
 * Leads the running program through a tour of its windows and saves a PNG of each. kStages lists
 * the tour; a timer calls Check, which tries a stage's open until it succeeds, waits until its
 * ready holds on two polls in a row, and then saves the picture. The login dialog and the server
 * list are saved outside that table. Stages share m_run, which carries the message sender, a
 * picture taken early and what was already asked of the second server. Their order matters,
 * because several work through windows or contents an earlier stage left behind.
 */
#include "app/DemoShots.h"

#include "app/ProgramParts.h"
#include "app/SessionSet.h"
#include "core/JournalEntry.h"
#include "core/Player.h"
#include "core/TransferList.h"
#include "protocol/EditorMode.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "session/GameSession.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/accounts/AccountsQueryDialog.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/common/DifferenceView.h"
#include "ui/common/ReadableColours.h"
#include "ui/common/UiServices.h"
#include "ui/files/FileBrowserWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/journal/JournalDetailsDialog.h"
#include "ui/journal/JournalWindow.h"
#include "ui/login/LoginDialog.h"
#include "ui/login/ServerListWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OptionsDialog.h"
#include "ui/main/PaintedToolButton.h"
#include "ui/main/SessionTabs.h"
#include "ui/messages/HistoryViewer.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "ui/messages/ToallWindow.h"
#include "ui/npcs/NpcListWindow.h"
#include "ui/players/PlayerListWindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// Also the step of the waiting clock: Check adds this much on each tick.
constexpr int kPollMilliseconds = 200;

// One picture: how the staff member opens the window, when it shows what it is
// for, and which window it is.
struct Stage {
    // The file name; a style variant goes in front of it, as in dark-3-main-window.png.
    const char* picture;
    // False while what it needs has not arrived yet; tried again on the next poll.
    bool (*open)(DemoRun&);
    // Asked only after open has returned true.
    bool (*ready)(DemoRun&);
    // Also asked for when the run gives up, perhaps before open has succeeded; a null window is
    // then skipped.
    QWidget* (*window)(DemoRun&);
    // Closed again after its picture, unless a later stage works through it.
    bool hideAfter;
};

// A stage holds plain function pointers, which cannot capture anything, so the window is chosen by
// a template argument: a pointer to a member of ProgramParts.
template <auto window> QWidget* WindowOf(DemoRun& run) {
    return run.context.*window;
}

bool Shown(const QWidget* window) {
    return window != nullptr && window->isVisible();
}

// Shown comes first, so the model is asked only of a window that exists.
template <auto window> bool ShownWithRows(DemoRun& run) {
    return Shown(run.context.*window) && (run.context.*window)->model().rowCount() > 0;
}

// The main window's tool buttons and labels, by their object names.
template <typename Widget> Widget* MainWindowPart(DemoRun& run, const char* name) {
    // Null when the main window has no child of that type with that name.
    return run.context.mainWindow->findChild<Widget*>(QLatin1String(name));
}

// These are named arrays because ClickMainButton takes the name as a template argument, which a
// string literal cannot be.
constexpr char kPlayerListButton[] = "playerListButton";
constexpr char kAccountsListButton[] = "accountsListButton";
constexpr char kToallButton[] = "toallButton";
constexpr char kFileManagerButton[] = "fileManagerButton";
constexpr char kOptionsButton[] = "optionsButton";
constexpr char kServerFlagsButton[] = "serverFlagsButton";
constexpr char kNpcListButton[] = "npcListButton";
constexpr char kWeaponsButton[] = "weaponsButton";
constexpr char kClassesButton[] = "classesButton";

template <const char* button> bool ClickMainButton(DemoRun& run) {
    PaintedToolButton* tool = MainWindowPart<PaintedToolButton>(run, button);
    if (tool == nullptr)
        return false;
    // Emitting the signal by hand reaches the connected slots without a mouse event, and without
    // asking whether the button is enabled.
    emit tool->clicked();
    return true;
}

// For a stage with nothing to open, which only has to wait for its ready check.
bool AlreadyOpen(DemoRun&) {
    return true;
}

// Waits for both connections, a filled NPC server label and enough log lines, as these arrive
// separately and the window is visible before them.
bool MainWindowReady(DemoRun& run) {
    const MainWindow* frame = run.context.mainWindow;
    const QLabel* npcServer = MainWindowPart<QLabel>(run, "npcServerLabel");
    const QTextEdit* log = MainWindowPart<QTextEdit>(run, "logView");
    return Shown(frame) && run.context.gameSession->hasGameConnection() &&
           run.context.gameSession->hasNpcConnection() && npcServer != nullptr &&
           !npcServer->text().isEmpty() && log != nullptr &&
           log->document()->blockCount() >= DemoShots::kLogLinesWanted;
}

bool PlayerListReady(DemoRun& run) {
    const PlayerListWindow* list = run.context.playerListWindow;
    return Shown(list) && list->model().rowCount() >= DemoShots::kPlayerRowsWanted;
}

// A filter that several bots' nicknames hold, and some not.
bool FilterPlayerList(DemoRun& run) {
    run.context.playerListWindow->filterBox()->setText(QStringLiteral("r"));
    return true;
}

bool FilteredPlayerListReady(DemoRun& run) {
    const PlayerListWindow* list = run.context.playerListWindow;
    // The view's model counts the rows left by the filter, the list's own model counts all. With 5
    // of 12 players left, 5 > 0 and 5 < 12 holds; a filter that hides nobody or everybody keeps
    // the stage waiting.
    return Shown(list) && list->playerView()->model()->rowCount() > 0 &&
           list->playerView()->model()->rowCount() < list->model().rowCount();
}

bool ToallReady(DemoRun& run) {
    const ToallWindow* chat = run.context.toallWindow;
    const QTextDocument* lines = Shown(chat) ? chat->chatView()->document() : nullptr;
    // An empty text document still counts one block, so isEmpty is asked as well as the number of
    // lines.
    return lines != nullptr && !lines->isEmpty() && lines->blockCount() >= DemoShots::kToallLinesWanted;
}

// The read-mode window the player list opened for a received message.
QWidget* MessageWindow(DemoRun& run) {
    if (run.context.playerListWindow == nullptr)
        return nullptr;
    for (PrivateMessageWindow* editor :
         run.context.playerListWindow->findChildren<PrivateMessageWindow*>(Qt::FindDirectChildrenOnly)) {
        // A window for writing a message is passed over, so it cannot be taken for the received
        // one.
        if (editor->isVisible() && !editor->isWriting())
            return editor;
    }
    return nullptr;
}

bool MessageReady(DemoRun& run) {
    return MessageWindow(run) != nullptr;
}

// A double click on the first row with waiting messages, once a bot has written.
bool OpenWaitingMessage(DemoRun& run) {
    PlayerListWindow* list = run.context.playerListWindow;
    if (list == nullptr)
        return false;
    // The row to click may be one the filtered picture hid.
    list->filterBox()->clear();
    const PlayerListModel& rows = list->model();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (!rows.PlayerAt(row)->pendingMessages.empty()) {
            // Remembered for OpenSendersHistory, which looks the player up by account in the next
            // stage.
            run.messageSender = rows.PlayerAt(row)->account;
            // The loop counts rows of the full model, so viewIndex has to translate the row into
            // an index of the filtered view.
            emit list->playerView()->doubleClicked(list->viewIndex(row));
            return true;
        }
    }
    return false;
}

// The player list's History on the sender's row. Bots leave and come back under
// the same account, so while the sender is away this waits for its return.
bool OpenSendersHistory(DemoRun& run) {
    PlayerListWindow* list = run.context.playerListWindow;
    const Player* sender = run.context.gameSession->FindPlayerByAccount(run.messageSender);
    if (list == nullptr || sender == nullptr)
        return false;
    const QModelIndex row = list->viewIndex(list->model().RowOf(*sender));
    // ClearAndSelect leaves the sender's row as the only one selected before the menu item is
    // triggered.
    list->playerView()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    for (QAction* item : list->playerMenu()->actions()) {
        // The text is compared with its & included. Renaming the item, or moving the &, leaves
        // this returning false until the run gives up.
        if (item->text() == QLatin1String("&History")) {
            item->trigger();
            return true;
        }
    }
    return false;
}

bool HistoryReady(DemoRun& run) {
    const HistoryViewer* history = run.context.historyViewer;
    return Shown(history) && !history->historyView()->document()->isEmpty();
}

bool ServerFlagsReady(DemoRun& run) {
    const TextEditorWindow* editor = run.context.textEditorWindow;
    // The same editor window shows flags and scripts, so its mode is checked along with its text.
    return Shown(editor) && editor->mode() == EditorMode::ServerFlags && editor->textEdit()->length() > 0;
}

bool FileBrowserReady(DemoRun& run) {
    FileBrowserWindow* browser = run.context.fileBrowserWindow;
    return Shown(browser) && browser->folderTree()->topLevelItemCount() > 0 && browser->model().rowCount() > 0;
}

// The NPC list's first NPC, its script asked for through the list's menu.
bool OpenFirstNpcScript(DemoRun& run) {
    // Repeated on each poll until the list has rows, since the function returns false until then.
    ClickMainButton<kNpcListButton>(run);
    NpcListWindow* list = run.context.npcListWindow;
    auto* view = list == nullptr ? nullptr : list->findChild<QTreeView*>();
    auto* menu = list == nullptr ? nullptr : list->findChild<QMenu*>();
    // With no list both view and menu are null, so the row count is read only when the list
    // exists.
    if (view == nullptr || menu == nullptr || list->model().rowCount() == 0)
        return false;
    view->selectionModel()->select(list->model().index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    for (QAction* item : menu->actions()) {
        if (item->text() == QLatin1String("&Edit Script")) {
            item->trigger();
            // The stage's own window is the editor, and hideAfter hides only that, so the list is
            // put away here.
            list->hide();
            return true;
        }
    }
    return false;
}

bool NpcScriptReady(DemoRun& run) {
    const TextEditorWindow* editor = run.context.textEditorWindow;
    // Checking the mode keeps the server flags of the earlier stage from passing for a script.
    return Shown(editor) && editor->mode() == EditorMode::NpcScript && editor->textEdit()->length() > 0;
}

// The accounts list, its Get Accounts List button, and a pattern for every account.
bool OpenAccountsQuery(DemoRun& run) {
    ClickMainButton<kAccountsListButton>(run);
    if (run.context.accountsListWindow == nullptr || run.context.accountsQueryDialog == nullptr)
        return false;
    run.context.accountsListWindow->getListButton()->click();
    run.context.accountsQueryDialog->patternEdit()->setText(QStringLiteral("%"));
    return true;
}

bool AccountsQueryReady(DemoRun& run) {
    return Shown(run.context.accountsQueryDialog);
}

bool SendAccountsQuery(DemoRun& run) {
    // Presses the button of the dialog the stage before left open, which is why that stage does
    // not hide its window.
    run.context.accountsQueryDialog->getListButton()->click();
    return true;
}

// Compared as it stands with the browser's CurrentFolder, so the final slash is needed.
constexpr char kLargeFileFolder[] = "images/";
constexpr char kLargeFile[] = "banner.png";
constexpr char kSmallFile[] = "icon.gif";

// The browser on the folder of the sandbox's large file, then View on a small file
// and on the large one; the picture is taken when the small one has arrived (its
// row greyed) and the large one's first piece, with the rest still to come.
bool StartLargeDownload(DemoRun& run) {
    FileBrowserWindow* browser = run.context.fileBrowserWindow;
    if (browser == nullptr)
        return false;
    // One step is taken per call: open the browser, choose the folder, then start the transfers
    // once both files are listed. Returning false in between lets the event loop run, so the
    // answers can arrive before the next poll.
    if (!browser->isVisible()) {
        ClickMainButton<kFileManagerButton>(run);
        return false;
    }
    if (browser->state().CurrentFolder != kLargeFileFolder) {
        QTreeWidgetItem* node = browser->nodeAt(IndexOfFolder(browser->state().Folders, kLargeFileFolder));
        if (node != nullptr) {
            browser->folderTree()->setCurrentItem(node);
            // Setting the current item does not count as a click in Qt, so the handler is called
            // directly.
            browser->onFolderClicked();
        }
        return false;
    }
    const auto& files = browser->model().Files();
    const auto rowOf = [&files, browser](const char* name) -> std::optional<QModelIndex> {
        const auto file = std::find_if(files.begin(), files.end(),
                                       [name](const auto& entry) { return entry.Name == name; });
        if (file == files.end())
            return std::nullopt;
        // The position in Files() is used as the model row, so the two must keep the same order.
        return browser->model().index(static_cast<int>(file - files.begin()), 0);
    };
    const std::optional<QModelIndex> small = rowOf(kSmallFile);
    const std::optional<QModelIndex> large = rowOf(kLargeFile);
    if (!small || !large)
        return false;
    TransferList& transfers = browser->transfers();
    // Serves as the connection's context: deleting it ends the connection. As a child of the
    // browser it also goes when the browser does.
    auto* once = new QObject(browser);
    // Connected before the transfers start, so no change is missed. The picture is taken inside
    // the signal because the large file may be partly loaded for less time than the gap between
    // two polls. The lambda refers to run, which is the m_run of DemoShots.
    QObject::connect(&transfers, &QAbstractItemModel::dataChanged, once, [&run, browser, &transfers, once] {
        const auto& rows = transfers.Rows();
        const auto ended =
            std::find_if(rows.begin(), rows.end(), [](const TransferRow& row) { return row.finished(); });
        const auto arriving = std::find_if(rows.begin(), rows.end(), [](const TransferRow& row) {
            // Having 30 of 100 passes; 0 of 100 and 100 of 100 do not.
            return !row.finished() && row.done > 0 && row.done < row.total;
        });
        // deleteLater takes effect only back in the event loop, so further signals can still come
        // in; the picture already held keeps them from replacing it.
        if (!run.heldPicture.isNull() || ended == rows.end() || arriving == rows.end())
            return;
        run.heldPicture = browser->grab();
        once->deleteLater();
    });
    // The later View is the one opened.
    for (const QModelIndex& row : {*small, *large}) {
        // Selects one file at a time, so that each View is for that file alone.
        browser->fileList()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
        browser->onViewClicked();
    }
    return true;
}

bool TransferPictureTaken(DemoRun& run) {
    // The picture stays in run until Check takes it out, so this still holds on the second poll
    // even if the download has ended by then.
    return !run.heldPicture.isNull();
}

bool OptionsReady(DemoRun& run) {
    return Shown(run.context.optionsDialog);
}

constexpr char kSecondServer[] = "Quarv Classic";

ProgramParts* SecondParts(DemoRun& run) {
    if (run.context.sessionSet == nullptr || run.context.sessionSet->parts().size() < 2)
        return nullptr;
    // Entry 0 belongs to the first server, so the second exists only once there are two entries.
    return run.context.sessionSet->parts()[1];
}

// F8's list again, and Connect on the second server: a tab of its own beside the first.
bool OpenSecondServer(DemoRun& run) {
    ServerListWindow* list = run.context.serverListWindow;
    if (!run.secondServerAsked) {
        // Asks for the list once; later polls only wait for the fetch to end and then look for the
        // row.
        run.secondServerAsked = true;
        list->showAndFetchServerList();
        return false;
    }
    if (list->fetching())
        return false;
    // Needs the whole name to match. While no such row is listed, the stage keeps trying until the
    // run gives up.
    const QList<QTreeWidgetItem*> rows = list->serverView()->findItems(kSecondServer, Qt::MatchExactly);
    if (rows.isEmpty())
        return false;
    list->serverView()->setCurrentItem(rows.front());
    list->connectSelectedServer();
    return true;
}

bool TwoTabsReady(DemoRun& run) {
    const ProgramParts* second = SecondParts(run);
    // Each server must list more than two players, so neither tab is pictured while its player
    // list is still nearly empty.
    return second != nullptr && run.context.sessionSet->tabs() != nullptr &&
           second->gameSession->state() == SessionState::LoggedIn &&
           second->gameSession->players().Count() > 2 && run.context.gameSession->players().Count() > 2;
}

QWidget* TabsWindow(DemoRun& run) {
    return run.context.sessionSet->tabs();
}

// A word to a bot of the second server, whose answer is opened in that server's player list.
bool OpenSecondServersMessage(DemoRun& run) {
    ProgramParts* second = SecondParts(run);
    if (second == nullptr)
        return false;
    GameSession& session = *second->gameSession;
    if (!run.secondMessageAsked) {
        for (const Player& player : session.players())
            if (player.account.rfind("bot", 0) == 0) {
                // Set only when a bot was found, so the search goes on with each poll until one is
                // listed and the greeting is then sent once. The test above is for a prefix:
                // "bot7" passes, "robot" does not.
                run.secondMessageAsked = true;
                (void)session.SendToGame(TO_GAME_PRIVATE_MESSAGE,
                                         EncodeNum2(1) + player.EncodeId() + "hello");
                break;
            }
        return false;
    }
    // Tried on each poll until the bot's answer is waiting there to be opened.
    return second->playerListWindow->openFirstPendingMessages();
}

QWidget* SecondMessageWindow(DemoRun& run) {
    ProgramParts* second = SecondParts(run);
    if (second == nullptr)
        return nullptr;
    // Unlike MessageWindow, this accepts children at any depth and does not ask whether the window
    // is for writing.
    for (PrivateMessageWindow* editor : second->playerListWindow->findChildren<PrivateMessageWindow*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

bool SecondMessageReady(DemoRun& run) {
    const QWidget* window = SecondMessageWindow(run);
    // The server's name in the title shows which server the message belongs to, which is the point
    // of this picture.
    return window != nullptr && window->windowTitle().contains(QString::fromLatin1(kSecondServer));
}

// The NPC script of the editor sent back with a line more, so that the journal holds a
// row with its before and after, then the Journal window.
bool SendScriptAndOpenJournal(DemoRun& run) {
    TextEditorWindow* editor = run.context.textEditorWindow;
    // The script stage hid the editor but left it in NpcScript mode with the text loaded; the
    // script is sent back from there.
    if (editor == nullptr || run.context.journalWindow == nullptr || editor->mode() != EditorMode::NpcScript)
        return false;
    editor->textEdit()->append(QStringLiteral("// greets by name since the demo\n"));
    editor->onSendClicked();
    editor->hide();
    emit run.context.mainWindow->journalRequested();
    return true;
}

bool JournalReady(DemoRun& run) {
    JournalWindow* journal = run.context.journalWindow;
    // Row 0 must be the script change just sent, because the next stage opens that row and needs
    // its difference. Another kind of entry on top keeps this waiting.
    return Shown(journal) && journal->model().isComplete() && journal->model().rowCount() > 0 &&
           journal->model().entryAt(0).has_value() && journal->model().entryAt(0)->kind == JournalKind::NpcScript;
}

bool OpenNewestJournalRow(DemoRun& run) {
    // Relies on the journal stage not hiding its window.
    run.context.journalWindow->showDetails(0);
    return true;
}

bool JournalDetailsReady(DemoRun& run) {
    const JournalDetailsDialog* details = run.context.journalWindow->detailsDialog();
    return Shown(details) && details->differenceView()->model().rowCount() > 0;
}

QWidget* JournalDetails(DemoRun& run) {
    // Null without a journal window, as this can be asked for when the run gives up early.
    return run.context.journalWindow == nullptr ? nullptr : run.context.journalWindow->detailsDialog();
}

// Keep the order when adding a stage. 6 clears the filter set by 4b and names the sender for 7; 11
// presses the button of the dialog from 10; 18 sends the script loaded by 16; 19 opens a row of
// the window from 18; 21 writes to the server connected by 20. The windows of 4, 10 and 18 stay
// open for this reason.
constexpr Stage kStages[] = {
    {"3-main-window.png", AlreadyOpen, MainWindowReady, WindowOf<&ProgramParts::mainWindow>, false},
    {"4-player-list.png", ClickMainButton<kPlayerListButton>, PlayerListReady,
     WindowOf<&ProgramParts::playerListWindow>, false},
    {"4b-player-list-filtered.png", FilterPlayerList, FilteredPlayerListReady,
     WindowOf<&ProgramParts::playerListWindow>, false},
    {"5-toall-window.png", ClickMainButton<kToallButton>, ToallReady, WindowOf<&ProgramParts::toallWindow>,
     true},
    {"6-private-message.png", OpenWaitingMessage, MessageReady, MessageWindow, true},
    {"7-history.png", OpenSendersHistory, HistoryReady, WindowOf<&ProgramParts::historyViewer>, true},
    {"8-server-flags.png", ClickMainButton<kServerFlagsButton>, ServerFlagsReady,
     WindowOf<&ProgramParts::textEditorWindow>, true},
    {"9-file-browser.png", ClickMainButton<kFileManagerButton>, FileBrowserReady,
     WindowOf<&ProgramParts::fileBrowserWindow>, true},
    {"10-accounts-query.png", OpenAccountsQuery, AccountsQueryReady,
     WindowOf<&ProgramParts::accountsQueryDialog>, false},
    {"11-accounts-list.png", SendAccountsQuery, ShownWithRows<&ProgramParts::accountsListWindow>,
     WindowOf<&ProgramParts::accountsListWindow>, true},
    {"12-npc-list.png", ClickMainButton<kNpcListButton>, ShownWithRows<&ProgramParts::npcListWindow>,
     WindowOf<&ProgramParts::npcListWindow>, true},
    {"13-classes-list.png", ClickMainButton<kClassesButton>, ShownWithRows<&ProgramParts::classesWindow>,
     WindowOf<&ProgramParts::classesWindow>, true},
    {"14-weapons-list.png", ClickMainButton<kWeaponsButton>, ShownWithRows<&ProgramParts::weaponsWindow>,
     WindowOf<&ProgramParts::weaponsWindow>, true},
    {"15-options.png", ClickMainButton<kOptionsButton>, OptionsReady, WindowOf<&ProgramParts::optionsDialog>,
     true},
    {"16-script-editor.png", OpenFirstNpcScript, NpcScriptReady, WindowOf<&ProgramParts::textEditorWindow>,
     true},
    {"17-file-transfer.png", StartLargeDownload, TransferPictureTaken,
     WindowOf<&ProgramParts::fileBrowserWindow>, true},
    {"18-journal.png", SendScriptAndOpenJournal, JournalReady, WindowOf<&ProgramParts::journalWindow>, false},
    {"19-journal-difference.png", OpenNewestJournalRow, JournalDetailsReady, JournalDetails, true},
    {"20-two-servers.png", OpenSecondServer, TwoTabsReady, TabsWindow, false},
    {"21-private-message-second-server.png", OpenSecondServersMessage, SecondMessageReady,
     SecondMessageWindow, true},
};

} // namespace

// With a variant set only the first stage runs, so such a run saves three pictures: login dialog,
// server list and main window.
DemoShots::DemoShots(ProgramParts& context, const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder), m_variant(qEnvironmentVariable(kShotsVariantVariable)),
      m_stageCount(m_variant.isEmpty() ? std::size(kStages) : 1), m_run{context, {}, {}} {
    QDir().mkpath(m_folder);
    // The style is changed before the first picture, so that all of them show it. Another variant
    // name changes only the file names and the number of stages.
    if (m_variant == QLatin1String("dark")) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(DarkPalette());
    }
    Save(m_run.context.loginDialog, QStringLiteral("1-login-dialog.png"));
    WatchServerList();
    m_poll.setInterval(kPollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &DemoShots::Check);
    m_poll.start();
}

void DemoShots::WatchServerList() {
    ServerListWindow* list = m_run.context.serverListWindow;
    if (list == nullptr)
        return;
    // The picked server is connected right after the rows come in; the picture is
    // taken in between, once the whole list is filled and sorted.
    connect(
        list->serverView()->model(), &QAbstractItemModel::rowsInserted, this,
        [this] {
            // The signal comes with every insertion; only the first one schedules the picture.
            if (m_serverListTaken)
                return;
            m_serverListTaken = true;
            // A timer of zero fires once control is back in the event loop, after the code that is
            // filling the list has returned.
            QTimer::singleShot(0, this, [this] {
                Save(m_run.context.serverListWindow, QStringLiteral("2-server-list.png"));
            });
        },
        Qt::DirectConnection);
}

void DemoShots::Check() {
    // Not reset when a stage ends, so kGiveUpMilliseconds limits the whole tour and not a single
    // picture.
    m_waitedMilliseconds += kPollMilliseconds;
    if (m_run.context.mainWindow == nullptr) {
        Finish(1);
        return;
    }
    const Stage& stage = kStages[m_stage];
    // Once open has succeeded it is not called again for this stage, so no click or message is
    // repeated.
    if (!m_opened)
        m_opened = stage.open(m_run);
    const bool ready = m_opened && stage.ready(m_run);
    // The picture waits for a second ready poll in a row. If a stage is first ready on tick 5, it
    // is taken on tick 6; a false answer on tick 6 starts the count again.
    if (ready && m_readySeen) {
        QWidget* window = stage.window(m_run);
        // A held picture goes before a fresh grab. The exchange below empties it, so the next
        // stage grabs its own window.
        if (m_run.heldPicture.isNull())
            Save(window, QString::fromLatin1(stage.picture));
        else
            SavePicture(std::exchange(m_run.heldPicture, {}), QString::fromLatin1(stage.picture));
        if (stage.hideAfter)
            window->hide();
        // Both flags belong to one stage and start afresh for the next.
        m_opened = false;
        m_readySeen = false;
        // The login dialog and the server list come before the stages.
        if (++m_stage == m_stageCount)
            Finish(m_saved == 2 + static_cast<int>(m_stageCount) ? 0 : 1);
        return;
    }
    m_readySeen = ready;
    // Reached only when no picture was taken on this tick, so a stage that completes on the last
    // tick still counts.
    if (m_waitedMilliseconds >= kGiveUpMilliseconds) {
        std::fprintf(stderr, "admora: the scripted run gave up waiting for %s\n", stage.picture);
        // What the window shows by then tells why.
        if (QWidget* window = stage.window(m_run); window != nullptr && window->isVisible())
            Save(window, QString::fromLatin1(stage.picture));
        Finish(1);
    }
}

// Without a window nothing is saved and m_saved stays one short, which turns the final exit code
// into 1.
void DemoShots::Save(QWidget* window, const QString& name) {
    if (window != nullptr)
        SavePicture(window->grab(), name);
}

void DemoShots::SavePicture(const QPixmap& picture, const QString& name) {
    const QString path =
        QDir(m_folder).filePath(m_variant.isEmpty() ? name : m_variant + QLatin1Char('-') + name);
    const bool saved = picture.save(path, "PNG");
    std::fprintf(stderr, "admora: %s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    // Only files really written are counted. A full run needs 2 + 20 = 22 and a variant run 2 + 1
    // = 3 for exit code 0.
    if (saved)
        ++m_saved;
}

void DemoShots::Finish(int exitCode) {
    // Stopped first, so that Check does not run again while the program is closing.
    m_poll.stop();
    m_run.context.services.ExitApplication(exitCode);
}

void StartDemoShotsIfAsked(ProgramParts& context) {
    // Unset and empty count the same: no tour. Otherwise the main window owns the DemoShots object
    // and deletes it along with itself.
    const QString folder = qEnvironmentVariable(kShotsFolderVariable);
    if (!folder.isEmpty())
        new DemoShots(context, folder, context.mainWindow);
}
