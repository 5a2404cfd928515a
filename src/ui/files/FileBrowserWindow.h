#pragma once

// The remote file browser: the folders the account may see, the files of one
// folder, and a status pane for the result of every action. Actions that need the
// write right are refused here before anything is sent; the server checks again.

#include "core/FileListModel.h"
#include "core/FileTransfer.h"
#include "session/GameSession.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FileNameDelegate;
class QAction;
class QToolBar;
class TransfersPanel;
class GameSender;
class QHideEvent;
class QLabel;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QSplitter;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class UiServices;

// One file a drag out of the list offers: its name and the size the list gives it.
struct DraggedFile final {
    std::string name;
    std::int64_t size = 0;
};

// One rejected rename, handed to the retry that reopens its editor.
struct RenameRepeat final {
    QString text;
    QTreeView* list = nullptr;
    int row = 0;
};

class FileBrowserWindow final : public QWidget, private FileTransferQuestions {
    Q_OBJECT

public:
    // The drag-out wait gives up after this long without any download news.
    static constexpr int kDragOutIdleLimitMs = 30000;

    // The folders, the transfers and their downloads are the session's; the window shows them.
    FileBrowserWindow(GameSession& session, UiServices& services, QWidget* parent = nullptr);
    ~FileBrowserWindow() override;

    // A line of the window's own, in the server's bytes.
    void addStatusLine(std::string_view text);
    void AddStatusText(const QString& text);
    void rebuildTree();
    void showFolder(const std::string& folder);
    std::string rightsFor(std::string_view folder, std::string_view fileName) const;

    // Incoming messages; the rights are already in the session's state.
    void showFileList(const std::string& folder, std::vector<FileAttributes> files);
    // User actions.
    void onFolderClicked();
    void onColumnClicked(int column);
    void startEditOrView(bool forEditing);
    void onEditClicked() { startEditOrView(true); }
    void onViewClicked() { startEditOrView(false); }
    void onRenameClicked();
    void onDeleteClicked();
    // The toolbar's and the menu's "Upload...": local files picked in a dialog.
    void onUploadClicked();
    void onEscapePressed();
    bool canEditName() const;
    void onNameEdited(int row, const std::string& oldName, const QString& typed);
    void dropOnList(const QStringList& paths, Qt::DropAction action);
    void dropOnTree(const QStringList& paths, int node);
    // The data of a drag that starts now, or null when none may start.
    std::unique_ptr<QMimeData> beginDragOut();
    void dragOutDownload(const std::vector<DraggedFile>& files);
    void findTypedText(const QString& typed);

    FileBrowserState& state() { return m_state; }
    FileListModel& model() { return m_model; }
    // -1 without a selected row.
    int firstSelectedRow() const;
    QTreeWidgetItem* nodeAt(int index) const;
    // index: FileListModel::IconRole of a row.
    const QIcon& fileIcon(int index) const { return m_fileIcons[static_cast<std::size_t>(index)]; }

    QLabel* folderLabel() const { return m_folderLabel; }
    QTreeWidget* folderTree() const { return m_folderTree; }
    QTreeView* fileList() const { return m_fileList; }
    QPlainTextEdit* statusPane() const { return m_statusPane; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QAction* uploadAction() const { return m_uploadAction; }
    QToolBar* toolBar() const { return m_toolBar; }
    TransfersPanel* transfersPanel() const { return m_transfersPanel; }
    TransferList& transfers() { return m_transfer.transfers(); }
    void cancelTransfer(int transferId) { m_transfer.Cancel(transferId); }

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenWithDesktop(const QString& path);
    // "Save a copy...": the download kept where the user wants it, beyond this run.
    void saveCopyOf(const QString& path);
    void UploadUnreadable(const QString& path);
    void UploadRefused(const QString& text);
    void UploadNotSent(SendResult result);
    std::optional<std::uint32_t> ListedTime(std::string_view name) const override;
    bool ConfirmOverwrite(std::string_view name) override;
    void reselect(const std::vector<std::string>& names, const std::string& current);
    // A user's request: false, after a "Warning" box that says why, when it could not go.
    bool sendRequest(int id, std::string_view payload, const QString& what);
    void retryRename(const QString& typed, int row);
    void repeatRename(const RenameRepeat& info);

    GameSession& m_session;
    GameSender& m_game;
    UiServices& m_services;
    FileBrowserState& m_state;
    FileTransfer& m_transfer;
    FileListModel m_model;
    FileNameDelegate* m_nameDelegate;
    std::vector<QTreeWidgetItem*> m_nodes;
    QElapsedTimer m_lastStatus;
    std::array<QIcon, 2> m_folderIcons;
    std::array<QIcon, 3> m_fileIcons;
    QLabel* m_folderLabel;
    QTreeWidget* m_folderTree;
    QTreeView* m_fileList;
    QPlainTextEdit* m_statusPane;
    QMenu* m_fileMenu;
    QAction* m_uploadAction;
    QToolBar* m_toolBar;
    TransfersPanel* m_transfersPanel;
    QSplitter* m_listSplitter;
    QSplitter* m_statusSplitter;
};
