#pragma once

// The private-message window, in read mode (a received message, shown as HTML or
// as plain lines) or write mode (a new message or a reply), and the pool of these
// windows: a window whose HTML view was used is hidden, not destroyed, and handed
// out again for the next received message.

#include "core/GameRequests.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class GameSender;
class MessageDocument;
class Player;
class PlayerRoster;
class PrivateMessageWindow;
class QCloseEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMoveEvent;
class QPushButton;
class QResizeEvent;
class QStackedLayout;
class QTextBrowser;
class QTextEdit;
class QUrl;
class UiServices;
struct ClientSettings;

// Made once, before any window that opens a message; it lives until the last of them.
class MessageEditors final : public QObject {
    Q_OBJECT

public:
    MessageEditors(const ClientSettings& settings, UiServices& services, GameSender& game,
                   const PlayerRoster& players, const QString& programFolder, QObject* parent = nullptr);

    // A pooled window, or a new one owned by owner when the pool is empty.
    PrivateMessageWindow* takeEditor(QWidget* owner);
    // Shows the open writer with exactly these recipients, or makes one.
    void openWriter(const std::string& recipients, const QString& label, QWidget* owner);

    void writerStarted(PrivateMessageWindow* editor);
    void windowClosed(PrivateMessageWindow* editor);
    void windowPlaced(const QRect& bounds) { m_editorBounds = bounds; }

    std::vector<PrivateMessageWindow*> openWriters() const;
    std::vector<PrivateMessageWindow*> editorPool() const;
    // The frame's position and the client size; where the next new window opens.
    QRect editorBounds() const { return m_editorBounds; }

signals:
    // The "&History" button of one of the windows.
    void historyRequested(const Player& player);
    // After any of the windows was closed; the player list comes to the front then.
    void editorClosed();
    // A sent message could not be written to a history; for the log.
    void historyWriteFailed(const QString& text);

public:
    // The server whose histories the messages go to: the session's, kept where it lives;
    // without one, the server the settings name.
    void setServerName(const std::string* serverName) { m_serverName = serverName; }
    const std::string& serverName() const;

private:
    PrivateMessageWindow* makeWindow(QWidget* owner);
    const std::string* m_serverName = nullptr;

    const ClientSettings& m_settings;
    UiServices& m_services;
    GameSender& m_game;
    const PlayerRoster& m_players;
    const QString m_programFolder;
    std::vector<QPointer<PrivateMessageWindow>> m_openWriters;
    std::vector<QPointer<PrivateMessageWindow>> m_editorPool;
    QRect m_editorBounds{232, 32, 400, 300};
};

class PrivateMessageWindow final : public QWidget {
    Q_OBJECT

public:
    PrivateMessageWindow(const ClientSettings& settings, UiServices& services, GameSender& game,
                         const PlayerRoster& players, const QString& programFolder, MessageEditors& editors,
                         QWidget* owner);

    // Read mode with the player's waiting messages; a reply goes to that player.
    void showReceived(const Player* player);
    // Whom a new message goes to, and the name shown for them.
    void setRecipients(const std::string& recipients, const QString& label);
    void startWriting();
    void writeHtmlMessage(const std::vector<std::string>& lines);

    const std::string& recipients() const { return m_recipients; }
    bool isWriting() const { return m_writing; }
    bool browserReady() const { return m_browserReady; }
    QTextEdit* messageEdit() const { return m_messageEdit; }
    // Null until the first message shown as HTML.
    QTextBrowser* browser() const { return m_browser; }
    QGroupBox* partyBox() const { return m_partyBox; }
    QLabel* partyLabel() const { return m_partyLabel; }
    QLabel* promptLabel() const { return m_promptLabel; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* historyButton() const { return m_historyButton; }
    QPushButton* sendButton() const { return m_sendButton; }

signals:
    void historyRequested(const Player& player);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onHistoryClicked();
    void onSendClicked();
    // True when the key was taken: the window sees Escape and Ctrl+Enter before its controls.
    bool handleWindowKey(QKeyEvent* event);
    void showCaptions();
    void createBrowser();
    void openLink(const QUrl& url);
    void rememberPlacement();

    const ClientSettings& m_settings;
    UiServices& m_services;
    GameSender& m_game;
    const PlayerRoster& m_players;
    const QString m_programFolder;
    MessageEditors& m_editors;

    std::string m_recipients;
    // Who the recipients were when the window was given them, to find them again after a reconnect.
    std::vector<RecipientParty> m_parties;
    bool m_writing = true;
    bool m_browserReady = false;

    QGroupBox* m_partyBox;
    QWidget* m_partyIcon;
    QLabel* m_partyLabel;
    QLabel* m_promptLabel;
    QStackedLayout* m_views;
    QTextEdit* m_messageEdit;
    QTextBrowser* m_browser = nullptr;
    MessageDocument* m_messageDocument = nullptr;
    QPushButton* m_closeButton;
    QPushButton* m_historyButton;
    QPushButton* m_sendButton;
};
