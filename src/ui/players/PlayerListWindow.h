#pragma once

// The player list window: every player of the session with its image, nickname,
// account, level and id, the blinking of unread private messages, the client's own
// status, and the actions on the selected players. It only reads the session's
// records; the session tells it of arrivals, changes and departures. What other
// windows do for it (messages, history, warp, the tray) it asks for by its signals.
// The view shows the rows through the filter box's proxy; the session's row numbers
// are the source model's.

#include "core/PlayerFilterModel.h"
#include "core/PlayerListModel.h"
#include "protocol/SendResult.h"

#include <QIcon>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FilterSwitch;
class GameSender;
class GameSession;
class Player;
class PlayerRoster;
class QComboBox;
class QHideEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPoint;
class QPushButton;
class QShowEvent;
class QTimer;
class QTreeView;
class UiServices;
struct ClientSettings;

class PlayerListWindow final : public QWidget {
    Q_OBJECT

public:
    // What the copy items put on the clipboard, one line per selected player.
    enum class CopiedField { Nickname, Account, Id };

    // The rows, the own status and the tray's blink are the session's.
    PlayerListWindow(GameSession& session, ClientSettings& settings, UiServices& services,
                     QWidget* parent = nullptr);
    ~PlayerListWindow() override;

    void AddPlayer(Player& player);
    void RefreshPlayer(Player& player, int aspect);
    void RemovePlayer(Player& player);
    // The session ended: its rows go before its records are freed.
    void clearPlayers();
    // Waits while the list is in use (the pointer over it, or a click or key in it less
    // than two seconds ago) and then sorts at once, so rows never move under the user.
    void SortPlayers();
    bool NeedsResort() const { return m_model.NeedsResort(); }
    bool holdsStill() const;
    static constexpr int kHoldMilliseconds = 2000;
    // The session's own status, which the box shows and sets.
    void SetAway(bool goAway);
    int OwnStatus() const;
    // The window's own showing and hiding send it too, unasked, and say nothing when it cannot go.
    SendResult sendOwnStatus();
    Player* selectedPlayer() const;
    void openPendingMessages(Player* player);
    // The tray's double click: the first row in row order with unread messages is
    // opened; false when there is none.
    bool openFirstPendingMessages();
    void confirmReset(const std::string& account);
    // The column widths and sort column kept in the program folder's settings file are
    // taken now, and the window's are written back there when it hides or goes.
    void restoreLayout(const QString& programFolder);
    void copySelected(CopiedField field) const;
    // The view's index of a row of model(); invalid while the filter hides it.
    QModelIndex viewIndex(int row, int column = 0) const;

    const PlayerListModel& model() const { return m_model; }
    QLineEdit* filterBox() const { return m_filterBox; }
    QLabel* countLabel() const { return m_countLabel; }
    bool blink() const { return m_blink; }
    // Whether the blink's timer runs: only while messages wait or something is lit.
    bool blinkRunning() const;
    // 0 the plain row image, 1 the new-message image.
    const std::array<QIcon, 2>& rowImages() const { return m_rowImages; }
    QTreeView* playerView() const { return m_playerView; }
    QMenu* playerMenu() const { return m_playerMenu; }
    QComboBox* statusBox() const { return m_statusBox; }
    QPushButton* adminMessageToAllButton() const { return m_adminMessageToAllButton; }
    QPushButton* privateMessageToAllButton() const { return m_privateMessageToAllButton; }
    QPushButton* closeButton() const { return m_closeButton; }

public slots:
    // Every 500 ms while messages wait: rows with unread messages and the tray blink.
    void onBlinkTimeout();
    // The list is no longer in use: a sort that waited happens now.
    void onHoldEnded();

signals:
    void historyRequested(const Player& player);
    // "Journal for this account": the Journal window, filtered to the account.
    void journalRequested(const QString& account);
    void adminMessageRequested(Player& player);
    void adminMessageToAllRequested();
    void warpRequested(Player& player);
    // A writer for these recipients, shown or made; label says whom it goes to.
    void writerRequested(const std::string& recipients, const QString& label);
    // A reader of the player's waiting messages; they count as read once it has returned.
    void receivedMessagesRequested(const Player& player);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void createPlayerMenu();
    // The session's status names in the box, its own status selected.
    void showStatusNames();
    // The model() rows of the selection, in row order.
    std::vector<int> selectedRows() const;
    Player* playerOfViewIndex(const QModelIndex& index) const;
    void scheduleCountUpdate();
    void updateCount();
    void onFilterEdited(const QString& text);
    bool showRowToolTip(QEvent* event);
    void saveLayout() const;
    void updateAllPlayersButtons();
    // The selected player's value for a request, or nothing without a selection.
    void sendForSelected(int id, std::string (*payload)(const Player&));
    void writeToSelection();
    void writeToAll();
    void writeTo(const std::vector<const Player*>& players, const QString& label);
    // Escape and Delete, wherever the focus is; true when the key was taken.
    bool handleWindowKey(QKeyEvent* event);

    void onCloseClicked();
    void onAdminMessageToAllClicked();
    void onStatusActivated();
    void onHeaderClicked(int column);
    void onListEnterPressed();
    void onRowDoubleClicked(const QModelIndex& index);
    void onContextMenuRequested(const QPoint& position);
    void onHistoryTriggered();
    void onResetTriggered();
    void onWarpTriggered();
    void onUpdateLevelTriggered();
    void onAdminMessageTriggered();

    GameSession& m_session;
    GameSender& m_game;
    PlayerRoster& m_roster;
    ClientSettings& m_settings;
    UiServices& m_services;
    PlayerListModel m_model;
    PlayerFilterModel m_filter{m_model};
    std::unique_ptr<FilterSwitch> m_filterSwitch;
    QString m_programFolder;
    bool m_blink = false;
    bool m_fillingStatusBox = false;
    std::array<QIcon, 2> m_rowImages;
    QLineEdit* m_filterBox;
    QLabel* m_countLabel;
    QTreeView* m_playerView;
    QComboBox* m_statusBox;
    QPushButton* m_adminMessageToAllButton;
    QPushButton* m_privateMessageToAllButton;
    QPushButton* m_closeButton;
    QTimer* m_blinkTimer;
    QTimer* m_countTimer;
    // Runs for two seconds after each click or key in the list.
    QTimer* m_holdTimer;
    bool m_pointerOverList = false;
    QMenu* m_playerMenu;
};
