#pragma once

// The remote file browser: the folders the account may see, the files of one
// folder, and a status pane for the result of every action. Actions that need the
// write right are refused here before anything is sent; the server checks again.

#include "core/DownloadFolder.h"
#include "core/FileListModel.h"
#include "core/FileTransfer.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct AppContext;
class FileNameDelegate;
class QHideEvent;
class QLabel;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QSplitter;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

// One file a drag out of the list offers: its name and the size the list gives it.
struct DraggedFile final {
    std::string name;
    std::int64_t size = 0;
};

// One rejected rename, handed to the retry that reopens its editor.
struct RenameRepeat final {
    QString Text;
    QTreeView* ListView = nullptr;
    int Index = 0;
};

class FileBrowserWindow final : public QWidget, private FileTransferEvents {
    Q_OBJECT

public:
    // The drag-out wait gives up after this long without any download news.
    static constexpr int kDragOutIdleLimitMs = 30000;

    explicit FileBrowserWindow(AppContext& context, QWidget* parent = nullptr);
    ~FileBrowserWindow() override;

    // A line from the server.
    void addStatusLine(std::string_view text);
    void AddStatusText(const QString& text) override;
    void rebuildTree();
    void showFolder(const std::string& folder);
    std::string RightsFor(std::string_view folder, std::string_view fileName) const;

    // Incoming messages.
    void showFolderRights(const std::vector<std::string>& entries);
    void showFileList(const std::string& folder, std::vector<FileAttributes> files);
    void HandleRawData(std::string_view block);
    void LargeFileStart(const std::string& name);
    void LargeFileEnd(const std::string& name);
    void DownloadFailed(const std::string& name);

    // The main window's poll, between reading and sending.
    void WatchStep();
    void UploadStep(GameLink* link);
    // The game session ended: nothing more goes out, and the window goes.
    void sessionClosed();

    // User actions.
    void TreeView1Click();
    void ListView1ColumnClick(int column);
    void StartEditOrView(bool forEditing);
    void EditClick() { StartEditOrView(true); }
    void ViewClick() { StartEditOrView(false); }
    void RenameClick();
    void DeleteClick();
    void EscapePressed();
    bool CanEditName() const;
    void ListView1Edited(int row, const std::string& oldName, const QString& typed);
    void DropOnList(const QStringList& paths, Qt::DropAction action);
    void DropOnTree(const QStringList& paths, int node);
    // The data of a drag that starts now, or null when none may start.
    std::unique_ptr<QMimeData> BeginDragOut();
    void DragOutDownload(const std::vector<DraggedFile>& files);
    void FindTypedText(const QString& typed);

    FileBrowserState& state() { return m_state; }
    FileListModel& model() { return m_model; }
    // -1 without a selected row.
    int FirstSelectedRow() const;
    QTreeWidgetItem* NodeAt(int index) const;

    QLabel* Label1;
    QTreeWidget* TreeView1;
    QTreeView* ListView1;
    QPlainTextEdit* RichEdit1;
    QMenu* PopupMenu1;
    QSplitter* Splitter1;
    QSplitter* Splitter2;
    std::array<QIcon, 2> ImageList1;
    std::array<QIcon, 3> ImageList2;

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenWithDesktop(const QString& path) override;
    void UploadUnreadable(const QString& path) override;
    void UploadRefused(const QString& text) override;
    void UploadNotSent(SendResult result) override;
    SendResult SendToGame(int id, std::string_view payload);
    // A user's request: false, after a "Warning" box that says why, when it could not go.
    bool SendRequest(int id, std::string_view payload, const QString& what);
    void RetryRename(const QString& typed, int row);
    void RepeatRename(const RenameRepeat& info);

    AppContext& m_context;
    DownloadFolder m_downloadFolder;
    FileBrowserState m_state;
    FileTransfer m_transfer;
    FileListModel m_model;
    FileNameDelegate* m_nameDelegate;
    std::vector<QTreeWidgetItem*> m_nodes;
    QElapsedTimer m_lastStatus;
};
