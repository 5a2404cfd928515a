#pragma once

// The private-message window, in read mode (a received message, shown as HTML or
// as plain lines) or write mode (a new message or a reply), and the lists that
// pool these windows: a window whose HTML view was used is hidden, not destroyed,
// and handed out again for the next received message.

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <string>
#include <vector>

struct AppContext;
class QCloseEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMoveEvent;
class QPushButton;
class QResizeEvent;
class QStackedLayout;
class MessageDocument;
class QTextBrowser;
class QTextEdit;
class QUrl;
class PrivateMessageWindow;
class Player;

class MessageEditors final {
public:
    explicit MessageEditors(AppContext& context) : m_context(context) {}

    // A pooled window, or a new one owned by owner when the pool is empty.
    PrivateMessageWindow* takeEditor(QWidget* owner);
    // Shows the open writer with exactly these recipients, or makes one.
    void openWriter(const std::string& recipients, const QString& label, QWidget* owner);

    void WriterStarted(PrivateMessageWindow* editor);
    void EditorClosed(PrivateMessageWindow* editor);
    void WindowPlaced(const QRect& bounds) { EditorBounds = bounds; }

    std::vector<PrivateMessageWindow*> openWriters() const;
    std::vector<PrivateMessageWindow*> editorPool() const;
    // The frame's position and the client size; where the next new window opens.
    QRect editorBounds() const { return EditorBounds; }

private:
    AppContext& m_context;
    std::vector<QPointer<PrivateMessageWindow>> OpenWriters;
    std::vector<QPointer<PrivateMessageWindow>> EditorPool;
    QRect EditorBounds{232, 32, 400, 300};
};

class PrivateMessageWindow final : public QWidget {
    Q_OBJECT

public:
    explicit PrivateMessageWindow(AppContext& context, MessageEditors& editors, QWidget* owner);

    // Read mode with the player's waiting messages; a reply goes to that player.
    void showReceived(const Player* player);
    void StartWriting();
    void WriteHtmlMessage(const std::vector<std::string>& lines);

    void Button1Click();
    void Button3Click();
    void Button4Click();
    bool FormKeyDown(QKeyEvent* event);

    std::string recipients;
    bool writing = true;
    bool browserReady = false;
    QTextEdit* messageEdit;
    QTextBrowser* browser = nullptr;
    MessageDocument* m_messageDocument = nullptr;

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QWidget* PaintBox1;
    QWidget* Panel1;
    QLabel* Label2;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowCaptions();
    void CreateBrowser();
    void OpenLink(const QUrl& url);
    void RememberPlacement();

    AppContext& m_context;
    MessageEditors& m_editors;
    QStackedLayout* m_views;
};
