#pragma once

// The player list window: every player of the session with its image, nickname,
// account, level and id, the blinking of unread private messages, the client's own
// status, and the actions on the selected players. It only reads the session's
// records; the main window tells it of arrivals, changes and departures.

#include "core/PlayerListModel.h"
#include "protocol/SendResult.h"

#include <QIcon>
#include <QWidget>
#include <array>
#include <string>
#include <string_view>

struct AppContext;
class PlayerRoster;
class QComboBox;
class QHideEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QModelIndex;
class QPoint;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class QTimer;
class QTreeView;
class Player;

class PlayerListWindow final : public QWidget {
    Q_OBJECT

public:
    explicit PlayerListWindow(AppContext& context, QWidget* parent = nullptr);
    ~PlayerListWindow() override;

    void AddPlayer(Player& player);
    void RefreshPlayer(Player& player, int aspect);
    void RemovePlayer(Player& player);
    // The session ended: its rows go before its records are freed.
    void clearPlayers();
    void SortPlayers();
    bool NeedsResort() const { return m_model.NeedsResort(); }
    void SetStatusNames(std::string_view text);
    void SetAway(bool goAway);
    // The index the own status is sent with; 0 while the box has no entry, since
    // the server knows no status -1.
    int OwnStatus() const;
    // The window's own showing and hiding send it too, unasked, and say nothing when it cannot go.
    SendResult SendOwnStatus();
    Player* SelectedPlayer() const;
    void OpenPendingMessages(Player* player);
    // The tray's double click: the first row in row order with unread messages is
    // opened; false when there is none.
    bool openFirstPendingMessages();
    void confirmReset(const std::string& account);

    void Timer1Timer();
    void Button1Click();
    void ComboBox1Change();
    void ListView1ColumnClick(int column);
    void ListView1KeyDown(QKeyEvent* event);
    void ListView1DblClick(const QModelIndex& index);
    void ListView1ContextPopup(const QPoint& position);
    // Escape and Delete, wherever the focus is; true when the key was taken.
    bool FormKeyDown(QKeyEvent* event);

    const PlayerListModel& model() const { return m_model; }
    bool blink() const { return m_blink; }

    QTreeView* ListView1;
    QWidget* Panel1;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QPushButton* Button6;
    QPushButton* Button2;
    QPushButton* Button1;
    QTimer* Timer1;
    QMenu* PopupMenu1;
    // 0 the plain row image, 1 the new-message image.
    std::array<QIcon, 2> ImageList1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreatePopupMenu();
    void UpdateButtons();
    // The selected player's value for a request, or nothing without a selection.
    void SendForSelected(int id, std::string (*payload)(const Player&));
    void UpdateLevelClick();
    void ResetClick();
    PlayerRoster* Roster() const;

    AppContext& m_context;
    PlayerListModel m_model;
    bool m_blink = false;
};
