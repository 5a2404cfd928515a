#pragma once

// The toall window: the broadcast lines of the players and the server's admin
// messages for as long as the program runs, the input line for the own toall lines,
// and the player actions for an account picked in the text.

#include <QWidget>
#include <string>
#include <string_view>

class GameSender;
class MessageEditors;
class Player;
class PlayerRoster;
class QAction;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class QTextCursor;
class QTextEdit;
class QTimer;
class UiServices;
struct ClientSettings;

class ToallWindow final : public QWidget {
    Q_OBJECT

public:
    ToallWindow(const ClientSettings& settings, UiServices& services, GameSender& game,
                const PlayerRoster& players, MessageEditors& editors, QWidget* parent = nullptr);
    ~ToallWindow() override;

    // The line is in the view's document at once; the view lays out and scrolls once the
    // poll that brought it is over, however many lines it brought.
    void addChatLine(std::string_view name, std::string_view text);

    // position in the view's coordinates.
    void onChatViewReleased(const QPoint& position);

    const std::string& selectedAccount() const { return m_selectedAccount; }
    QTextEdit* chatView() const { return m_chatView; }
    QLineEdit* toallLine() const { return m_toallLine; }
    QPushButton* closeButton() const { return m_closeButton; }
    // Its actions are named by their objectName: privateMessageAction, historyAction,
    // editAttributesAction, editAccountAction, adminMessageAction, warpAction,
    // updateLevelAction, disconnectAction.
    QMenu* playerMenu() const { return m_playerMenu; }

signals:
    void historyRequested(const Player& player);
    void adminMessageRequested(Player& player);
    void warpRequested(Player& player);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPlayerMenu();
    void cutToLineLimit(QTextCursor& cursor);
    void showAddedLines();
    void sendToallLine();
    // The player the menu acts on, or null once that account has left.
    Player* pickedPlayer() const;
    void onPrivateMessageTriggered();
    void onHistoryTriggered();
    void onEditAttributesTriggered();
    void onEditAccountTriggered();
    void onAdminMessageTriggered();
    void onWarpTriggered();
    void onUpdateLevelTriggered();
    void onDisconnectTriggered();

    const ClientSettings& m_settings;
    UiServices& m_services;
    GameSender& m_game;
    const PlayerRoster& m_players;
    MessageEditors& m_editors;

    QTextEdit* m_chatView;
    QLineEdit* m_toallLine;
    QPushButton* m_closeButton;
    QMenu* m_playerMenu;
    QTimer* m_showAddedLines;
    std::string m_selectedAccount;
};
