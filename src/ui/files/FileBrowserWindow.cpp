/*
 * Lets the user browse, rename, delete, move, upload and download files that lie on the game
 * server, through a folder tree, a file list, a transfers panel and a message pane. The two views
 * and the name delegate hold little logic: they pass clicks, drops and typed names to the window,
 * which checks rights and sends a request. Answers arrive later through showFileList, which
 * refills the model, and after a rename, delete or move the window asks for the list again. A drag
 * out of the list downloads only at the drop, inside a nested event loop, so state can change
 * during that wait.
 */
#include "ui/files/FileBrowserWindow.h"

#include "core/DialogFolders.h"
#include "core/ProgramFolder.h"
#include "core/ServerSenders.h"
#include "session/GameSession.h"
#include "protocol/TextOrder.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/SelectionColours.h"
#include "ui/common/TextWrapping.h"
#include "ui/common/UiServices.h"
#include "ui/files/TransfersPanel.h"

#include <QCoreApplication>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// How often dragOutDownload looks whether its wait is over, and so about the longest delay between
// the last file's arrival or Escape and the end of the drop.
constexpr int kDragOutCheckMs = 20;

// What a drag out of the list offers, shared by its data and the download it waits for.
struct DragOut final {
    // Filled side by side by beginDragOut: entry i of files is the server name and size to
    // request, entry i of paths the local file that the download will become.
    std::vector<DraggedFile> files;
    QStringList paths;
    // Set when the download starts, not when it ends, so that a drop target asking for the data
    // more than once causes one round of requests.
    bool downloaded = false;
};

// Qt asks for "text/uri-list" in one of two shapes. As raw bytes it gets one encoded URL per
// entry, each ended by CR LF as the format requires; for any other type it gets a list of QUrl
// values, which is what QMimeData::urls() reads.
QVariant UriList(const QStringList& paths, QMetaType type) {
    if (type.id() == QMetaType::QByteArray) {
        QByteArray list;
        for (const QString& path : paths)
            list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        return list;
    }
    QVariantList urls;
    for (const QString& path : paths)
        urls.push_back(QUrl::fromLocalFile(path));
    return urls;
}

// The files of a drag out of the list. A drop target outside the window asks for
// the paths only when the drop happens; that is when the files are downloaded, so
// the target finds them complete.
class DragOutMimeData final : public QMimeData {
public:
    // Holds the window through a QPointer, because the platform may keep the drag's data longer
    // than the window lives. The DragOut is shared, so that retrieveData can keep it alive after
    // this object is gone.
    DragOutMimeData(FileBrowserWindow& browser, std::shared_ptr<DragOut> dragOut)
        : m_browser(&browser), m_dragOut(std::move(dragOut)) {}

    const QStringList& paths() const { return m_dragOut->paths; }
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }

protected:
    // Merely calling urls() on this object ends up here and starts the download. Code inside the
    // program that needs just the paths goes through LocalPaths instead.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType != QLatin1String("text/uri-list"))
            return {};
        // The platform frees a drag whose drop has waited some seconds, and that can
        // happen inside the wait below: after it, nothing of this object is touched.
        const std::shared_ptr<DragOut> dragOut = m_dragOut;
        const QPointer<FileBrowserWindow> browser = m_browser;
        if (!dragOut->downloaded && browser) {
            // Set before the call, since dragOutDownload runs an event loop in which the target
            // may ask again. That second request then gets the paths at once instead of starting
            // another download.
            dragOut->downloaded = true;
            browser->dragOutDownload(dragOut->files);
        }
        return UriList(dragOut->paths, type);
    }

private:
    QPointer<FileBrowserWindow> m_browser;
    std::shared_ptr<DragOut> m_dragOut;
};

// Our own drag's paths without asking for its data, which would download it.
QStringList LocalPaths(const QMimeData* data) {
    // The cast succeeds just for a drag begun by this program's own list. Asking such a drag for
    // urls() would go through retrieveData and block until the files had arrived.
    if (const auto* own = dynamic_cast<const DragOutMimeData*>(data))
        return own->paths();
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        // Web addresses and other URLs that name no local file are dropped without a message, so
        // the result can be shorter than what was dragged, or empty.
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile());
    }
    return paths;
}

// True when the drag carries URLs and its source allows a copy or a link. A source that allows
// nothing but a move is turned away, for the reason given at AcceptOfferedFiles.
bool OffersFiles(const QDropEvent* event) {
    return event->mimeData()->hasUrls() &&
           (event->possibleActions() & (Qt::CopyAction | Qt::LinkAction)) != Qt::IgnoreAction;
}

// Never a move, whatever the source proposes: nothing has been uploaded when the drop
// ends, and a source told "moved" deletes its original.
void AcceptOfferedFiles(QDropEvent* event) {
    if (!OffersFiles(event)) {
        event->ignore();
        return;
    }
    // Copy wins whenever the source allows it: one that offers move and copy, and proposes move,
    // is answered with copy. Setting the drop action overrides that proposal, which accepting it
    // as it stands would not.
    event->setDropAction((event->possibleActions() & Qt::CopyAction) ? Qt::CopyAction : Qt::LinkAction);
    event->accept();
}

// The file list's view. It replaces Qt's own type-ahead search, Delete key and drag and drop with
// calls to the window, since these act on server files and not on the model's rows.
class FileListView final : public QTreeView {
public:
    FileListView(FileBrowserWindow& browser, QWidget* parent) : QTreeView(parent), m_browser(browser) {}

    void keyboardSearch(const QString& search) override {
        // Keys typed in quick succession build one search text: "r" and then "e" within the input
        // interval looks for "re", while after a longer pause "e" starts afresh. The timer
        // restarts at each key, so the limit applies to the gap between keys and not to the whole
        // word.
        if (!m_typing.isValid() || m_typing.elapsed() > QApplication::keyboardInputInterval())
            m_typed.clear();
        m_typed += search;
        m_typing.start();
        m_browser.findTypedText(m_typed);
    }

protected:
    // Qt asks here before opening an editor, also for the edit() calls in onRenameClicked and
    // repeatRename. Refusing column 0 without write rights keeps the name editor shut. Plain
    // clicks arrive with NoEditTriggers, which opens no editor, so the rights lookup is skipped
    // for them.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (index.isValid() && index.column() == 0 && trigger != NoEditTriggers && !m_browser.canEditName())
            return false;
        return QTreeView::edit(index, trigger, event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        // While a name is being edited, Delete belongs to the text and must not start deleting
        // files.
        if (event->key() == Qt::Key_Delete && state() != EditingState) {
            m_browser.onDeleteClicked();
            event->accept();
            return;
        }
        QTreeView::keyPressEvent(event);
    }

    // Ignores the actions Qt suggests and offers a copy alone, so that no target believes it has
    // moved the files away from the server. With nothing to offer, beginDragOut returns null and
    // no drag starts.
    void startDrag(Qt::DropActions) override {
        std::unique_ptr<QMimeData> data = m_browser.beginDragOut();
        if (!data)
            return;
        auto* drag = new QDrag(this);
        // The drag takes ownership of the data, hence release(). exec then returns when the drag
        // is over, and Qt disposes of the QDrag itself.
        drag->setMimeData(data.release());
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }

    // The three drag handlers do not call the base class, whose versions would ask the model
    // whether and where it takes a drop. Here a drop counts for the list as a whole, whichever row
    // is under the pointer.
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptOfferedFiles(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { AcceptOfferedFiles(event); }
    void dropEvent(QDropEvent* event) override {
        AcceptOfferedFiles(event);
        // Our own drag dropped back on the list does nothing.
        if (event->isAccepted() && dynamic_cast<const DragOutMimeData*>(event->mimeData()) == nullptr)
            m_browser.dropOnList(LocalPaths(event->mimeData()), event->dropAction());
    }

private:
    FileBrowserWindow& m_browser;
    QString m_typed;
    QElapsedTimer m_typing;
};

// The folder tree's view. A mouse click asks for a folder's files, and a drop on a node moves
// files into that folder on the server; moving through the tree with the arrow keys sends nothing.
class FolderTreeView final : public QTreeWidget {
public:
    FolderTreeView(FileBrowserWindow& browser, QWidget* parent) : QTreeWidget(parent), m_browser(browser) {}

    // Top to bottom, the position a node has in the folder list.
    int PositionOf(const QTreeWidgetItem* item) const {
        int position = 0;
        // The iterator visits a parent before its children and does not skip collapsed branches,
        // so what is expanded has no effect on the number. With a root holding A and B, and A
        // holding C, B is at position 3. The const_cast is needed because the iterator accepts
        // just a non-const tree; nothing is changed through it.
        for (QTreeWidgetItemIterator it(const_cast<FolderTreeView*>(this)); *it != nullptr; ++it, ++position) {
            if (*it == item)
                return position;
        }
        return -1;
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base class goes first, so that the current item and the selection are settled when
        // onFolderClicked reads them. Clicking the folder already shown asks for its list again,
        // which works as a refresh.
        QTreeWidget::mouseReleaseEvent(event);
        m_browser.onFolderClicked();
    }
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptOfferedFiles(event); }
    void dragMoveEvent(QDragMoveEvent* event) override {
        QTreeWidgetItem* item = itemAt(event->position().toPoint());
        if (item == nullptr || !OffersFiles(event)) {
            event->ignore();
            return;
        }
        // Marks the folder under the pointer as the target. This sends no request and leaves
        // m_state.CurrentFolder alone, which dropOnTree still needs as the folder the files come
        // from.
        setCurrentItem(item);
        AcceptOfferedFiles(event);
    }
    void dropEvent(QDropEvent* event) override {
        QTreeWidgetItem* item = itemAt(event->position().toPoint());
        // A drop on the empty area below the nodes gives -1, which dropOnTree ignores.
        const int node = item != nullptr ? PositionOf(item) : -1;
        m_browser.dropOnTree(LocalPaths(event->mimeData()), node);
        // The source is told that nothing was done to its files: the move takes place on the
        // server, by request, and the local paths just serve to name the files.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }

private:
    FileBrowserWindow& m_browser;
};

} // namespace

// The row icons, and the rename editor that reopens with the rejected text.
class FileNameDelegate final : public QStyledItemDelegate {
public:
    FileNameDelegate(FileBrowserWindow& browser, QObject* parent) : QStyledItemDelegate(parent), m_browser(browser) {}

    // Keeps the rejected text for the next editor that opens, so the user can correct what was
    // typed instead of starting again from the old name. repeatRename sets it just before it opens
    // that editor.
    void SetRetryText(const QString& text) { m_retryText = text; }
    void ClearRetryText() { m_retryText.reset(); }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant icon = index.data(FileListModel::IconRole);
        // Rows whose model gives no icon number keep the plain style. Where there is one, the
        // decoration feature must be set as well, or the style would leave the icon out.
        if (icon.isValid()) {
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->icon = m_browser.fileIcon(icon.toInt());
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line != nullptr && m_retryText) {
            line->setText(*m_retryText);
            line->selectAll();
            // Used once. The view may load the editor's data again, and a later editor must start
            // from the file's real name. Selecting the text lets the first key replace it.
            m_retryText.reset();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // Writes nothing to the model, unlike the usual delegate. The typed name goes to onNameEdited,
    // which changes the model after the checks have passed and the request has gone.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line == nullptr || !index.isValid())
            return;
        const int row = index.row();
        // Taken along with the row, because a new list can arrive before the queued call runs.
        // onNameEdited compares the two and gives up if the row now holds another file.
        const std::string oldName = m_browser.model().Files()[static_cast<std::size_t>(row)].Name;
        const QString typed = line->text();
        // After the editor has closed: a rejected name shows a box, and the retry opens a new editor.
        FileBrowserWindow* browser = &m_browser;
        // With the window as the context object, Qt discards the queued call if the window is
        // destroyed first, so the captured pointer is not used after that.
        QMetaObject::invokeMethod(
            browser, [browser, row, oldName, typed] { browser->onNameEdited(row, oldName, typed); },
            Qt::QueuedConnection);
    }

private:
    FileBrowserWindow& m_browser;
    // Mutable because setEditorData is const in Qt's interface but has to use the text up.
    mutable std::optional<QString> m_retryText;
};

FileBrowserWindow::FileBrowserWindow(GameSession& session, UiServices& services, QWidget* parent)
    : QWidget(parent), m_session(session), m_game(session), m_services(services), m_state(session.fileBrowser()),
      m_transfer(session.fileTransfer()) {
    setWindowTitle(tr("File Browser"));
    // Makes this window the one that answers the session's questions about file transfers. The
    // destructor withdraws it again, as the session holds a plain pointer.
    m_session.setFileTransferQuestions(this);
    connect(&m_session, &GameSession::fileStatusText, this, &FileBrowserWindow::AddStatusText);
    connect(&m_session, &GameSession::fileOpenRequested, this, &FileBrowserWindow::OpenWithDesktop);
    connect(&m_session, &GameSession::uploadUnreadable, this, &FileBrowserWindow::UploadUnreadable);
    connect(&m_session, &GameSession::uploadRefused, this, &FileBrowserWindow::UploadRefused);
    connect(&m_session, &GameSession::uploadNotSent, this, &FileBrowserWindow::UploadNotSent);
    // Open over a reconnect: asked again, the server fills it as it did at first.
    connect(&m_session, &GameSession::reconnected, this, [this] {
        if (isVisible())
            static_cast<void>(m_game.SendToGame(TO_GAME_OPEN_FILE_BROWSER, {}));
    });

    QStyle* style = this->style();
    // The order matters: index 0 is the closed folder and 1 the open one, as used by rebuildTree
    // and by the expand and collapse handlers below.
    m_folderIcons = {style->standardIcon(QStyle::SP_DirClosedIcon), style->standardIcon(QStyle::SP_DirOpenIcon)};
    m_fileIcons = {style->standardIcon(QStyle::SP_FileDialogDetailedView),
                  style->standardIcon(QStyle::SP_FileDialogListView), style->standardIcon(QStyle::SP_FileIcon)};

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_folderLabel = new QLabel(tr("Current folder:"), this);
    // It shows a folder name of the server's.
    m_folderLabel->setTextFormat(Qt::PlainText);
    m_folderLabel->setContentsMargins(6, 4, 6, 4);
    m_uploadAction = new QAction(style->standardIcon(QStyle::SP_ArrowUp), tr("Upload..."), this);
    // A tool button drops the dots from the text unless told otherwise.
    m_uploadAction->setIconText(m_uploadAction->text());
    connect(m_uploadAction, &QAction::triggered, this, &FileBrowserWindow::onUploadClicked);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->addAction(m_uploadAction);
    // A tool bar's buttons take no focus of their own; this one is the only way to upload by keyboard.
    m_toolBar->widgetForAction(m_uploadAction)->setFocusPolicy(Qt::TabFocus);
    auto* top = new QHBoxLayout;
    top->addWidget(m_folderLabel, 1);
    top->addWidget(m_toolBar);
    layout->addLayout(top);

    m_statusSplitter = new QSplitter(Qt::Vertical, this);
    m_listSplitter = new QSplitter(Qt::Horizontal, m_statusSplitter);
    auto* tree = new FolderTreeView(*this, m_listSplitter);
    m_folderTree = tree;
    m_folderTree->setAccessibleName(tr("Folders"));
    m_folderTree->setHeaderHidden(true);
    m_folderTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_folderTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_folderTree->setIndentation(19);
    m_folderTree->setAcceptDrops(true);
    m_folderTree->viewport()->setAcceptDrops(true);
    m_folderTree->setDropIndicatorShown(false);
    // The selection stays visible while the list has the focus.
    KeepSelectionVisible(*m_folderTree);
    connect(m_folderTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { item->setIcon(0, m_folderIcons[1]); });
    connect(m_folderTree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { item->setIcon(0, m_folderIcons[0]); });

    m_fileList = new FileListView(*this, m_listSplitter);
    m_fileList->setAccessibleName(tr("Files"));
    m_fileList->setModel(&m_model);
    m_fileList->setRootIsDecorated(false);
    m_fileList->setUniformRowHeights(true);
    m_fileList->setItemsExpandable(false);
    m_fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_fileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on an already selected name or the platform's edit key starts a rename. Double click
    // is left out because it opens the file, through the connection to onEditClicked further down.
    m_fileList->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_fileList->setDragEnabled(true);
    m_fileList->setAcceptDrops(true);
    m_fileList->viewport()->setAcceptDrops(true);
    m_fileList->setDropIndicatorShown(false);
    m_fileList->setDragDropMode(QAbstractItemView::DragDrop);
    m_nameDelegate = new FileNameDelegate(*this, m_fileList);
    m_fileList->setItemDelegate(m_nameDelegate);
    m_fileList->header()->setSectionsClickable(true);
    // "Modified" takes what room is left, so its date and time show whole.
    m_fileList->header()->setStretchLastSection(true);
    // Rights and Size narrow enough that the four columns fit beside the tree without
    // scrolling; at a larger font each widens to show its caption whole.
    const std::array<int, 4> columnWidths{175, 50, 60, 120};
    // The listed width is a minimum: the second column gets 50 pixels if its caption needs 40, but
    // 64 if it needs 64.
    for (int column = 0; column < static_cast<int>(columnWidths.size()); ++column)
        m_fileList->setColumnWidth(column, std::max(columnWidths[static_cast<std::size_t>(column)],
                                                    m_fileList->header()->sectionSizeHint(column)));
    connect(m_fileList->header(), &QHeaderView::sectionClicked, this, &FileBrowserWindow::onColumnClicked);
    connect(m_fileList, &QAbstractItemView::doubleClicked, this, &FileBrowserWindow::onEditClicked);
    m_listSplitter->addWidget(m_folderTree);
    m_listSplitter->addWidget(m_fileList);
    m_listSplitter->setStretchFactor(1, 1);

    m_fileMenu = new QMenu(this);
    QAction* edit = m_fileMenu->addAction(tr("&Edit"), this, &FileBrowserWindow::onEditClicked);
    // Shown in bold by most styles, and the same command that a double click on the list runs.
    m_fileMenu->setDefaultAction(edit);
    m_fileMenu->addAction(tr("&View"), this, &FileBrowserWindow::onViewClicked);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(tr("&Rename"), this, &FileBrowserWindow::onRenameClicked);
    m_fileMenu->addAction(tr("&Delete"), this, &FileBrowserWindow::onDeleteClicked);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_uploadAction);
    m_fileList->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the point is given in the viewport's coordinates, so it is mapped from the
    // viewport. Mapping it from the list itself would be off by the height of the header.
    connect(m_fileList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { m_fileMenu->popup(m_fileList->viewport()->mapToGlobal(point)); });

    m_statusPane = new QPlainTextEdit(m_statusSplitter);
    m_statusPane->setAccessibleName(tr("Messages"));
    m_statusPane->setReadOnly(true);
    m_statusPane->setUndoRedoEnabled(false);
    m_statusPane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    WrapAtWordsOnly(*m_statusPane);
    m_statusPane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_statusPane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette statusPalette = m_statusPane->palette();
    statusPalette.setColor(QPalette::Base, statusPalette.color(QPalette::Button));
    m_statusPane->setPalette(statusPalette);
    m_transfersPanel = new TransfersPanel(m_transfer.transfers(), m_statusSplitter);
    connect(m_transfersPanel, &TransfersPanel::cancelClicked, this, [this](int id) { m_transfer.Cancel(id); });
    // The children were made in another order than they should appear, and addWidget puts each at
    // the end: list, transfers, messages from top to bottom. The stretch factor and the three
    // sizes set below go by these positions.
    m_statusSplitter->addWidget(m_listSplitter);
    m_statusSplitter->addWidget(m_transfersPanel);
    m_statusSplitter->addWidget(m_statusPane);
    m_statusSplitter->setStretchFactor(0, 1);
    layout->addWidget(m_statusSplitter, 1);

    resize(610, 445);
    m_listSplitter->setSizes({160, 450});
    m_statusSplitter->setSizes({330, 80, 90});
    // Esc anywhere in the window, before the control that has the focus sees it.
    qApp->installEventFilter(this);
    // Started here so that elapsed() has a valid base before the first message. AddStatusText and
    // dragOutDownload restart it, and the drag-out wait reads it as the time since the server was
    // last heard from.
    m_lastStatus.start();
}

FileBrowserWindow::~FileBrowserWindow() {
    // Withdraws only its own registration; if another object has taken over the questions since,
    // that one stays.
    if (m_session.fileTransferQuestions() == this)
        m_session.setFileTransferQuestions(nullptr);
}

// The common way out for requests the user has caused. Callers take false to mean that nothing was
// sent, and then undo what they had prepared: a pending download is withdrawn, a rename reopens
// its editor, a delete stops. Requests that must not raise a box call SendToGame directly.
bool FileBrowserWindow::sendRequest(int id, std::string_view payload, const QString& what) {
    return ConfirmSent(m_services, this, m_game.SendToGame(id, payload), TargetServer::Game, what);
}

void FileBrowserWindow::addStatusLine(std::string_view text) {
    AddStatusText(TextFromWire(text));
}

void FileBrowserWindow::AddStatusText(const QString& text) {
    // A message counts as a sign of life from the server, so a long drag-out goes on as long as
    // messages keep coming.
    m_lastStatus.restart();
    QTextCursor end(m_statusPane->document());
    end.movePosition(QTextCursor::End);
    // The new block is put before the text and skipped for the first message, so the pane has no
    // blank line at its top or bottom.
    if (!m_statusPane->document()->isEmpty())
        end.insertBlock();
    end.insertText(text);
    m_statusPane->setTextCursor(end);
    m_statusPane->ensureCursorVisible();
}

std::string FileBrowserWindow::rightsFor(std::string_view folder, std::string_view fileName) const {
    return ::RightsFor(m_state.FolderRights, folder, fileName);
}

// Keeps m_nodes in the order of the nodes that RebuildFolders returns. nodeAt, onFolderClicked and
// dropOnTree count on that order matching m_state.Folders, where the same number finds the
// folder's path.
void FileBrowserWindow::rebuildTree() {
    // Clearing the tree deletes its items, so the pointers in m_nodes must go at the same time.
    m_folderTree->clear();
    m_nodes.clear();
    for (const FolderNode& node : RebuildFolders(m_state.Folders)) {
        // A negative parent marks a top-level folder. Any other parent is looked up in m_nodes, so
        // it has to come earlier in the list than its children.
        QTreeWidgetItem* item = node.parent < 0 ? new QTreeWidgetItem(m_folderTree)
                                                : new QTreeWidgetItem(m_nodes[static_cast<std::size_t>(node.parent)]);
        item->setText(0, TextFromWire(node.caption));
        item->setIcon(0, m_folderIcons[0]);
        m_nodes.push_back(item);
    }
}

QTreeWidgetItem* FileBrowserWindow::nodeAt(int index) const {
    // Turns a number outside the tree into null, so showFolder can pass on the result of its
    // folder search and leave the tree as it is when there is no such node.
    if (index < 0 || index >= static_cast<int>(m_nodes.size()))
        return nullptr;
    return m_nodes[static_cast<std::size_t>(index)];
}

// Takes in a file list from the server. The steps depend on their order: the selection is read as
// names while the old rows still exist, the model is replaced, showFolder sets the folder and
// sorts, and then the names are looked up in their new rows.
void FileBrowserWindow::showFileList(const std::string& folder, std::vector<FileAttributes> files) {
    const bool empty = files.empty();
    // A new list of the folder shown is a refresh: the user's selection stays on its names.
    const bool refresh = isVisible() && folder == m_state.CurrentFolder;
    std::vector<std::string> selected;
    std::string current;
    if (refresh) {
        for (const QModelIndex& index : m_fileList->selectionModel()->selectedRows())
            selected.push_back(m_model.Files()[static_cast<std::size_t>(index.row())].Name);
        if (const QModelIndex index = m_fileList->currentIndex(); index.isValid())
            current = m_model.Files()[static_cast<std::size_t>(index.row())].Name;
    }
    m_model.SetFiles(std::move(files));
    // The server's answer, not a user's request: a lost connection has said so already.
    if (empty && folder.empty() && !m_state.Folders.empty()) {
        // An empty list without a folder name is answered by asking for the first folder known.
        // Returning here leaves the window as it was, hidden or shown; the answer to this request
        // comes back through the same method and shows it.
        static_cast<void>(m_game.SendToGame(TO_GAME_GET_FILE_LIST, m_state.Folders.front()));
        return;
    }
    showFolder(folder);
    // Only now, since showFolder has sorted the rows; rows looked up earlier could point to other
    // files.
    if (refresh)
        reselect(selected, current);
    m_transfer.FileListShown();
}

// Restores a selection by name after a refresh. Names no longer in the list, such as deleted
// files, are simply not selected again.
void FileBrowserWindow::reselect(const std::vector<std::string>& names, const std::string& current) {
    QItemSelectionModel* selection = m_fileList->selectionModel();
    // One select of whole ranges: a select per row merges into the ranges so far, which
    // made a big folder that was all selected take minutes.
    if (!current.empty())
        if (const std::optional<int> row = m_model.RowNamed(current))
            selection->setCurrentIndex(m_model.index(*row, 0), QItemSelectionModel::NoUpdate);
    selection->select(m_model.RowsNamed(std::unordered_set<std::string>(names.begin(), names.end())),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void FileBrowserWindow::showFolder(const std::string& folder) {
    m_state.CurrentFolder = folder;
    m_folderLabel->setText(tr("Current folder: %1").arg(TextFromWire(folder)));
    // Setting the current item sends no request, because the tree asks for files on a mouse
    // release and not on a change of the current item. Otherwise each list would ask for the next.
    if (QTreeWidgetItem* node = nodeAt(IndexOfFolder(m_state.Folders, folder)))
        m_folderTree->setCurrentItem(node);
    m_model.SortFiles();
    if (isVisible()) {
        // Lists come after every upload, rename and delete: they never take the focus
        // from where the user works.
        m_fileList->viewport()->update();
        return;
    }
    // The first list that arrives is what opens the window, so it appears with its contents in
    // place.
    show();
    raise();
    activateWindow();
}

void FileBrowserWindow::onFolderClicked() {
    QTreeWidgetItem* selected = m_folderTree->currentItem();
    // A click on the empty part of the tree can leave a current item that is not selected; that
    // must not ask for a folder.
    if (selected == nullptr || !selected->isSelected())
        return;
    const auto found = std::find(m_nodes.begin(), m_nodes.end(), selected);
    if (found == m_nodes.end())
        return;
    // The item's index in m_nodes is also the folder's index in m_state.Folders; see rebuildTree.
    sendRequest(TO_GAME_GET_FILE_LIST, m_state.Folders[static_cast<std::size_t>(found - m_nodes.begin())],
                tr("file list request"));
}

void FileBrowserWindow::onColumnClicked(int column) {
    m_model.ClickColumn(column);
}

int FileBrowserWindow::firstSelectedRow() const {
    int first = -1;
    // selectedRows() promises no order, so the smallest row is searched for: with rows 7 and 3
    // selected, in whichever order, the result is 3. With no selection and no current row it is
    // -1.
    for (const QModelIndex& index : m_fileList->selectionModel()->selectedRows()) {
        if (first < 0 || index.row() < first)
            first = index.row();
    }
    // What the keyboard shows as chosen: the current row, when nothing is selected.
    if (first < 0 && m_fileList->currentIndex().isValid())
        first = m_fileList->currentIndex().row();
    return first;
}

void FileBrowserWindow::startEditOrView(bool forEditing) {
    // Happens even when no file turns out to be chosen, so an earlier watched file does not
    // outlast a new edit or view command.
    m_state.WatchedFile.clear();
    const int row = firstSelectedRow();
    if (row < 0)
        return;
    const FileAttributes& file = m_model.Files()[static_cast<std::size_t>(row)];
    // A copy, because sendRequest can show a box, and a list arriving meanwhile would replace the
    // files that the reference points into.
    const std::string name = file.Name;
    // The download is noted with the transfer first and requested second. If the request cannot
    // go, the note is withdrawn, or the file would stay pending with nothing on its way. When
    // StartEditOrView returns false, nothing is requested.
    if (m_transfer.StartEditOrView(name, file.Size, forEditing) &&
        !sendRequest(TO_GAME_DOWNLOAD_FILE, name, tr("download request")))
        m_transfer.WithdrawDownload(name);
}

bool FileBrowserWindow::canEditName() const {
    const int row = firstSelectedRow();
    // Rights depend on folder and file name together, so they are looked up for the chosen file
    // and not once for the folder.
    return row >= 0 && GrantsWrite(rightsFor(m_state.CurrentFolder, m_model.Files()[static_cast<std::size_t>(row)].Name));
}

void FileBrowserWindow::onRenameClicked() {
    const int row = firstSelectedRow();
    if (row >= 0)
        m_fileList->edit(m_model.index(row, 0));
}

// Ends a rename. The typed text is checked here, and each rejection or failed send reopens the
// editor with that text through retryRename. Only when the request has gone does the row get its
// new name.
void FileBrowserWindow::onNameEdited(int row, const std::string& oldName, const QString& typed) {
    // The list may have been replaced while the edit closed.
    if (row < 0 || row >= m_model.rowCount() || m_model.Files()[static_cast<std::size_t>(row)].Name != oldName)
        return;
    // A pasted line feed would end the message; a character the code page lacks is refused.
    const std::optional<std::string> line = SingleLineForSending(m_services, this, typed);
    if (!line) {
        retryRename(typed, row);
        return;
    }
    const std::string newName = FileNameOfPath(*line);
    const std::string& folder = m_state.CurrentFolder;
    // The first check that fails gives the message. Write rights are needed under both names,
    // since a folder's rights can differ by file name. The duplicate check leaves out the row
    // itself, so a name left as it was is not reported as taken.
    QString problem;
    if (newName.empty())
        problem = tr("No empty filenames allowed");
    else if (newName.size() > kMaxStr1Length)
        problem = tr("The new name is longer than 223 characters; nothing was sent.");
    else if (m_model.OtherFileNamed(newName, row))
        problem = tr("A file with that name already exists");
    else if (!GrantsWrite(rightsFor(folder, oldName)))
        problem = tr("No write rights for %1").arg(TextFromWire(folder + oldName));
    else if (!GrantsWrite(rightsFor(folder, newName)))
        problem = tr("No write rights for %1").arg(TextFromWire(folder + newName));
    if (!problem.isEmpty()) {
        m_services.ShowMessageBox(this, tr("Warning"), problem, BoxIcon::Warning);
        retryRename(typed, row);
        return;
    }
    // The two names follow each other in one message, old before new, each in its own encoding, so
    // the boundary between them is not lost.
    if (!sendRequest(TO_GAME_RENAME_FILE, EncodeStr1(oldName) + EncodeStr1(newName), tr("rename"))) {
        retryRename(typed, row);
        return;
    }
    // Shows the new name at once. The list requested next replaces it with what the server really
    // holds, so a rename it did not carry out is shown as such.
    m_model.SetName(row, newName);
    sendRequest(TO_GAME_GET_FILE_LIST, folder, tr("file list request"));
}

void FileBrowserWindow::retryRename(const QString& typed, int row) {
    const RenameRepeat info{typed, m_fileList, row};
    // Queued, so that the new editor opens after the current call has returned and any box has
    // closed. The row is checked again when the call runs, as the list may have become shorter.
    QMetaObject::invokeMethod(this, [this, info] { repeatRename(info); }, Qt::QueuedConnection);
}

void FileBrowserWindow::repeatRename(const RenameRepeat& info) {
    if (info.row >= m_model.rowCount())
        return;
    m_nameDelegate->SetRetryText(info.text);
    info.list->edit(m_model.index(info.row, 0));
    // Normally setEditorData has used the text up by now. If no editor opened, for instance for
    // lack of rights, it would otherwise turn up in the next rename of some other file.
    m_nameDelegate->ClearRetryText();
}

namespace {

// A single file is named in full, folder and name; for several, the count and the folder are
// given: "Delete 3 files from ...?".
QString DeleteQuestion(const std::string& folder, const std::vector<std::string>& names) {
    if (names.size() == 1)
        return QCoreApplication::translate("FileBrowserWindow", "Delete %1?").arg(TextFromWire(folder + names.front()));
    return QCoreApplication::translate("FileBrowserWindow", "Delete %1 files from %2?")
        .arg(QString::number(names.size()), TextFromWire(folder));
}

} // namespace

// Files without write rights are reported in the message pane and left out; the rest are confirmed
// with one question and requested one by one. rows and names run in parallel, so entry i of both
// means the same file.
void FileBrowserWindow::onDeleteClicked() {
    QItemSelectionModel* selection = m_fileList->selectionModel();
    std::vector<int> rows;
    std::vector<std::string> names;
    for (int row = m_model.rowCount() - 1; row >= 0; --row) {
        if (!selection->isRowSelected(row, QModelIndex()))
            continue;
        const std::string& name = m_model.Files()[static_cast<std::size_t>(row)].Name;
        if (GrantsWrite(rightsFor(m_state.CurrentFolder, name))) {
            rows.push_back(row);
            names.push_back(name);
        } else {
            addStatusLine("No write rights for " + m_state.CurrentFolder + name);
        }
    }
    if (names.empty())
        return;
    // A copy, to compare with after the question. A list can arrive while the box is open and
    // change the current folder, and the names would then be deleted from the wrong one.
    const std::string folder = m_state.CurrentFolder;
    if (!m_services.AskYesNo(this, tr("Question"), DeleteQuestion(folder, names)))
        return;
    // A list that arrived while the question was up may have moved the rows: names decide.
    if (folder != m_state.CurrentFolder)
        return;
    bool sent = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // One box for the first that cannot go; the rest would fail the same way.
        if (!sendRequest(TO_GAME_DELETE_FILE, names[i], tr("delete request")))
            break;
        sent = true;
        const int row = rows[i];
        // The request goes by name, but the deselection needs a row, and that row may hold another
        // file by now. It is deselected only if the name still matches, so the refreshed selection
        // does not keep files that are being deleted.
        if (row < m_model.rowCount() && m_model.Files()[static_cast<std::size_t>(row)].Name == names[i])
            selection->select(m_model.index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    // Skipped if not even the first request went; a list request would fail too and raise a second
    // box.
    if (sent)
        sendRequest(TO_GAME_GET_FILE_LIST, m_state.CurrentFolder, tr("file list request"));
}

void FileBrowserWindow::onEscapePressed() {
    // Emptying the pending downloads is also what ends a drag-out: the wait in dragOutDownload
    // finds none left at its next check.
    m_transfer.ForgetPendingDownloads();
}

// The entry for files to upload, shared by drops and the Upload button. Paths are judged one at a
// time: of three files with one in the program folder, that one gets a box and the other two are
// queued.
void FileBrowserWindow::dropOnList(const QStringList& paths, Qt::DropAction action) {
    if (action != Qt::CopyAction || paths.isEmpty())
        return;
    // The program folder holds the settings and the enciphered password: none of it goes to a server.
    QStringList uploads;
    for (const QString& path : paths) {
        if (IsInsideFolder(path, m_session.programFolder()))
            m_services.ShowMessageBox(this, tr("Warning"),
                                      tr("%1 is in Admora's own folder, which holds your settings and password; "
                                         "it is not uploaded.")
                                          .arg(QDir::toNativeSeparators(path)),
                                      BoxIcon::Warning);
        else
            uploads.append(path);
    }
    // The next poll sends them, in the same block as an upload step run now would.
    if (!uploads.isEmpty())
        m_transfer.QueueDroppedFiles(uploads);
}

void FileBrowserWindow::onUploadClicked() {
    const QStringList paths = m_services.GetOpenFileNames(
        this, tr("Upload"), DialogStartFolder(m_session.programFolder(), DialogPurpose::Upload), tr("All files (*)"));
    if (paths.isEmpty())
        return;
    // Remembers the folder of the first file that may be uploaded, for the next dialog to start
    // in. Paths in the program folder are passed over, or the dialog would open there although
    // nothing can be uploaded from it.
    for (const QString& path : paths)
        if (!IsInsideFolder(path, m_session.programFolder())) {
            RememberDialogFolder(m_session.programFolder(), DialogPurpose::Upload, path);
            break;
        }
    // The same checks as a drop of the same files.
    dropOnList(paths, Qt::CopyAction);
}

// Moves files on the server from the current folder to the node's folder. The dragged paths need
// not exist on disk: they lie in the download folder, and their file names tell which server files
// are meant. If one path lies elsewhere, the whole drop is ignored.
void FileBrowserWindow::dropOnTree(const QStringList& paths, int node) {
    if (paths.isEmpty() || node < 0 || node >= static_cast<int>(m_state.Folders.size()))
        return;
    if (!std::all_of(paths.begin(), paths.end(),
                     [this](const QString& path) { return m_transfer.InDownloadFolder(path); }))
        return;
    // Only this window's own downloads lie there, and their names came from the server.
    std::vector<std::string> dropped;
    for (const QString& path : paths) {
        const UploadName name = UploadNameOf(path);
        if (!name.refusal.isEmpty())
            return;
        dropped.push_back(name.bytes);
    }
    const std::string& destination = m_state.Folders[static_cast<std::size_t>(node)];
    std::vector<std::string> names;
    for (const std::string& name : dropped) {
        // A move takes the file from one folder and creates it in the other, so write rights are
        // needed in both. Files that fail are reported and skipped; the others still go.
        if (!GrantsWrite(rightsFor(m_state.CurrentFolder, name)))
            addStatusLine("No write rights for " + m_state.CurrentFolder + name);
        else if (!GrantsWrite(rightsFor(destination, name)))
            addStatusLine("No write rights for " + destination + name);
        else
            names.push_back(name);
    }
    if (names.empty())
        return;
    // The destination comes first, in its own encoding, then the names as one comma list. The list
    // asked for afterwards is that of the source folder, where the files should be gone.
    if (sendRequest(TO_GAME_MOVE_FILES, EncodeStr1(destination) + ToCommaList(names), tr("move request")))
        sendRequest(TO_GAME_GET_FILE_LIST, m_state.CurrentFolder, tr("file list request"));
}

// Collects the selected files for a drag without requesting them yet. Returns null, and so starts
// no drag, while an earlier drag-out is still waiting or when nothing can be offered.
std::unique_ptr<QMimeData> FileBrowserWindow::beginDragOut() {
    if (m_state.DragOutBusy || firstSelectedRow() < 0)
        return nullptr;
    // The wait in dragOutDownload lasts until no download is pending at all, so older ones must go
    // first or they would hold up this drop.
    m_transfer.ForgetPendingDownloads();
    auto dragOut = std::make_shared<DragOut>();
    const auto& files = m_model.Files();
    for (int row = 0; row < m_model.rowCount(); ++row) {
        const FileAttributes& file = files[static_cast<std::size_t>(row)];
        // A name that could not be stored here is not offered at all.
        if (m_fileList->selectionModel()->isRowSelected(row, QModelIndex()) && IsSafeDownloadName(file.Name)) {
            dragOut->files.push_back({file.Name, file.Size});
            dragOut->paths.push_back(m_transfer.DownloadPath(file.Name));
        }
    }
    // Reached with nothing when all chosen names were left out, or when firstSelectedRow found
    // just the current row: that row is not selected, so the loop above did not take it.
    if (dragOut->files.empty())
        return nullptr;
    return std::make_unique<DragOutMimeData>(*this, std::move(dragOut));
}

// Requests the files and does not return until they have arrived or the wait is given up. The
// window keeps handling events meanwhile, so lists, messages and Escape still get through. It
// reports no result: retrieveData hands out the paths either way.
void FileBrowserWindow::dragOutDownload(const std::vector<DraggedFile>& files) {
    if (m_state.DragOutBusy)
        return;
    for (const DraggedFile& file : files) {
        // False means that this file needs no request here, so the loop goes on to the next.
        if (!m_transfer.AddPendingDownload(file.name, file.size))
            continue;
        if (!sendRequest(TO_GAME_DOWNLOAD_FILE, file.name, tr("download request"))) {
            // None of the rest would go either.
            m_transfer.WithdrawDownload(file.name);
            break;
        }
    }
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // While set, no second drag-out can begin, and Escape ends the wait instead of hiding the
    // window.
    m_state.DragOutBusy = true;
    // Counts the quiet time from the start of this wait; the last message may be minutes old and
    // would end it at the first check.
    m_lastStatus.restart();
    // Ends when every file is there, on Esc, when the session ends (it hides this
    // window), or when the server has gone quiet for too long.
    QEventLoop wait;
    QTimer check;
    // Polled, because the three ways to end show up as plain state and not as one signal. Each new
    // message resets the idle time, so the limit applies to silence and not to the length of the
    // whole download.
    connect(&check, &QTimer::timeout, &wait, [this, &wait] {
        if (m_state.PendingDownloads.empty() || !isVisible() || m_lastStatus.elapsed() > kDragOutIdleLimitMs)
            wait.quit();
    });
    check.start(kDragOutCheckMs);
    // If nothing is pending, for instance because the first request failed, the loop is not
    // entered at all.
    if (!m_state.PendingDownloads.empty() && isVisible())
        wait.exec();
    m_state.DragOutBusy = false;
    QApplication::restoreOverrideCursor();
}

// Converts the text to the server's encoding first, as the model keeps names in that form. The
// search gets the current row as its starting point, or row 0 if there is none; without a match
// the selection stays where it was.
void FileBrowserWindow::findTypedText(const QString& typed) {
    const QModelIndex current = m_fileList->currentIndex();
    const std::optional<int> row =
        FindByTypedText(m_model.Files(), TextToWire(typed).bytes, current.isValid() ? current.row() : 0);
    if (!row)
        return;
    const QModelIndex found = m_model.index(*row, 0);
    m_fileList->setCurrentIndex(found);
    m_fileList->scrollTo(found);
}

void FileBrowserWindow::OpenWithDesktop(const QString& path) {
    if (m_services.OpenWithDesktop(path))
        return;
    // No program for its type, or none at all: the download is there all the same.
    const QString shown = QDir::toNativeSeparators(path);
    const int choice = m_services.AskChoice(
        this, tr("Warning"), tr("No program could open %1. The file stays there until Admora ends.").arg(shown),
        {tr("Save a &copy..."), tr("Open &folder"), tr("&Close")});
    // The choice is the button's position in the list above: 0 saves a copy, 1 opens the folder,
    // and anything else leaves the file where it is.
    if (choice == 0)
        saveCopyOf(path);
    else if (choice == 1 && !m_services.OpenWithDesktop(QFileInfo(path).absolutePath()))
        m_services.ShowMessageBox(this, tr("Error"),
                                  tr("Cannot open the folder \"%1\".").arg(QDir::toNativeSeparators(
                                      QFileInfo(path).absolutePath())),
                                  BoxIcon::Error);
}

void FileBrowserWindow::saveCopyOf(const QString& path) {
    const QString suggested = DialogStartFolder(m_session.programFolder(), DialogPurpose::SaveCopy) + '/' +
                              QFileInfo(path).fileName();
    const QString target = m_services.GetSaveFileName(this, tr("Save a copy"), suggested, tr("All files (*)"), nullptr);
    if (target.isEmpty())
        return;
    RememberDialogFolder(m_session.programFolder(), DialogPurpose::SaveCopy, target);
    // The dialog asked before overwriting; a copy replaces what the user chose to replace.
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
        QFile::remove(target);
    if (!QFile::copy(path, target))
        m_services.ShowMessageBox(this, tr("Error"),
                                  tr("Cannot write the file \"%1\".").arg(QDir::toNativeSeparators(target)),
                                  BoxIcon::Error);
}

void FileBrowserWindow::UploadUnreadable(const QString& path) {
    m_services.ShowMessageBox(this, tr("Error"), tr("Cannot open file %1").arg(path),
                              BoxIcon::Error);
}

void FileBrowserWindow::UploadRefused(const QString& text) {
    m_services.ShowMessageBox(this, tr("Warning"), text, BoxIcon::Warning);
}

// The modification time from the list now shown. A file that is not in that list gives no value,
// which differs from a time of zero. Names are compared exactly, including case.
std::optional<std::uint32_t> FileBrowserWindow::ListedTime(std::string_view name) const {
    for (const FileAttributes& file : m_model.Files()) {
        if (file.Name == name)
            return file.Modified;
    }
    return std::nullopt;
}

bool FileBrowserWindow::ConfirmOverwrite(std::string_view name) {
    const QString text = tr("%1 was changed on the server since you downloaded it. "
                                        "Overwrite it with your copy?")
                             .arg(TextFromWire(m_state.CurrentFolder + std::string(name)));
    // Only the first button, "Overwrite", counts as consent; any other answer returns false.
    return m_services.AskChoice(this, tr("Warning"), text,
                                {tr("Overwrite"), tr("Cancel")}) == 0;
}

void FileBrowserWindow::UploadNotSent(SendResult result) {
    ConfirmSent(m_services, this, result, TargetServer::Game, tr("file"));
}

void FileBrowserWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window is still open.
    if (event->spontaneous())
        return;
    // Also when the session has ended and hides the window: no box for a close that cannot go.
    static_cast<void>(m_game.SendToGame(TO_GAME_CLOSE_FILE_BROWSER, {}));
    // With the window closed, no file opened for editing is watched any longer. Files already in
    // transfer are not touched here.
    m_state.WatchedFile.clear();
}

// Installed on the whole application, so it sees the events of all objects and has to pick out its
// own. isAncestorOf does not reach into separate windows, so Escape in a message box or dialog
// closes just that. The press is not swallowed: the base class returns false and it travels on to
// the control with the focus.
bool FileBrowserWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Escape ends a drag-out's wait; otherwise it only hides the window, and the
        // transfers go on and show again when it is opened.
        if (widget != nullptr && (widget == this || isAncestorOf(widget))) {
            if (m_state.DragOutBusy)
                onEscapePressed();
            // A rename's editor takes Escape for itself.
            else if (!(qobject_cast<QLineEdit*>(widget) != nullptr && m_fileList->isAncestorOf(widget)))
                hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}
